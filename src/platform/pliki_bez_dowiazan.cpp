#include "platform/pliki_bez_dowiazan.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/random.h>
#include <unistd.h>

#include <climits>
#include <cerrno>
#include <cstdint>

#include "platform/prawa_instalacji.h"

namespace ramvel {
namespace {

const char kPrzyrostekRoboczy[] = ".ramvel-kopia";
constexpr mode_t kPrawaZapisu = S_IWUSR | S_IWGRP | S_IWOTH;

// Sixteen hexadecimal digits from the kernel's random source.
bool LosowyPrzyrostek(std::string& przyrostek) {
    uint8_t bajty[8];
    size_t mamy = 0;
    while (mamy < sizeof bajty) {
        const ssize_t n = getrandom(bajty + mamy, sizeof bajty - mamy, 0);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        mamy += static_cast<size_t>(n);
    }
    static const char cyfry[] = "0123456789abcdef";
    przyrostek.clear();
    for (const uint8_t b : bajty) {
        przyrostek += cyfry[b >> 4];
        przyrostek += cyfry[b & 0x0F];
    }
    return true;
}

}  // namespace

bool CzytajPoczatek(int plik, size_t ile, std::string& bajty) {
    bajty.assign(ile, '\0');
    size_t mamy = 0;
    while (mamy < ile) {
        const ssize_t n = pread(plik, bajty.data() + mamy, ile - mamy, static_cast<off_t>(mamy));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return false;
        if (n == 0)
            break;
        mamy += static_cast<size_t>(n);
    }
    bajty.resize(mamy);
    return true;
}

TDeskryptor& TDeskryptor::operator=(TDeskryptor&& inny) noexcept {
    if (this != &inny) {
        Zamknij();
        FFd = inny.FFd;
        inny.FFd = -1;
    }
    return *this;
}

bool TDeskryptor::Zamknij() {
    if (FFd < 0)
        return true;
    const bool ok = close(FFd) == 0;
    FFd = -1;
    return ok;
}

TDeskryptor OtworzKatalog(const std::string& katalog) {
    return TDeskryptor(open(katalog.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
}

TDeskryptor OtworzPoziom(int rodzic, const std::string& nazwa, bool utworz) {
    const int flagi = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;
    TDeskryptor poziom(openat(rodzic, nazwa.c_str(), flagi));
    if (!poziom.Otwarty() && errno == ENOENT && utworz) {
        if (mkdirat(rodzic, nazwa.c_str(), 0777) != 0 && errno != EEXIST)
            return poziom;
        poziom = TDeskryptor(openat(rodzic, nazwa.c_str(), flagi));
    }
    // O_NOFOLLOW with O_DIRECTORY reports a link as "not a directory".
    if (!poziom.Otwarty() && errno == ENOTDIR) {
        struct stat stan{};
        if (fstatat(rodzic, nazwa.c_str(), &stan, AT_SYMLINK_NOFOLLOW) == 0 && S_ISLNK(stan.st_mode))
            errno = ELOOP;
        else
            errno = ENOTDIR;
    }
    return poziom;
}

TDeskryptor OtworzPoziomy(const std::string& katalog, const std::vector<std::string>& poziomy, bool utworz) {
    TDeskryptor biezacy = OtworzKatalog(katalog);
    for (size_t i = 0; biezacy.Otwarty() && i < poziomy.size(); ++i)
        biezacy = OtworzPoziom(biezacy.Fd(), poziomy[i], utworz);
    return biezacy;
}

TDeskryptor OtworzPoziomy(int katalog, const std::vector<std::string>& poziomy, bool utworz) {
    TDeskryptor biezacy(fcntl(katalog, F_DUPFD_CLOEXEC, 0));
    for (size_t i = 0; biezacy.Otwarty() && i < poziomy.size(); ++i)
        biezacy = OtworzPoziom(biezacy.Fd(), poziomy[i], utworz);
    return biezacy;
}

TDeskryptor OtworzKatalogWlasny(int rodzic, const std::string& nazwa) {
    if (mkdirat(rodzic, nazwa.c_str(), 0700) != 0 && errno != EEXIST)
        return TDeskryptor();
    TDeskryptor katalog = OtworzPoziom(rodzic, nazwa, false);
    struct stat stan{};
    if (!katalog.Otwarty())
        return katalog;
    if (fstat(katalog.Fd(), &stan) != 0)
        return TDeskryptor();
    if (stan.st_uid != geteuid()) {
        errno = EPERM;
        return TDeskryptor();
    }
    return katalog;
}

// Empties the directory open as `opis`. Every entry is reached through its
// parent's descriptor and opened without following a link, so a directory
// swapped for a link while it is being emptied (by another user who may write
// into it, such as the database server's) leads nowhere outside. A file needs
// no rights of its own to be unlinked.
void UsunZawartoscOtwartego(int opis) {
    for (const auto& nazwa : NazwyWKataloguOtwartym(opis)) {
        struct stat s{};
        if (fstatat(opis, nazwa.c_str(), &s, AT_SYMLINK_NOFOLLOW) != 0)
            continue;
        if (!S_ISDIR(s.st_mode)) {
            unlinkat(opis, nazwa.c_str(), 0);
            continue;
        }
        const int flagi = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;
        TDeskryptor podkatalog(openat(opis, nazwa.c_str(), flagi));
        if (!podkatalog.Otwarty() && errno == EACCES) {
            // Without read rights it cannot be listed; the open after the
            // change still refuses a link.
            fchmodat(opis, nazwa.c_str(), (s.st_mode & 07777) | S_IRWXU, AT_SYMLINK_NOFOLLOW);
            podkatalog = TDeskryptor(openat(opis, nazwa.c_str(), flagi));
        }
        if (podkatalog.Otwarty()) {
            // Without write or search rights it cannot be emptied.
            struct stat otwarty{};
            if (fstat(podkatalog.Fd(), &otwarty) == 0 && (otwarty.st_mode & S_IRWXU) != S_IRWXU)
                fchmod(podkatalog.Fd(), (otwarty.st_mode & 07777) | S_IRWXU);
            UsunZawartoscOtwartego(podkatalog.Fd());
        }
        unlinkat(opis, nazwa.c_str(), AT_REMOVEDIR);
    }
}

namespace {

// Whether a link named in the open directory `katalog` was put there by root
// or by us: nobody else may write the directory, or it is sticky and the link
// is root's or ours.
bool DowiazanieZaufane(int katalog, const struct stat& dowiazanie) {
    struct stat stan{};
    if (fstat(katalog, &stan) != 0)
        return false;
    const auto swoj = [](uid_t uid) { return uid == 0 || uid == geteuid(); };
    if (!swoj(stan.st_uid))
        return false;
    if ((stan.st_mode & (S_IWGRP | S_IWOTH)) == 0)
        return true;
    return (stan.st_mode & S_ISVTX) != 0 && swoj(dowiazanie.st_uid);
}

void DopiszPoziomy(const std::string& sciezka, std::vector<std::string>& poziomy) {
    size_t poczatek = 0;
    while (poczatek <= sciezka.size()) {
        size_t koniec = sciezka.find('/', poczatek);
        if (koniec == std::string::npos)
            koniec = sciezka.size();
        if (koniec > poczatek)
            poziomy.push_back(sciezka.substr(poczatek, koniec - poczatek));
        poczatek = koniec + 1;
    }
}

}  // namespace

int OtworzSciezkeZaufana(const std::string& sciezka, TDeskryptor& istniejacy, std::vector<std::string>& brakujace) {
    brakujace.clear();
    if (sciezka.size() >= PATH_MAX)
        return ENAMETOOLONG;
    if (sciezka.empty() || sciezka.front() != '/')
        return EINVAL;
    // What is left to walk, the next level last, so that a link's target
    // takes the place of the link itself.
    std::vector<std::string> przed;
    DopiszPoziomy(sciezka, przed);
    std::vector<std::string> reszta(przed.rbegin(), przed.rend());
    TDeskryptor biezacy(open("/", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!biezacy.Otwarty())
        return errno;
    int dowiazan = 0;
    while (!reszta.empty()) {
        const std::string poziom = reszta.back();
        reszta.pop_back();
        if (poziom == ".")
            continue;
        struct stat stan{};
        const int blad = StanNazwy(biezacy.Fd(), poziom, stan);
        if (blad == ENOENT) {
            // The rest is created later, below what exists now.
            brakujace.push_back(poziom);
            for (auto it = reszta.rbegin(); it != reszta.rend(); ++it) {
                if (*it == "..")
                    return ENOENT;
                if (*it != ".")
                    brakujace.push_back(*it);
            }
            break;
        }
        if (blad != 0)
            return blad;
        if (S_ISLNK(stan.st_mode)) {
            if (++dowiazan > 40)
                return ELOOP;
            if (!DowiazanieZaufane(biezacy.Fd(), stan))
                return ELOOP;
            std::string cel(PATH_MAX, '\0');
            const ssize_t dlugosc = readlinkat(biezacy.Fd(), poziom.c_str(), cel.data(), cel.size());
            if (dlugosc < 0)
                return errno;
            if (static_cast<size_t>(dlugosc) >= cel.size())
                return ENAMETOOLONG;
            cel.resize(static_cast<size_t>(dlugosc));
            std::vector<std::string> poziomyCelu;
            DopiszPoziomy(cel, poziomyCelu);
            reszta.insert(reszta.end(), poziomyCelu.rbegin(), poziomyCelu.rend());
            if (!cel.empty() && cel.front() == '/') {
                biezacy = TDeskryptor(open("/", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
                if (!biezacy.Otwarty())
                    return errno;
            }
            continue;
        }
        if (!S_ISDIR(stan.st_mode))
            return ENOTDIR;
        TDeskryptor nastepny = OtworzPoziom(biezacy.Fd(), poziom, false);
        if (!nastepny.Otwarty())
            return errno;
        biezacy = std::move(nastepny);
    }
    istniejacy = std::move(biezacy);
    return 0;
}

TDeskryptor OtworzPoziomy(const TKatalogDocelowy& katalog, const std::vector<std::string>& poziomy, bool utworz) {
    return katalog.Otwarty >= 0 ? OtworzPoziomy(katalog.Otwarty, poziomy, utworz)
                                : OtworzPoziomy(katalog.Sciezka, poziomy, utworz);
}

bool SciezkaToOtwarty(const std::string& sciezka, int otwarty) {
    struct stat nazwany{}, trzymany{};
    return stat(sciezka.c_str(), &nazwany) == 0 && fstat(otwarty, &trzymany) == 0 &&
           nazwany.st_dev == trzymany.st_dev && nazwany.st_ino == trzymany.st_ino;
}

int StanNazwy(int katalog, const std::string& nazwa, struct stat& stan) {
    return fstatat(katalog, nazwa.c_str(), &stan, AT_SYMLINK_NOFOLLOW) == 0 ? 0 : errno;
}

int OtworzDoZapisu(int katalog, const std::string& nazwa, TDeskryptor& plik) {
    struct stat stan{};
    const int bladStanu = StanNazwy(katalog, nazwa, stan);
    if (bladStanu != 0 && bladStanu != ENOENT)
        return bladStanu;
    if (bladStanu == 0) {
        if (S_ISLNK(stan.st_mode))
            return ELOOP;
        if (!S_ISREG(stan.st_mode))
            return S_ISDIR(stan.st_mode) ? EISDIR : EINVAL;
        if ((stan.st_mode & kPrawaZapisu) == 0) {
            // Without a write right only root could open it for writing; the
            // right goes back on the file that was opened, never on a link.
            TDeskryptor doOdczytu(openat(katalog, nazwa.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
            struct stat otwarty{};
            if (!doOdczytu.Otwarty() || fstat(doOdczytu.Fd(), &otwarty) != 0)
                return errno;
            if (!S_ISREG(otwarty.st_mode))
                return EINVAL;
            if (fchmod(doOdczytu.Fd(), (otwarty.st_mode & 07777) | S_IWUSR) != 0)
                return errno;
        }
    }
    // O_NONBLOCK: a FIFO put there in the meantime must not stall the run.
    plik = TDeskryptor(openat(katalog, nazwa.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC,
                              0666));
    if (!plik.Otwarty())
        return errno;
    struct stat otwarty{};
    if (fstat(plik.Fd(), &otwarty) != 0)
        return errno;
    if (!S_ISREG(otwarty.st_mode)) {
        plik.Zamknij();
        return EINVAL;
    }
    // A directory shared by a group (set-group-id, as the installation's
    // working directories are) gets files the next member and the server
    // may use, whatever the creator's umask; nobody else gets any right.
    struct stat stanKatalogu{};
    if (bladStanu == ENOENT && fstat(katalog, &stanKatalogu) == 0 && (stanKatalogu.st_mode & S_ISGID))
        UdostepnijPlikJakKatalog(plik.Fd(), katalog);
    const int flagi = fcntl(plik.Fd(), F_GETFL);
    if (flagi >= 0)
        fcntl(plik.Fd(), F_SETFL, flagi & ~O_NONBLOCK);
    return 0;
}

TNowyPlik::~TNowyPlik() { Porzuc(); }

void TNowyPlik::Porzuc() {
    FPlik.Zamknij();
    if (!FNazwaRobocza.empty())
        unlinkat(FKatalog, FNazwaRobocza.c_str(), 0);
    FNazwaRobocza.clear();
}

int TNowyPlik::Przygotuj(int katalog, const std::string& nazwaCelu) {
    Porzuc();
    FKatalog = katalog;
    FNazwaCelu = nazwaCelu;
    std::string przyrostek;
    if (!LosowyPrzyrostek(przyrostek))
        return errno ? errno : EIO;
    FNazwaRobocza = nazwaCelu + kPrzyrostekRoboczy + "-" + przyrostek;
    return 0;
}

int TNowyPlik::Utworz(int katalog, const std::string& nazwaCelu) {
    if (const int blad = Przygotuj(katalog, nazwaCelu))
        return blad;
    FPlik = TDeskryptor(
        openat(katalog, FNazwaRobocza.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
    if (!FPlik.Otwarty()) {
        const int blad = errno;
        FNazwaRobocza.clear();  // not ours: someone else's name
        return blad;
    }
    return 0;
}

int TNowyPlik::Dowiaz(int katalogZrodla, const std::string& nazwaZrodla, int plikZrodla, int katalog,
                      const std::string& nazwaCelu) {
    if (const int blad = Przygotuj(katalog, nazwaCelu))
        return blad;
    if (linkat(katalogZrodla, nazwaZrodla.c_str(), katalog, FNazwaRobocza.c_str(), 0) != 0) {
        const int blad = errno;
        FNazwaRobocza.clear();
        return blad;
    }
    // The name may have been swapped since the source was opened: only the
    // very file that was opened (and checked) may take the target's place.
    struct stat dowiazany{}, zrodlo{};
    if (StanNazwy(katalog, FNazwaRobocza, dowiazany) != 0 || fstat(plikZrodla, &zrodlo) != 0 ||
        dowiazany.st_dev != zrodlo.st_dev || dowiazany.st_ino != zrodlo.st_ino) {
        Porzuc();
        return ESTALE;
    }
    FPlik = TDeskryptor(fcntl(plikZrodla, F_DUPFD_CLOEXEC, 0));
    if (!FPlik.Otwarty()) {
        const int blad = errno;
        Porzuc();
        return blad;
    }
    return 0;
}

int TNowyPlik::ZastapCel() {
    if (FNazwaRobocza.empty())
        return EBADF;
    if (renameat(FKatalog, FNazwaRobocza.c_str(), FKatalog, FNazwaCelu.c_str()) != 0) {
        const int blad = errno;
        Porzuc();
        return blad;
    }
    FNazwaRobocza.clear();
    FPlik.Zamknij();
    return 0;
}

int ZapiszOdPoczatku(int plik, const std::string& tresc) {
    for (size_t zapisane = 0; zapisane < tresc.size();) {
        const ssize_t n = pwrite(plik, tresc.data() + zapisane, tresc.size() - zapisane, static_cast<off_t>(zapisane));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return n < 0 ? errno : EIO;
        zapisane += static_cast<size_t>(n);
    }
    return 0;
}

int ZapiszPlikWKatalogu(int katalog, const std::string& nazwa, const std::string& tresc, mode_t prawa) {
    TNowyPlik plik;
    if (const int blad = plik.Utworz(katalog, nazwa))
        return blad;
    if (const int blad = ZapiszOdPoczatku(plik.Fd(), tresc))
        return blad;
    if (fchmod(plik.Fd(), prawa) != 0 || fsync(plik.Fd()) != 0)
        return errno;
    return plik.ZastapCel();
}

int CzytajCalyOtwarty(int plik, size_t limit, std::string& tresc) {
    tresc.clear();
    struct stat stan{};
    if (fstat(plik, &stan) != 0)
        return errno;
    if (!S_ISREG(stan.st_mode))
        return S_ISDIR(stan.st_mode) ? EISDIR : EINVAL;
    if (static_cast<uint64_t>(stan.st_size) > limit)
        return EFBIG;
    // One byte more than allowed tells a file that grew since.
    if (!CzytajPoczatek(plik, limit + 1, tresc))
        return errno;
    if (tresc.size() > limit) {
        tresc.clear();
        return EFBIG;
    }
    return 0;
}

namespace {

int CzytajOtwarty(const TDeskryptor& plik, size_t limit, std::string& tresc) {
    return plik.Otwarty() ? CzytajCalyOtwarty(plik.Fd(), limit, tresc) : errno;
}

}  // namespace

int CzytajMalyPlik(const std::string& sciezka, size_t limit, std::string& tresc) {
    tresc.clear();
    if (sciezka.size() >= PATH_MAX)
        return ENAMETOOLONG;
    // O_NONBLOCK: a FIFO must not stall the open.
    return CzytajOtwarty(TDeskryptor(open(sciezka.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC)), limit, tresc);
}

int CzytajMalyPlik(int katalog, const std::string& nazwa, size_t limit, std::string& tresc) {
    tresc.clear();
    TDeskryptor plik(openat(katalog, nazwa.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    if (!plik.Otwarty() && errno == ELOOP)
        return ELOOP;
    return CzytajOtwarty(plik, limit, tresc);
}

void UsunPozostawioneKopie(int katalog, const std::string& nazwaCelu) {
    const std::string przedrostek = nazwaCelu + kPrzyrostekRoboczy;
    for (const auto& nazwa : NazwyWKataloguOtwartym(katalog)) {
        if (nazwa.compare(0, przedrostek.size(), przedrostek) != 0)
            continue;
        struct stat stan{};
        // A link is removed as a link; a directory of that name is not ours.
        if (StanNazwy(katalog, nazwa, stan) == 0 && !S_ISDIR(stan.st_mode))
            unlinkat(katalog, nazwa.c_str(), 0);
    }
}

std::vector<std::string> NazwyWKataloguOtwartym(int katalog) {
    std::vector<std::string> nazwy;
    // fdopendir takes the descriptor it is given: a second one for the listing.
    const int lista = openat(katalog, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (lista < 0)
        return nazwy;
    DIR* strumien = fdopendir(lista);
    if (!strumien) {
        close(lista);
        return nazwy;
    }
    while (const dirent* wpis = readdir(strumien)) {
        const std::string nazwa = wpis->d_name;
        if (nazwa != "." && nazwa != "..")
            nazwy.push_back(nazwa);
    }
    closedir(strumien);
    return nazwy;
}

}  // namespace ramvel
