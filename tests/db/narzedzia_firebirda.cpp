/*
 * Provides a temporary program directory with a generated baza.set, and runs the Firebird
 * command-line tools with the database login taken from the environment. UruchomNarzedzie is the
 * shared runner: it spawns the tool, collects its stdout and stderr through one pipe, and returns
 * the exit code with that output. The version, backup and restore helpers build on it.
 * TProgramTestowy swaps the program directory in for its lifetime, so baza.set must be rewritten
 * through UstawBazaSet while it lives. RestartujSerwer and CzekajNaSerwer let tests survive a
 * server that other processes restart.
 */
#include "narzedzia_firebirda.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <stdexcept>

#include "db/serwer_lokalny.h"
#include "db/uzytkownik_bazy.h"
#include "instalacja_testowa.h"
#include "platform/srodowisko.h"
#include "platform/teksty_proste.h"

extern char** environ;

namespace ramvel::testy {

TProgramTestowy::TProgramTestowy(const std::string& katalogBazy, const std::string& dodatkoweLinie)
    : FPoprzedni(KatalogProgramu()) {
    // Entries are CRLF-separated, and dodatkoweLinie is appended as given, so it must carry its
    // own line endings.
    UstawBazaSet("REMOTE=0\r\nDATABASE_DIR=" + katalogBazy + "\r\nDATABASE_FILE_EXT=.gdb\r\n" + dodatkoweLinie);
    UstawKatalogProgramu(FKatalog.Sciezka());
}

TProgramTestowy::~TProgramTestowy() { UstawKatalogProgramu(FPoprzedni); }

void TProgramTestowy::UstawBazaSet(const std::string& linie) const {
    ZapiszPlik(FKatalog / "baza.set", "[MAIN]\r\n" + linie);
}

TWynikNarzedzia UruchomNarzedzie(const std::vector<std::string>& argumenty) {
    const char* haslo = std::getenv(kZmiennaHaslaBazy);
    if (!haslo)
        throw std::runtime_error("brak RAMVEL_HASLO_BAZY");
    std::vector<std::string> srodowisko;
    for (char** e = environ; *e; ++e)
        srodowisko.emplace_back(*e);
    // The login goes in through the environment rather than argv, so it never appears on the
    // tool's command line.
    srodowisko.push_back(std::string("ISC_USER=") + kUzytkownikBazy);
    srodowisko.push_back(std::string("ISC_PASSWORD=") + haslo);
    std::vector<char*> envp, argv;
    for (auto& e : srodowisko)
        envp.push_back(e.data());
    envp.push_back(nullptr);
    // This is a mutable copy because argv needs non-const char*, which data() on a const string
    // cannot give.
    std::vector<std::string> kopia = argumenty;
    for (auto& a : kopia)
        argv.push_back(a.data());
    argv.push_back(nullptr);

    int rura[2];
    // Both ends are close-on-exec, but dup2 onto descriptors 1 and 2 gives the child copies
    // without that flag. The child therefore keeps only its stdout and stderr.
    if (pipe2(rura, O_CLOEXEC) != 0)
        throw std::runtime_error("pipe");
    posix_spawn_file_actions_t akcje;
    posix_spawn_file_actions_init(&akcje);
    posix_spawn_file_actions_adddup2(&akcje, rura[1], 1);
    posix_spawn_file_actions_adddup2(&akcje, rura[1], 2);
    pid_t pid = 0;
    const int blad = posix_spawnp(&pid, argv[0], &akcje, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&akcje);
    // The parent must drop its write end, or read() would never see end-of-file after the child
    // exits.
    close(rura[1]);
    TWynikNarzedzia wynik;
    if (blad != 0) {
        close(rura[0]);
        throw std::runtime_error("nie można uruchomić " + argumenty[0]);
    }
    char bufor[4096];
    // The loop stops on end-of-file (n == 0) and on any error except EINTR, which is retried.
    // Whatever was read before an error is kept.
    for (ssize_t n; (n = read(rura[0], bufor, sizeof bufor)) != 0;)
        if (n > 0)
            wynik.Wyjscie.append(bufor, static_cast<size_t>(n));
        else if (errno != EINTR)
            break;
    close(rura[0]);
    int stan = 0;
    // waitpid is retried when a signal interrupts it, so the child is always reaped.
    while (waitpid(pid, &stan, 0) < 0 && errno == EINTR) {
    }
    // A child killed by a signal reports -1, the same value as the default-constructed result.
    wynik.Kod = WIFEXITED(stan) ? WEXITSTATUS(stan) : -1;
    return wynik;
}

std::string WersjaSerweraFbsvcmgr() {
    const auto wynik = UruchomNarzedzie({"fbsvcmgr", "localhost:service_mgr", "info_server_version"});
    const std::string przedrostek = "Server version: ";
    const size_t poczatek = wynik.Wyjscie.find(przedrostek);
    if (poczatek == std::string::npos)
        return "";
    // For "Server version: LI-V4.0.5.3140 Firebird 4.0\n" this yields "LI-V4.0.5.3140 Firebird
    // 4.0". If there is no newline, find gives npos, the huge length is clamped by substr, and the
    // result runs to the end of the output.
    return wynik.Wyjscie.substr(poczatek + przedrostek.size(),
                                wynik.Wyjscie.find('\n', poczatek) - poczatek - przedrostek.size());
}

std::string NazwaSerwera() {
    const std::string wersja = WersjaSerweraFbsvcmgr();
    const size_t nazwa = wersja.rfind("Firebird ");
    // rfind takes the last "Firebird ", so "LI-V4.0.5.3140 Firebird 4.0" gives "Firebird 4.0".
    return nazwa == std::string::npos ? "" : wersja.substr(nazwa);
}

void ZrobKopieGbak(const std::string& baza, const std::string& kopia) {
    const auto wynik = UruchomNarzedzie({"gbak", "-b", "localhost:" + baza, kopia});
    if (wynik.Kod != 0)
        throw std::runtime_error("gbak -b " + baza + ": " + wynik.Wyjscie);
}

std::vector<std::string> LinieOdtwarzaniaFbsvcmgr(const std::string& kopia, const std::string& baza) {
    const auto wynik = UruchomNarzedzie({"fbsvcmgr", "localhost:service_mgr", "action_restore", "bkp_file", kopia,
                                         "dbname", baza, "res_length", "200000", "verbose", "res_replace",
                                         "res_page_size", "8192"});
    if (wynik.Kod != 0)
        throw std::runtime_error("fbsvcmgr action_restore: " + wynik.Wyjscie);
    return Linie(wynik.Wyjscie, TKoniecLinii::LF);
}

bool CzekajNaSerwer(int limitMs) {
    return CzekajNa([] { return PrzyjmujePolaczenia(kDomyslnyPortSerwera, 500); }, limitMs);
}

void RestartujSerwer() {
    const std::string polecenie = std::string("bash ") + RAMVEL_SKRYPT_FIREBIRDA + " restart >/dev/null";
    // Because || short-circuits, the wait only happens once the script has exited with status 0.
    if (std::system(polecenie.c_str()) != 0 || !CzekajNaSerwer())
        throw std::runtime_error("restart serwera Firebird nie powiódł się");
}

}  // namespace ramvel::testy
