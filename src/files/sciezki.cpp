/*
 * Path helpers that accept both Windows-style names (drive letters, backslashes) and Linux paths.
 * They join, split and absolutise paths, test existence, create directory trees, and list or empty
 * directories. They also read or set a file's size, read-only state and date.
 */
#include "files/sciezki.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utime.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <climits>
#include <cstring>
#include <ctime>
#include <vector>

#include "files/napedy.h"
#include "files/nazwy_windows.h"
#include "files/teksty.h"
#include "files/kursor_czekania.h"
#include "platform/bledy.h"
#include "platform/czas_dos.h"
#include "platform/pliki_bez_dowiazan.h"

namespace ramvel {
namespace {

// Written the Windows way: with a drive letter ("C:\dane", "a:") or a
// leading '\'.
bool SciezkaWindows(const std::string& sciezka) {
    return !sciezka.empty() && (sciezka.front() == '\\' || (sciezka.size() >= 2 && sciezka[1] == ':' &&
                                                            std::isalpha(static_cast<unsigned char>(sciezka[0]))));
}

}  // namespace

std::string PolaczSciezke(const std::string& katalog, const std::string& nazwa) {
    if (katalog.empty())
        return nazwa;
    // A relative Linux path ("kopie") is joined as Linux joins it, else it
    // would name a file called "kopie\x".
    const char separator = SciezkaWindows(katalog) ? '\\' : '/';
    std::string wynik = katalog;
    // A separator is added only when one is missing: "C:\dane" with "x.kvp" gives "C:\dane\x.kvp",
    // and "/tmp/" gives "/tmp/x.kvp".
    if (wynik.back() != separator)
        wynik += separator;
    return wynik + nazwa;
}

std::string KatalogNadrzedny(const std::string& sciezka) {
    if (sciezka.empty())
        return {};
    // An absolute Linux path splits only at '/', and a path starting with '\' only at '\'. Any
    // other path splits at '\' or ':'. The separator is kept, so "C:\dane\x" gives "C:\dane\".
    const char* separatory = sciezka.front() == '/' ? "/" : sciezka.front() == '\\' ? "\\" : "\\:";
    const size_t pozycja = sciezka.find_last_of(separatory);
    return pozycja == std::string::npos ? std::string() : sciezka.substr(0, pozycja + 1);
}

std::string NazwaPliku(const std::string& sciezka) {
    // Splits at the last '/', '\' or ':', so "A:x.kvp" gives "x.kvp".
    const size_t pozycja = sciezka.find_last_of("/\\:");
    return pozycja == std::string::npos ? sciezka : sciezka.substr(pozycja + 1);
}

std::string SciezkaBezwzgledna(const std::string& sciezka) {
    if (sciezka.empty() || sciezka.front() == '/' || SciezkaWindows(sciezka))
        return sciezka;
    // getcwd needs a buffer of fixed size, so the string is trimmed to its terminator afterwards;
    // if getcwd fails, the path stays relative.
    std::string biezacy(PATH_MAX, '\0');
    if (!getcwd(biezacy.data(), biezacy.size()))
        return sciezka;
    biezacy.resize(std::strlen(biezacy.c_str()));
    return PolaczSciezke(biezacy, sciezka);
}

bool PlikIstnieje(const std::string& plik) {
    struct stat s{};
    return stat(plik.c_str(), &s) == 0 && S_ISREG(s.st_mode);
}

std::optional<std::string> ZnajdzPlikBezWielkosciLiter(const std::string& sciezka) {
    const size_t ukosnik = sciezka.rfind('/');
    // The directory part keeps its trailing '/'. Only the last component is looked up ignoring
    // case, so the directories above it must be spelt exactly.
    const std::string katalog = ukosnik == std::string::npos ? std::string() : sciezka.substr(0, ukosnik + 1);
    const auto nazwa = ZnajdzWpis(katalog, sciezka.substr(katalog.size()));
    if (!nazwa)
        return std::nullopt;
    return katalog + *nazwa;
}

bool KatalogIstnieje(const std::string& katalog) {
    struct stat s{};
    return stat(katalog.c_str(), &s) == 0 && S_ISDIR(s.st_mode);
}

bool SciezkaZaDluga(const std::string& sciezka) { return sciezka.size() >= PATH_MAX; }

std::string OpisZaDlugiejSciezki(const std::string& sciezka) {
    // Its start alone, cut between two UTF-8 characters.
    size_t poczatek = std::min<size_t>(sciezka.size(), 60);
    // Steps back over UTF-8 continuation bytes (10xxxxxx) so that the cut never splits a
    // character.
    while (poczatek > 0 && poczatek < sciezka.size() && (static_cast<unsigned char>(sciezka[poczatek]) & 0xC0) == 0x80)
        --poczatek;
    return "Ścieżka \"" + sciezka.substr(0, poczatek) + "…\" ma " + std::to_string(sciezka.size()) +
           " bajtów, a system przyjmuje najwyżej " + std::to_string(PATH_MAX - 1) + ".";
}

bool UtworzDrzewoKatalogow(const std::string& katalog) {
    if (katalog.empty())
        throw EBlad("Błąd tworzenia katalogu.");
    if (SciezkaZaDluga(katalog))
        return false;
    std::string sciezka = katalog;
    if (sciezka.size() > 1 && (sciezka.back() == '\\' || sciezka.back() == '/'))
        sciezka.pop_back();
    // A bare drive ("C:") or the root ends the climb.
    const bool korzen = sciezka == "/" || (sciezka.front() != '/' && sciezka.size() <= 2);
    if (korzen || KatalogIstnieje(sciezka) || KatalogNadrzedny(sciezka) == sciezka)
        return true;
    // Parents are created first by climbing toward the root; each missing level is then made on
    // the way back down.
    if (!UtworzDrzewoKatalogow(KatalogNadrzedny(sciezka)))
        return false;
    // A directory created meanwhile by another process (EEXIST) still counts as success when a
    // directory is now there.
    return mkdir(sciezka.c_str(), 0777) == 0 || (errno == EEXIST && KatalogIstnieje(sciezka));
}

void UtworzKatalog(const std::string& katalog) {
    if (katalog.empty())
        return;
    const char pierwszy = katalog.front();
    // A path starting with 'a' or 'b' in either case, a digit or '.' is never created, and neither
    // is one under a diskette directory.
    const bool dozwolony = pierwszy == '/' || pierwszy == '\\' || (pierwszy >= 'C' && pierwszy <= 'Z') ||
                           (pierwszy >= 'c' && pierwszy <= 'z');
    if (!dozwolony || JestDyskietka(katalog))
        return;
    if (KatalogIstnieje(katalog))
        return;
    UtworzDrzewoKatalogow(katalog);
    // UtworzDrzewoKatalogow's result is not used: whether the directory exists afterwards decides,
    // and its absence is raised as EBlad.
    if (!KatalogIstnieje(katalog))
        throw EBlad("Nie można utworzyć katalogu: " + katalog);
}

std::vector<std::string> NazwyWKatalogu(const std::string& katalog) {
    const TDeskryptor otwarty(open(katalog.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    return otwarty.Otwarty() ? NazwyWKataloguOtwartym(otwarty.Fd()) : std::vector<std::string>{};
}

void UsunZawartoscKatalogu(const std::string& katalog) {
    TKursorCzekania kursor(false, 0);
    if (katalog.empty())
        return;
    // O_NOFOLLOW: a link given as the directory is not opened, so its target is not emptied.
    const TDeskryptor otwarty(open(katalog.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    if (otwarty.Otwarty())
        UsunZawartoscOtwartego(otwarty.Fd());
}

int64_t RozmiarPliku(const std::string& plik) {
    struct stat s{};
    // Returns -1 for a path that is missing, is not a regular file, or cannot be read by this
    // process, not only for a missing file.
    if (stat(plik.c_str(), &s) != 0 || !S_ISREG(s.st_mode) || access(plik.c_str(), R_OK) != 0)
        return -1;
    return static_cast<int64_t>(s.st_size);
}

bool JestTylkoDoOdczytu(const std::string& plik) {
    struct stat s{};
    return stat(plik.c_str(), &s) == 0 && (s.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0;
}

bool UstawTylkoDoOdczytu(const std::string& plik, bool wlacz) {
    struct stat s{};
    if (stat(plik.c_str(), &s) != 0)
        return false;
    const mode_t tryb = s.st_mode & 07777;
    const bool tylkoDoOdczytu = (tryb & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0;
    if (wlacz == tylkoDoOdczytu)
        return true;
    // Turning read-only on clears all three write bits; turning it off adds only the owner's, so
    // group and others stay without write.
    const mode_t nowy = wlacz ? (tryb & ~mode_t(S_IWUSR | S_IWGRP | S_IWOTH)) : (tryb | S_IWUSR);
    return chmod(plik.c_str(), nowy) == 0;
}

void UstawDatePliku(const std::string& plik, uint32_t dataDos) {
    // Does nothing on a file the process cannot write or on a DOS date that converts to a negative
    // time, and utime's result is ignored.
    if (access(plik.c_str(), W_OK) != 0)
        return;
    const int64_t chwila = CzasDosNaUnix(dataDos);
    if (chwila < 0)
        return;
    const auto czasUnix = static_cast<std::time_t>(chwila);
    utimbuf czasy{czasUnix, czasUnix};
    utime(plik.c_str(), &czasy);
}

}  // namespace ramvel
