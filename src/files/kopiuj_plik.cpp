#include "files/kopiuj_plik.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/statvfs.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "files/napedy.h"
#include "files/sciezki.h"
#include "platform/miejsce_na_dysku.h"
#include "platform/pliki_bez_dowiazan.h"
#include "platform/punkty_kontrolne.h"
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

// The open source (`katalogZrodla`/`nazwaZrodla` name it, for the link) to a
// new file beside the target `nazwa` of the open directory `katalog`, or (when
// `sposob` allows and both lie on one file system) the source itself under a
// working name, then a rename onto the target. Returns 0, kTylkoDoOdczytu or
// the errno of the failure; the working file never outlives it. `umieszczony`
// gets what now bears the target's name.
int SkopiujOtwarty(int wejscie, int katalogZrodla, const std::string& nazwaZrodla, int katalog,
                   const std::string& nazwa, bool zdejmijTylkoDoOdczytu, TSposobKopii sposob,
                   struct stat& umieszczony) {
    struct stat zrodloStat{};
    if (fstat(wejscie, &zrodloStat) != 0)
        return errno;
    if (!S_ISREG(zrodloStat.st_mode))
        return S_ISDIR(zrodloStat.st_mode) ? EISDIR : EINVAL;
    // The copy reads from the descriptor's offset: from the start, whoever read it before.
    if (lseek(wejscie, 0, SEEK_SET) != 0)
        return errno;
    struct stat celStat{};
    const int stanCelu = StanNazwy(katalog, nazwa, celStat);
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
        blokadaCelu = TDeskryptor(openat(katalog, nazwa.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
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
    UsunPozostawioneKopie(katalog, nazwa);

    TNowyPlik nowy;
    int blad = EXDEV;
    if (sposob == TSposobKopii::BezPrzepisania && katalogZrodla >= 0) {
        struct stat katalogStat{};
        if (fstat(katalog, &katalogStat) == 0 && katalogStat.st_dev == zrodloStat.st_dev)
            blad = nowy.Dowiaz(katalogZrodla, nazwaZrodla, wejscie, katalog, nazwa);
    }
    // A link the file system does not offer (another mount, too many links,
    // a protected file) leaves the copy.
    if (blad == EXDEV || blad == EPERM || blad == EMLINK || blad == EOPNOTSUPP) {
        blad = nowy.Utworz(katalog, nazwa);
        if (!blad)
            blad = PrzepiszBajty(wejscie, nowy.Fd(), static_cast<int64_t>(zrodloStat.st_size));
    }
    if (blad)
        return blad;
    NadajAtrybuty(nowy.Fd(), celIstnieje, celStat, zrodloStat);
    // One flush, of the file that replaces the target: a crash after the
    // rename must not leave a database of holes in place of a good one.
    if (fsync(nowy.Fd()) != 0)
        return errno;
    if (fstat(nowy.Fd(), &umieszczony) != 0)
        return errno;
    if (umieszczony.st_size != zrodloStat.st_size)
        return EIO;
    PunktKontrolny("kopia:przed-zastapieniem");
    return nowy.ZastapCel();
}

// The source and the target's directory lie on one file system: a copy that
// may link the source there writes no byte.
bool TenSamSystemPlikow(const std::string& plik, const std::string& katalog) {
    struct stat p{}, k{};
    return stat(plik.c_str(), &p) == 0 && stat(katalog.c_str(), &k) == 0 && p.st_dev == k.st_dev;
}

// The same from two paths: the source opened without following a link, the
// target's directory as the caller names it (below it nothing is followed).
int SkopiujZawartosc(const std::string& zrodlo, const std::string& cel, bool zdejmijTylkoDoOdczytu,
                     TSposobKopii sposob) {
    const TDeskryptor wejscie(open(zrodlo.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    if (!wejscie.Otwarty())
        return errno;
    const TMiejscePliku miejsceCelu = MiejscePliku(cel);
    const TDeskryptor katalog = OtworzKatalog(miejsceCelu.Katalog);
    if (!katalog.Otwarty())
        return errno;
    const TMiejscePliku miejsceZrodla = MiejscePliku(zrodlo);
    TDeskryptor katalogZrodla;
    if (sposob == TSposobKopii::BezPrzepisania)
        katalogZrodla = OtworzKatalog(miejsceZrodla.Katalog);
    struct stat umieszczony{};
    return SkopiujOtwarty(wejscie.Fd(), katalogZrodla.Fd(), miejsceZrodla.Nazwa, katalog.Fd(), miejsceCelu.Nazwa,
                          zdejmijTylkoDoOdczytu, sposob, umieszczony);
}

std::string PowodBledu(int blad) {
    return blad == kTylkoDoOdczytu ? "Plik posiada atrybut 'tylko do odczytu' i nie można go usunąć."
                                   : OpisBleduSystemu(blad);
}

// The no-room message of both copies: where, how much the copy needs and how
// much is free, for the user to act on.
std::string BrakMiejscaNaKopie(const std::string& katalog, int64_t potrzeba, const std::string& wolne) {
    return "Brak miejsca na dysku docelowym: skopiowanie pliku do katalogu \"" + katalog + "\" wymaga " +
           OpisRozmiaru(potrzeba) + ", a wolne jest " + wolne;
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
        powod = BrakMiejscaNaKopie(katalog, rozmiar, WolneMiejsce(katalog)) + ".";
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
            powod = PowodBledu(kod);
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

bool KopiujPlikOtwarty(const TPlikOtwarty& zrodlo, int katalogCelu, const std::string& nazwaCelu,
                       bool zdejmijTylkoDoOdczytu, TSposobKopii sposob, struct stat* umieszczony,
                       const std::string& opisKatalogu, TBladKopii* rodzaj) {
    if (rodzaj)
        *rodzaj = TBladKopii::Inny;
    struct stat zrodloStat{}, miejsce{};
    int blad = fstat(zrodlo.Plik, &zrodloStat) == 0 ? 0 : errno;
    // Where and how much, as the user can act on it; a full disk is no file
    // another program holds, so the caller asks no retry for it.
    const auto brakMiejsca = [&] {
        if (rodzaj)
            *rodzaj = TBladKopii::BrakMiejsca;
        struct statvfs teraz{};
        const int64_t wolneTeraz = fstatvfs(katalogCelu, &teraz) == 0
                                       ? static_cast<int64_t>(teraz.f_bavail) * static_cast<int64_t>(teraz.f_frsize)
                                       : 0;
        KomunikatBlad("Błąd kopiowania pliku: " + zrodlo.Nazwa + "\r\r" +
                      (opisKatalogu.empty()
                           ? std::string("Brak miejsca na dysku docelowym")
                           : BrakMiejscaNaKopie(opisKatalogu, zrodloStat.st_size, OpisRozmiaru(wolneTeraz))) +
                      ".");
    };
    struct statvfs wolne{};
    // The room the copy needs, when it is a copy: a link needs none.
    if (blad == 0 && fstatvfs(katalogCelu, &wolne) == 0 &&
        static_cast<uint64_t>(wolne.f_bavail) * wolne.f_frsize < static_cast<uint64_t>(zrodloStat.st_size) &&
        !(sposob == TSposobKopii::BezPrzepisania && zrodlo.Katalog >= 0)) {
        brakMiejsca();
        return false;
    }
    if (blad == 0)
        blad = SkopiujOtwarty(zrodlo.Plik, zrodlo.Katalog, zrodlo.Nazwa, katalogCelu, nazwaCelu,
                              zdejmijTylkoDoOdczytu, sposob, miejsce);
    if (blad != 0) {
        if (BrakMiejscaNaDysku(blad))
            brakMiejsca();
        else
            KomunikatBlad("Błąd kopiowania pliku: " + zrodlo.Nazwa + "\r\r" + PowodBledu(blad));
        return false;
    }
    if (rodzaj)
        *rodzaj = TBladKopii::Brak;
    if (umieszczony)
        *umieszczony = miejsce;
    return true;
}

}  // namespace ramvel
