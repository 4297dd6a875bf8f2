#include "files/kopiuj_plik.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "files/napedy.h"
#include "files/sciezki.h"
#include "platform/miejsce_na_dysku.h"
#include "platform/pliki_bez_dowiazan.h"
#include "platform/srodowisko.h"
#include "ui/komunikaty.h"

namespace ramvel {
namespace {

// The target's read-only attribute stays and the caller did not allow
// clearing it.
constexpr int kTylkoDoOdczytu = -1;
constexpr mode_t kPrawaZapisu = S_IWUSR | S_IWGRP | S_IWOTH;

// A Linux path split at its last '/': the directory ("." when none) and the
// name, which may hold any other character.
struct TMiejscePliku {
    std::string Katalog;
    std::string Nazwa;
};
TMiejscePliku MiejscePliku(const std::string& sciezka) {
    const size_t ukosnik = sciezka.rfind('/');
    if (ukosnik == std::string::npos)
        return {".", sciezka};
    return {ukosnik == 0 ? "/" : sciezka.substr(0, ukosnik), sciezka.substr(ukosnik + 1)};
}

// Copies every byte of `wejscie` (of `rozmiar` bytes at open) into `wyjscie`:
// the kernel's copy where the file systems allow it, else reads and writes.
// Returns 0 or the errno; EIO when the source holds more or less than its size.
int PrzepiszBajty(int wejscie, int wyjscie, int64_t rozmiar) {
    int64_t skopiowane = 0;
    bool jadro = true;
    while (jadro && skopiowane < rozmiar) {
        const ssize_t n =
            copy_file_range(wejscie, nullptr, wyjscie, nullptr, static_cast<size_t>(rozmiar - skopiowane), 0);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && skopiowane == 0 &&
            (errno == EXDEV || errno == ENOSYS || errno == EINVAL || errno == EOPNOTSUPP || errno == EBADF))
            jadro = false;  // not offered between these two: the plain way
        else if (n < 0)
            return errno;
        else if (n == 0)
            break;  // shorter than it was
        else
            skopiowane += n;
    }
    char bufor[1 << 16];
    for (;;) {
        // Also after the kernel's copy: a file whose size understates its
        // bytes (as /proc files do) must not pass as copied.
        const ssize_t przeczytane = read(wejscie, bufor, sizeof bufor);
        if (przeczytane < 0 && errno == EINTR)
            continue;
        if (przeczytane < 0)
            return errno;
        if (przeczytane == 0)
            break;
        for (ssize_t zapisane = 0; zapisane < przeczytane;) {
            const ssize_t n = write(wyjscie, bufor + zapisane, static_cast<size_t>(przeczytane - zapisane));
            if (n < 0 && errno == EINTR)
                continue;
            if (n < 0)
                return errno;
            zapisane += n;
        }
        skopiowane += przeczytane;
    }
    return skopiowane == rozmiar ? 0 : EIO;
}

// A replaced target's owner, group and mode go to the new file; a new target
// takes the source's mode less the umask. On the descriptor, never a path.
void NadajAtrybuty(int plik, bool celIstnieje, const struct stat& celStat, const struct stat& zrodloStat) {
    if (celIstnieje) {
        fchmod(plik, celStat.st_mode & 07777);
        if (fchown(plik, celStat.st_uid, celStat.st_gid) != 0) {
            // Not ours to give away; the group alone may still be kept.
            [[maybe_unused]] const int ignorowany = fchown(plik, static_cast<uid_t>(-1), celStat.st_gid);
        }
        // fchown may clear set-id bits: the mode once more.
        fchmod(plik, celStat.st_mode & 07777);
    } else {
        const mode_t maska = umask(0);
        umask(maska);
        fchmod(plik, zrodloStat.st_mode & 0777 & ~maska);
    }
}

// The source to a new file beside the target, or (when `sposob` allows and
// both lie on one file system) the source itself under a working name, then a
// rename onto the target. Returns 0, kTylkoDoOdczytu or the errno of the
// failure; the working file never outlives it.
int SkopiujZawartosc(const std::string& zrodlo, const std::string& cel, bool zdejmijTylkoDoOdczytu,
                     TSposobKopii sposob) {
    TDeskryptor wejscie(open(zrodlo.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    if (!wejscie.Otwarty())
        return errno;
    struct stat zrodloStat{};
    if (fstat(wejscie.Fd(), &zrodloStat) != 0)
        return errno;
    if (!S_ISREG(zrodloStat.st_mode))
        return S_ISDIR(zrodloStat.st_mode) ? EISDIR : EINVAL;

    // The directory is the caller's; below it nothing is followed.
    const TMiejscePliku miejsceCelu = MiejscePliku(cel);
    const TDeskryptor katalog = OtworzKatalog(miejsceCelu.Katalog);
    if (!katalog.Otwarty())
        return errno;
    const std::string& nazwa = miejsceCelu.Nazwa;
    struct stat celStat{};
    const int stanCelu = StanNazwy(katalog.Fd(), nazwa, celStat);
    if (stanCelu != 0 && stanCelu != ENOENT)
        return stanCelu;
    const bool celIstnieje = stanCelu == 0;
    if (celIstnieje && S_ISLNK(celStat.st_mode))
        return ELOOP;
    if (celIstnieje && S_ISDIR(celStat.st_mode))
        return EISDIR;
    if (celIstnieje && !S_ISREG(celStat.st_mode))
        return EINVAL;
    // A program that has the target open holds a lock on it (the database
    // server locks every database it has attached); replacing the file under
    // it would lose its data. Our own lock keeps it from opening the old file
    // again until the new one is in place. A target we may not even open
    // cannot be shown to be free, and the rename the directory would allow
    // could replace it under the server all the same.
    TDeskryptor blokadaCelu;
    if (celIstnieje) {
        blokadaCelu = TDeskryptor(openat(katalog.Fd(), nazwa.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
        if (!blokadaCelu.Otwarty() || fstat(blokadaCelu.Fd(), &celStat) != 0)
            return errno;
        if (!S_ISREG(celStat.st_mode))
            return EINVAL;
        if (flock(blokadaCelu.Fd(), LOCK_EX | LOCK_NB) != 0)
            return errno == EWOULDBLOCK ? ETXTBSY : errno;
        // A read-only target refuses to be overwritten, for root as for anyone.
        if ((celStat.st_mode & kPrawaZapisu) == 0) {
            if (!zdejmijTylkoDoOdczytu)
                return EACCES;
            celStat.st_mode |= S_IWUSR;
            if (fchmod(blokadaCelu.Fd(), celStat.st_mode & 07777) != 0)
                return kTylkoDoOdczytu;
        }
    }
    UsunPozostawioneKopie(katalog.Fd(), nazwa);

    TNowyPlik nowy;
    int blad = EXDEV;
    if (sposob == TSposobKopii::BezPrzepisania) {
        struct stat katalogStat{};
        if (fstat(katalog.Fd(), &katalogStat) == 0 && katalogStat.st_dev == zrodloStat.st_dev) {
            const TMiejscePliku miejsceZrodla = MiejscePliku(zrodlo);
            const TDeskryptor katalogZrodla = OtworzKatalog(miejsceZrodla.Katalog);
            blad = katalogZrodla.Otwarty()
                       ? nowy.Dowiaz(katalogZrodla.Fd(), miejsceZrodla.Nazwa, wejscie.Fd(), katalog.Fd(), nazwa)
                       : errno;
        }
    }
    // A link the file system does not offer (another mount, too many links,
    // a protected file) leaves the copy.
    if (blad == EXDEV || blad == EPERM || blad == EMLINK || blad == EOPNOTSUPP) {
        blad = nowy.Utworz(katalog.Fd(), nazwa);
        if (!blad)
            blad = PrzepiszBajty(wejscie.Fd(), nowy.Fd(), static_cast<int64_t>(zrodloStat.st_size));
    }
    if (blad)
        return blad;
    NadajAtrybuty(nowy.Fd(), celIstnieje, celStat, zrodloStat);
    // One flush, of the file that replaces the target: a crash after the
    // rename must not leave a database of holes in place of a good one.
    if (fsync(nowy.Fd()) != 0)
        return errno;
    struct stat nowyStat{};
    if (fstat(nowy.Fd(), &nowyStat) != 0)
        return errno;
    if (nowyStat.st_size != zrodloStat.st_size)
        return EIO;
    return nowy.ZastapCel();
}

// The source and the target's directory lie on one file system: a copy that
// may link the source there writes no byte.
bool TenSamSystemPlikow(const std::string& plik, const std::string& katalog) {
    struct stat p{}, k{};
    return stat(plik.c_str(), &p) == 0 && stat(katalog.c_str(), &k) == 0 && p.st_dev == k.st_dev;
}

}  // namespace

bool KopiujPlik(const std::string& zrodlo, const std::string& cel, bool zdejmijTylkoDoOdczytu, TSposobKopii sposob,
                TBladKopii* blad) {
    std::string powod = "Nieznany błąd.";
    bool wynik = false;
    TBladKopii rodzaj = TBladKopii::Inny;
    // The window comes last on every way out, also when something raises.
    struct TOknoBledu {
        const std::string& Zrodlo;
        std::string& Powod;
        bool& Wynik;
        TBladKopii& Rodzaj;
        TBladKopii* Blad;
        ~TOknoBledu() {
            if (Blad)
                *Blad = Wynik ? TBladKopii::Brak : Rodzaj;
            if (!Wynik)
                KomunikatBlad("Błąd kopiowania pliku: " + NazwaPliku(Zrodlo) + "\r\r" + Powod);
        }
    } okno{zrodlo, powod, wynik, rodzaj, blad};

    const std::string plikZrodla = SciezkaNaNapedzie(zrodlo);
    const std::string plikCelu = SciezkaNaNapedzie(cel);
    if (JestDyskietka(zrodlo) && !SprawdzNaped(LiteraDyskietki(zrodlo))) {
        powod = "Brak dyskietki źródłowej w stacji.";
        return false;
    }
    if (!PlikIstnieje(plikZrodla)) {
        powod = "Brak pliku źródłowego.";
        return false;
    }
    const int64_t rozmiar = RozmiarPliku(plikZrodla);
    const std::string katalogCelu = KatalogIstnieje(KatalogNadrzedny(plikCelu)) ? KatalogNadrzedny(plikCelu) : plikCelu;
    const auto brakMiejsca = [&] {
        rodzaj = TBladKopii::BrakMiejsca;
        std::string katalog = katalogCelu;  // named as the user types it, without the separator at its end
        while (katalog.size() > 1 && katalog.back() == '/')
            katalog.pop_back();
        powod = "Brak miejsca na dysku docelowym: skopiowanie pliku do katalogu \"" + katalog + "\" wymaga " +
                OpisRozmiaru(rozmiar) + ", a wolne jest " + WolneMiejsce(katalog) + ".";
    };
    if (JestDyskietka(cel)) {
        const char litera = LiteraDyskietki(cel);
        if (!SprawdzNaped(litera)) {
            powod = "Brak dyskietki w stacji.";
            return false;
        }
        const int64_t wolne = WolneNaDyskietce(litera);
        if (wolne < rozmiar + 100) {
            rodzaj = TBladKopii::BrakMiejsca;
            powod = "Brak miejsca na dyskietce.";
            return false;
        }
    } else if (!(sposob == TSposobKopii::BezPrzepisania && TenSamSystemPlikow(plikZrodla, katalogCelu))) {
        const int64_t wolneKB = WolneKB(katalogCelu);
        if (wolneKB > 0 && wolneKB < rozmiar / 1024) {
            brakMiejsca();
            return false;
        }
    }
    if (const int kod = SkopiujZawartosc(plikZrodla, plikCelu, zdejmijTylkoDoOdczytu, sposob)) {
        if (BrakMiejscaNaDysku(kod))
            brakMiejsca();
        else
            powod = kod == kTylkoDoOdczytu ? "Plik posiada atrybut 'tylko do odczytu' i nie można go usunąć."
                                           : OpisBleduSystemu(kod);
        return false;
    }
    if (!PlikIstnieje(plikCelu)) {
        powod = "Nie odnaleziono pliku po skopiowaniu.";
        return false;
    }
    if (RozmiarPliku(plikCelu) != rozmiar) {
        powod = "Rozmiar po skopiowaniu pliku jest różny od rozmiaru pliku źródłowego.";
        return false;
    }
    wynik = true;
    return true;
}

}  // namespace ramvel
