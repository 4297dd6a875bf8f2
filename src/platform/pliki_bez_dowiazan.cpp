#include "platform/pliki_bez_dowiazan.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/random.h>
#include <unistd.h>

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
