/*
 * Holds the shared test helpers. Scoped guards create and remove a temporary directory, set an
 * environment variable or the program directory and restore it, and mount a small tmpfs when
 * running as root. Other helpers read and write whole files and run a function as another user in
 * a forked child, returning the text it produced. The rest look a program up on PATH, find a
 * fixture directory and detect a CI run.
 */
#include "wspolne/testy.h"

#include <grp.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "platform/srodowisko.h"

namespace ramvel::testy {

TKatalogTymczasowy::TKatalogTymczasowy() {
    // mkdtemp replaces the trailing XXXXXX in place, so the string's own buffer ends up holding
    // the created path.
    std::string wzor = "/tmp/ramvel-test-XXXXXX";
    if (!mkdtemp(wzor.data()))
        throw std::runtime_error("mkdtemp");
    // mkdtemp creates the directory with mode 0700; 0755 lets processes running as other users
    // enter it.
    chmod(wzor.c_str(), 0755);
    FSciezka = wzor;
}

TKatalogTymczasowy::~TKatalogTymczasowy() {
    // Tests leave read-only files and directories behind; give rights back first.
    std::error_code blad;
    // Every step takes the error_code, so a failure ends the loop quietly and the destructor never
    // throws. Symlinks are skipped so that rights are not added to targets outside the tree.
    for (auto it = std::filesystem::recursive_directory_iterator(FSciezka, blad);
         !blad && it != std::filesystem::recursive_directory_iterator(); it.increment(blad))
        if (!it->is_symlink())
            std::filesystem::permissions(it->path(), std::filesystem::perms::owner_all,
                                         std::filesystem::perm_options::add, blad);
    std::filesystem::remove_all(FSciezka, blad);
}

TZmiennaNaCzas::TZmiennaNaCzas(const char* nazwa, const std::string& wartosc) : FNazwa(nazwa) {
    // The old value is kept only when the variable was set, so the destructor can tell unset from
    // empty.
    if (const char* poprzednia = std::getenv(nazwa))
        FPoprzednia = poprzednia;
    setenv(nazwa, wartosc.c_str(), 1);
}

TZmiennaNaCzas::~TZmiennaNaCzas() {
    if (FPoprzednia)
        setenv(FNazwa, FPoprzednia->c_str(), 1);
    else
        unsetenv(FNazwa);
}

// FPoprzedni is read in the initializer, before the body sets the new directory.
TKatalogProgramuNaCzas::TKatalogProgramuNaCzas(const std::string& katalog) : FPoprzedni(KatalogProgramu()) {
    UstawKatalogProgramu(katalog);
}

TKatalogProgramuNaCzas::~TKatalogProgramuNaCzas() { UstawKatalogProgramu(FPoprzedni); }

void ZapiszPlik(const std::string& sciezka, const std::string& bajty) {
    std::ofstream plik(sciezka, std::ios::binary | std::ios::trunc);
    plik.write(bajty.data(), static_cast<std::streamsize>(bajty.size()));
    // Checked after the write, so it catches both a file that could not be opened and a failed
    // write.
    if (!plik)
        throw std::runtime_error("nie można zapisać " + sciezka);
}

std::string CzytajPlik(const std::string& sciezka) {
    std::ifstream plik(sciezka, std::ios::binary);
    if (!plik)
        throw std::runtime_error("nie można odczytać " + sciezka);
    return std::string((std::istreambuf_iterator<char>(plik)), std::istreambuf_iterator<char>());
}

// Runs zadanie in a forked child that has switched to uid, gid and grupy, and returns the text the
// child sent back through a pipe. A failed switch or an exception comes back as text, not as a
// throw. The parent throws only when pipe or fork fails or the child did not exit normally with
// status 0.
std::string WykonajJako(uid_t uid, gid_t gid, const std::vector<gid_t>& grupy,
                        const std::function<std::string()>& zadanie) {
    int rura[2];
    if (pipe(rura) != 0)
        throw std::runtime_error("pipe");
    const pid_t dziecko = fork();
    if (dziecko < 0)
        throw std::runtime_error("fork");
    if (dziecko == 0) {
        close(rura[0]);
        std::string wynik;
        // Groups first, then gid, then uid: once uid is no longer root, the child could not change
        // its groups or gid.
        if (setgroups(grupy.size(), grupy.data()) != 0 || setgid(gid) != 0 || setuid(uid) != 0)
            wynik = "nie można przejść na użytkownika " + std::to_string(uid);
        else
            try {
                wynik = zadanie();
            } catch (const std::exception& blad) {
                wynik = std::string("wyjątek: ") + blad.what();
            }
        // Keeps writing after partial writes and gives up on an error.
        for (size_t zapisane = 0; zapisane < wynik.size();) {
            const ssize_t n = write(rura[1], wynik.data() + zapisane, wynik.size() - zapisane);
            if (n <= 0)
                break;
            zapisane += static_cast<size_t>(n);
        }
        // _exit skips the destructors and exit handlers of the state copied from the parent.
        _exit(0);
    }
    // The parent must close its write end, or read would never see end of file after the child
    // exits.
    close(rura[1]);
    std::string wynik;
    char bufor[4096];
    for (ssize_t n; (n = read(rura[0], bufor, sizeof bufor)) > 0;)
        wynik.append(bufor, static_cast<size_t>(n));
    close(rura[0]);
    int stan = 0;
    waitpid(dziecko, &stan, 0);
    if (!WIFEXITED(stan) || WEXITSTATUS(stan) != 0)
        throw std::runtime_error("proces potomny nie zakończył się poprawnie");
    return wynik;
}

TMalySystemPlikow::TMalySystemPlikow(const std::string& katalog, uint64_t bajty) : FKatalog(katalog) {
    // Without root, no mount is attempted.
    if (geteuid() != 0)
        return;
    // For example, 1048576 bytes gives "size=1048576,mode=0755"; the mount is also nosuid and
    // nodev.
    const std::string opcje = "size=" + std::to_string(bajty) + ",mode=0755";
    FZamontowany = mount("tmpfs", katalog.c_str(), "tmpfs", MS_NOSUID | MS_NODEV, opcje.c_str()) == 0;
}

TMalySystemPlikow::~TMalySystemPlikow() {
    // Lazily: a descriptor the test still holds must not keep it mounted.
    if (FZamontowany)
        umount2(FKatalog.c_str(), MNT_DETACH);
}

bool ProgramDostepny(const std::string& nazwa) {
    const char* sciezka = std::getenv("PATH");
    // Falls back to /usr/bin:/bin only when PATH is unset.
    std::string katalogi = sciezka ? sciezka : "/usr/bin:/bin";
    size_t poczatek = 0;
    // The loop runs with poczatek <= size so the field after the last colon is tried. Empty
    // fields, as in "/usr/bin::/bin", are skipped by koniec > poczatek, so nothing is looked up
    // relative to the current directory.
    while (poczatek <= katalogi.size()) {
        size_t koniec = katalogi.find(':', poczatek);
        if (koniec == std::string::npos)
            koniec = katalogi.size();
        const std::string plik = katalogi.substr(poczatek, koniec - poczatek) + "/" + nazwa;
        if (koniec > poczatek && access(plik.c_str(), X_OK) == 0)
            return true;
        poczatek = koniec + 1;
    }
    return false;
}

std::string KatalogFixtures(const std::string& podkatalog) {
    const std::string katalog = std::string(RAMVEL_SHARED) + "/fixtures/" + podkatalog;
    std::error_code blad;
    // The error_code form does not throw; a missing fixture directory yields an empty string.
    return std::filesystem::is_directory(katalog, blad) ? katalog : std::string();
}

bool WCI() {
    const char* ci = std::getenv("CI");
    // True only when CI is exactly "true".
    return ci && std::string(ci) == "true";
}

}  // namespace ramvel::testy
