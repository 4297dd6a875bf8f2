#pragma once
// What many tests need: a temporary directory that goes away, files written and
// read whole, and the way to the fixtures from outside the project.
#include <gtest/gtest.h>

#include <sys/types.h>

#include <cstdint>

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace ramvel::testy {

// A fresh directory under /tmp, removed with everything in it at the end.
// Mode 0755 so that the database server's user can reach what it holds.
class TKatalogTymczasowy {
public:
    TKatalogTymczasowy();
    ~TKatalogTymczasowy();
    TKatalogTymczasowy(const TKatalogTymczasowy&) = delete;
    TKatalogTymczasowy& operator=(const TKatalogTymczasowy&) = delete;
    const std::string& Sciezka() const { return FSciezka; }
    std::string operator/(const std::string& nazwa) const { return FSciezka + "/" + nazwa; }

private:
    std::string FSciezka;
};

// An environment variable set for one test, put back as it was at its end.
class TZmiennaNaCzas {
public:
    TZmiennaNaCzas(const char* nazwa, const std::string& wartosc);
    ~TZmiennaNaCzas();
    TZmiennaNaCzas(const TZmiennaNaCzas&) = delete;
    TZmiennaNaCzas& operator=(const TZmiennaNaCzas&) = delete;

private:
    const char* FNazwa;
    std::optional<std::string> FPoprzednia;
};

// The program directory set for one scope, put back as it was at its end.
class TKatalogProgramuNaCzas {
public:
    explicit TKatalogProgramuNaCzas(const std::string& katalog);
    ~TKatalogProgramuNaCzas();
    TKatalogProgramuNaCzas(const TKatalogProgramuNaCzas&) = delete;
    TKatalogProgramuNaCzas& operator=(const TKatalogProgramuNaCzas&) = delete;

private:
    std::string FPoprzedni;
};

void ZapiszPlik(const std::string& sciezka, const std::string& bajty);
std::string CzytajPlik(const std::string& sciezka);

// Runs `zadanie` in a child process that acts as user `uid` of group `gid`
// with the supplementary groups `grupy`, and returns the text it returned:
// rights as a normal user sees them, in a test that runs as root. Needs root.
std::string WykonajJako(uid_t uid, gid_t gid, const std::vector<gid_t>& grupy,
                        const std::function<std::string()>& zadanie);

// A tmpfs of `bajty` bytes mounted on the existing directory `katalog` for
// the test's life, so that a write runs out of space where and when the test
// chooses (ENOSPC). Needs root: Zamontowany() is false otherwise, and the
// test skips with RAMVEL_WYMAGAJ_MONTOWANIA.
class TMalySystemPlikow {
public:
    TMalySystemPlikow(const std::string& katalog, uint64_t bajty);
    ~TMalySystemPlikow();
    TMalySystemPlikow(const TMalySystemPlikow&) = delete;
    TMalySystemPlikow& operator=(const TMalySystemPlikow&) = delete;
    bool Zamontowany() const { return FZamontowany; }

private:
    std::string FKatalog;
    bool FZamontowany = false;
};

// ../shared/fixtures/<podkatalog> beside the clone, or '' when it is absent.
std::string KatalogFixtures(const std::string& podkatalog);
// True when running under CI (CI=true): missing fixtures are then a failure.
bool WCI();

// True when the program `nazwa` is on the PATH.
bool ProgramDostepny(const std::string& nazwa);

}  // namespace ramvel::testy

// Skips the test when the program is missing, and fails it instead under CI
// (scripts/zaleznosci.sh installs what the tests run).
#define RAMVEL_WYMAGAJ_PROGRAMU(nazwa)                                                       \
    do {                                                                                    \
        if (!::ramvel::testy::ProgramDostepny(nazwa)) {                                     \
            if (::ramvel::testy::WCI())                                                     \
                FAIL() << "brak programu " << (nazwa) << " (CI=true)";                      \
            GTEST_SKIP() << "brak programu " << (nazwa) << "; test pominięty";              \
        }                                                                                   \
    } while (0)

// Skips the test when the small file system could not be mounted (not root).
#define RAMVEL_WYMAGAJ_MONTOWANIA(system)                                                   \
    do {                                                                                    \
        if (!(system).Zamontowany())                                                        \
            GTEST_SKIP() << "wymaga roota (montowanie małego tmpfs, by zabrakło miejsca)";  \
    } while (0)

// Skips the test when the fixtures are absent, and fails it instead under CI.
#define RAMVEL_WYMAGAJ_FIXTURES(katalog)                                                    \
    do {                                                                                    \
        if ((katalog).empty()) {                                                            \
            if (::ramvel::testy::WCI())                                                     \
                FAIL() << "brak ../shared/fixtures obok repozytorium (CI=true)";             \
            GTEST_SKIP() << "brak ../shared/fixtures obok repozytorium; test pominięty";     \
        }                                                                                   \
    } while (0)
