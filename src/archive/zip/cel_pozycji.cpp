/*
 * Writes one ZIP entry below the target directory. PoziomyNazwy splits and checks the stored name,
 * Utworz opens the levels and creates the file, Zapisz writes to it, and Zakoncz or Usun ends it.
 * FBlad keeps the errno of the last failure, so PowodBledu can tell a full disk from another write
 * error. The target's path is created as a directory tree first only when the target is not held
 * open.
 */
#include "archive/zip/cel_pozycji.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <ctime>

#include "platform/czas_dos.h"
#include "platform/pliki_bez_dowiazan.h"

namespace ramvel {
namespace {

bool DrzewoKatalogow(const std::string& katalog) {
    if (katalog.empty())
        return false;
    struct stat s{};
    if (stat(katalog.c_str(), &s) == 0)
        return S_ISDIR(s.st_mode);
    // Searching from size()-2 skips a trailing slash: "/t/x/" finds the '/' at index 2, so the
    // parent is "/t"; index 0 or none stops the recursion.
    const size_t ukosnik = katalog.find_last_of('/', katalog.size() - 2);
    if (ukosnik != std::string::npos && ukosnik > 0 && !DrzewoKatalogow(katalog.substr(0, ukosnik)))
        return false;
    // EEXIST is accepted only if what exists at the path is a directory.
    return mkdir(katalog.c_str(), 0777) == 0 || (errno == EEXIST && stat(katalog.c_str(), &s) == 0 && S_ISDIR(s.st_mode));
}

}  // namespace

bool PoziomyNazwy(const std::string& nazwa, std::vector<std::string>& poziomy) {
    poziomy.clear();
    // A leading '/' or '\' makes the name absolute, and a zero byte would end the name early in
    // system calls, so both are refused.
    if (nazwa.empty() || nazwa.front() == '/' || nazwa.front() == '\\' || nazwa.find('\0') != std::string::npos)
        return false;
    if (nazwa.size() >= 2 && nazwa[1] == ':')
        return false;
    size_t poczatek = 0;
    // Using <= lets the last level be taken even after a trailing separator; e.g. "a//./b/" gives
    // {"a","b"}, with the empty and "." levels dropped.
    while (poczatek <= nazwa.size()) {
        size_t koniec = nazwa.find_first_of("/\\", poczatek);
        if (koniec == std::string::npos)
            koniec = nazwa.size();
        const std::string poziom = nazwa.substr(poczatek, koniec - poczatek);
        if (poziom == "..")
            return false;
        if (!poziom.empty() && poziom != ".")
            poziomy.push_back(poziom);
        poczatek = koniec + 1;
    }
    return true;
}

TCelPozycji::~TCelPozycji() = default;

void TCelPozycji::Zamknij() {
    FPlik.Zamknij();
    FKatalog.Zamknij();
}

bool TCelPozycji::Utworz(const TKatalogDocelowy& katalogDocelowy, const std::string& nazwa, bool katalog) {
    Zamknij();
    std::vector<std::string> poziomy;
    // A file needs at least one level for its name, while a directory entry such as "./" may have
    // none and means the target itself.
    if (!PoziomyNazwy(nazwa, poziomy) || (poziomy.empty() && !katalog) ||
        (katalogDocelowy.Otwarty < 0 && !DrzewoKatalogow(katalogDocelowy.Sciezka)))
        return false;
    // For a file, the last level becomes FNazwa and only the levels before it are opened as
    // directories.
    if (!katalog) {
        FNazwa = poziomy.back();
        poziomy.pop_back();
    }
    FKatalog = OtworzPoziomy(katalogDocelowy, poziomy, true);
    if (!FKatalog.Otwarty()) {
        FBlad = errno;
        return false;
    }
    if (katalog)
        return true;
    // A link at the entry's place is refused, not written through: it could
    // reach outside the target.
    FBlad = OtworzDoZapisu(FKatalog.Fd(), FNazwa, FPlik);
    return FBlad == 0;
}

KodZip TCelPozycji::PowodBledu() const {
    return FBlad == ENOSPC || FBlad == EDQUOT ? KodZip::BrakMiejsca : KodZip::BladZapisu;
}

bool TCelPozycji::Zapisz(const uint8_t* dane, size_t ile) {
    while (ile > 0) {
        const ssize_t zapisano = write(FPlik.Fd(), dane, ile);
        if (zapisano < 0 && errno == EINTR)
            continue;
        if (zapisano <= 0) {
            // A write that returns zero bytes is recorded as ENOSPC, so PowodBledu reports a full
            // disk.
            FBlad = zapisano < 0 ? errno : ENOSPC;
            return false;
        }
        dane += zapisano;
        ile -= static_cast<size_t>(zapisano);
    }
    return true;
}

bool TCelPozycji::Zakoncz(uint32_t czasDos, uint8_t atrybuty) {
    if (!FPlik.Otwarty()) {
        Zamknij();
        return false;
    }
    const int64_t czas = CzasDosNaUnix(czasDos);
    // A negative time from CzasDosNaUnix leaves the file's times as they are.
    if (czas >= 0) {
        const timespec czasy[2] = {{static_cast<time_t>(czas), 0}, {static_cast<time_t>(czas), 0}};
        futimens(FPlik.Fd(), czasy);
    }
    struct stat s{};
    // DOS attribute bit 0x01 means read-only: every write bit is cleared and the other mode bits
    // are kept.
    if ((atrybuty & 0x01) && fstat(FPlik.Fd(), &s) == 0)
        fchmod(FPlik.Fd(), s.st_mode & 07777 & ~mode_t(S_IWUSR | S_IWGRP | S_IWOTH));
    // A failing close can be the first report of a full disk.
    const bool zamkniety = FPlik.Zamknij();
    if (!zamkniety) {
        FBlad = errno;
        // The file is unlinked while FKatalog is still open, before Zamknij closes it.
        unlinkat(FKatalog.Fd(), FNazwa.c_str(), 0);
    }
    Zamknij();
    return zamkniety;
}

void TCelPozycji::Usun() {
    if (FPlik.Otwarty()) {
        FPlik.Zamknij();
        // As in Zakoncz, the unlink goes through FKatalog, so it runs before the directory
        // descriptor is closed.
        unlinkat(FKatalog.Fd(), FNazwa.c_str(), 0);
    }
    Zamknij();
}

}  // namespace ramvel
