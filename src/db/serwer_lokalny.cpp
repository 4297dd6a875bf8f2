#include "db/serwer_lokalny.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <glob.h>
#include <grp.h>
#include <netinet/in.h>
#include <poll.h>
#include <pwd.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>
#include <utility>
#include <vector>

#include "db/uzytkownik_bazy.h"
#include "files/sciezki.h"
#include "platform/plik_ini.h"
#include "platform/pliki_bez_dowiazan.h"
#include "platform/prawa_instalacji.h"
#include "platform/srodowisko.h"
#include "platform/teksty_proste.h"
#include "platform/zakonczenie.h"
#include "ui/komunikaty.h"
#include "ui/kursor.h"

extern char** environ;

namespace ramvel {
namespace {

const char* const kBrakSerwera = "Server FireBird nie jest zainstalowany na tym komputerze.";
const char* const kBladStartu = "Nie udało się uruchomić serwera FireBird.";

// Debian's roots of its servers, one per version ("3.0", "4.0"); the
// multiarch directory differs per machine.
const char* const kWzorKatalogowDebiana = "/usr/lib/*/firebird/*";
// Debian 12 has the 3.0 program itself here. Debian 13 has a version's
// programs in /usr/lib/firebird/<version>/bin, and here and in each root's
// bin/ scripts that choose a version themselves and set FIREBIRD to Debian's
// root, whatever ours said.
const char* const kProgramDebiana = "/usr/sbin/firebird";
const char* const kKatalogProgramowDebiana = "/usr/lib/firebird/";

bool MaKonfiguracje(const std::string& katalog) {
    return PlikIstnieje(PolaczSciezke(katalog, "firebird.conf"));
}

std::string BezKoncowegoUkosnika(std::string katalog) {
    while (katalog.size() > 1 && katalog.back() == '/')
        katalog.pop_back();
    return katalog;
}

std::optional<std::string> KatalogZUstawien() {
    try {
        const auto katalog = UstawieniaProgramu().Czytaj(kSekcjaSerwera, kKluczKataloguSerwera);
        if (katalog && !katalog->empty())
            return BezKoncowegoUkosnika(*katalog);
    } catch (...) {
        // An unreadable settings file leaves Debian's installation in force.
    }
    return std::nullopt;
}

// A script where a program is expected: a launcher that picks its own root.
bool JestSkryptem(const std::string& plik) {
    std::ifstream wejscie(plik, std::ios::binary);
    char poczatek[2] = {};
    return wejscie.read(poczatek, sizeof poczatek) && poczatek[0] == '#' && poczatek[1] == '!';
}

bool JestProgramem(const std::string& plik) { return PlikIstnieje(plik) && !JestSkryptem(plik); }

// "3.0" of Debian's root /usr/lib/x86_64-linux-gnu/firebird/3.0.
std::optional<std::string> WersjaKataloguDebiana(const std::string& katalog) {
    const std::string nazwa = katalog.substr(katalog.find_last_of('/') + 1);
    const size_t kropka = nazwa.find('.');
    if (nazwa.size() > 9 || kropka == std::string::npos || kropka == 0 || kropka + 1 == nazwa.size() ||
        nazwa.find_first_not_of("0123456789.") != std::string::npos || nazwa.find('.', kropka + 1) != std::string::npos)
        return std::nullopt;
    return nazwa;
}

// Whether a server of that version is installed, not only its client or tools.
bool SerwerDebianaZainstalowany(const std::string& katalog) {
    const auto wersja = WersjaKataloguDebiana(katalog);
    if (!wersja)
        return false;
    if (JestProgramem(kKatalogProgramowDebiana + *wersja + "/bin/firebird"))
        return true;
    // Debian 12: one version, its program in /usr/sbin.
    return !PlikIstnieje(std::string(kKatalogProgramowDebiana) + *wersja) && JestProgramem(kProgramDebiana);
}

// Major, then minor, as numbers: "10.0" after "4.0".
bool NowszaWersja(const std::string& a, const std::string& b) {
    const auto liczby = [](const std::string& w) {
        const size_t kropka = w.find('.');
        return std::make_pair(std::stoi(w.substr(0, kropka)), std::stoi(w.substr(kropka + 1)));
    };
    return liczby(a) > liczby(b);
}

// Of the versions with a firebird.conf, the newest whose server is installed
// (the one Debian's wrapper starts when asked for none); without a server,
// the newest configured, so that a start fails with the right message.
std::optional<std::string> KatalogDebiana() {
    glob_t znalezione{};
    std::optional<std::string> zSerwerem, skonfigurowany;
    if (glob(kWzorKatalogowDebiana, GLOB_ONLYDIR, nullptr, &znalezione) == 0)
        for (size_t i = 0; i < znalezione.gl_pathc; ++i) {
            const std::string katalog = znalezione.gl_pathv[i];
            const auto wersja = WersjaKataloguDebiana(katalog);
            if (!wersja || !MaKonfiguracje(katalog))
                continue;
            if (!skonfigurowany || NowszaWersja(*wersja, *WersjaKataloguDebiana(*skonfigurowany)))
                skonfigurowany = katalog;
            if (SerwerDebianaZainstalowany(katalog) &&
                (!zSerwerem || NowszaWersja(*wersja, *WersjaKataloguDebiana(*zSerwerem))))
                zSerwerem = katalog;
        }
    globfree(&znalezione);
    return zSerwerem ? zSerwerem : skonfigurowany;
}

// A configuration file's text; '' when it cannot be read. firebird.conf is a
// few kilobytes; a larger file is not one.
std::string CzytajKonfiguracje(const std::string& sciezka) {
    const size_t kNajwiekszaKonfiguracja = 1 << 20;
    std::ifstream plik(sciezka, std::ios::binary);
    if (!plik)
        return {};
    std::string tresc(kNajwiekszaKonfiguracja, '\0');
    plik.read(tresc.data(), static_cast<std::streamsize>(tresc.size()));
    tresc.resize(static_cast<size_t>(plik.gcount()));
    return tresc;
}

bool SystemdDziala() {
    struct stat s{};
    return stat("/run/systemd/system", &s) == 0 && S_ISDIR(s.st_mode);
}

std::string JednostkaSystemd(const std::string& wersja) { return "firebird" + wersja + ".service"; }

// `systemctl start` and its exit status; what it said on failure in `powod`.
bool UruchomPrzezSystemd(const std::string& katalog, std::string& powod) {
    const auto wersja = WersjaKataloguDebiana(katalog);
    if (!wersja) {
        powod = "katalog serwera " + katalog + " nie jest katalogiem wersji serwera Debiana";
        return false;
    }
    std::vector<std::string> argumenty{"systemctl", "start", JednostkaSystemd(*wersja)};
    std::vector<char*> argv;
    for (auto& a : argumenty)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    std::vector<std::string> srodowisko = SrodowiskoBezHasel(environ);
    std::vector<char*> envp;
    for (auto& e : srodowisko)
        envp.push_back(e.data());
    envp.push_back(nullptr);
    // The program takes SIGTERM and SIGINT on a thread of its own with both
    // blocked elsewhere; a child must not inherit them blocked.
    posix_spawnattr_t atrybuty;
    if (posix_spawnattr_init(&atrybuty) != 0)
        return false;
    sigset_t puste;
    sigemptyset(&puste);
    posix_spawnattr_setsigmask(&atrybuty, &puste);
    posix_spawnattr_setflags(&atrybuty, POSIX_SPAWN_SETSIGMASK);
    // What it says goes to a pipe, for the message when it fails.
    int rura[2];
    if (pipe2(rura, O_CLOEXEC) != 0) {
        posix_spawnattr_destroy(&atrybuty);
        powod = OpisOstatniegoBledu();
        return false;
    }
    TDeskryptor doCzytania(rura[0]), doPisania(rura[1]);
    posix_spawn_file_actions_t pliki;
    posix_spawn_file_actions_init(&pliki);
    posix_spawn_file_actions_addopen(&pliki, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&pliki, doPisania.Fd(), 1);
    posix_spawn_file_actions_adddup2(&pliki, doPisania.Fd(), 2);
    pid_t pid = 0;
    const int wynik = posix_spawnp(&pid, "systemctl", &pliki, &atrybuty, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&pliki);
    posix_spawnattr_destroy(&atrybuty);
    doPisania.Zamknij();
    if (wynik != 0) {
        powod = "nie można uruchomić programu systemctl: " + OpisBleduSystemu(wynik);
        return false;
    }
    // A few lines at most; more is not read, but drained so that it never blocks.
    constexpr size_t kNajwiecejOdpowiedzi = 4096;
    std::string odpowiedz;
    char bufor[1024];
    for (;;) {
        const ssize_t n = read(doCzytania.Fd(), bufor, sizeof bufor);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        odpowiedz.append(bufor, std::min(static_cast<size_t>(n), kNajwiecejOdpowiedzi - std::min(kNajwiecejOdpowiedzi, odpowiedz.size())));
    }
    int stan = 0;
    while (waitpid(pid, &stan, 0) < 0)
        if (errno != EINTR) {
            powod = OpisOstatniegoBledu();
            return false;
        }
    if (WIFEXITED(stan) && WEXITSTATUS(stan) == 0)
        return true;
    odpowiedz = Przytnij(odpowiedz, kSpacjeTabulatoryIKonceLinii);
    powod = "polecenie \"systemctl start " + JednostkaSystemd(*wersja) + "\" zakończyło się " +
            (WIFEXITED(stan) ? "kodem " + std::to_string(WEXITSTATUS(stan)) : std::string("sygnałem")) +
            (odpowiedz.empty() ? "" : ": " + odpowiedz);
    return false;
}

// Whole writes of the errno value, from a child after fork.
void ZglosBlad(int fd, int kod) {
    const char* p = reinterpret_cast<const char*>(&kod);
    size_t zostalo = sizeof kod;
    while (zostalo > 0) {
        const ssize_t n = write(fd, p, zostalo);
        if (n <= 0 && errno != EINTR)
            return;
        if (n > 0) {
            p += n;
            zostalo -= static_cast<size_t>(n);
        }
    }
}

// The reason of the system call that failed last, for the start's message.
bool Niepowodzenie(std::string& powod) {
    powod = OpisOstatniegoBledu();
    return false;
}

// The server program in a session of its own, as user firebird, detached from
// us (a double fork leaves no child to reap), with FIREBIRD naming its root so
// an installation other than Debian's reads its own firebird.conf. Everything
// the child needs is prepared before the fork: after it only system calls.
bool UruchomJakoFirebird(const std::string& katalog, const std::string& program, std::string& powod) {
    struct passwd wpis{};
    struct passwd* znaleziony = nullptr;
    std::vector<char> bufor(16384);
    if (getpwnam_r(kUzytkownikSerwera, &wpis, bufor.data(), bufor.size(), &znaleziony) != 0 || !znaleziony) {
        powod = std::string("w systemie nie ma użytkownika ") + kUzytkownikSerwera;
        return false;
    }
    const uid_t uid = wpis.pw_uid;
    const gid_t gid = wpis.pw_gid;
    int ileGrup = 64;
    std::vector<gid_t> grupy(static_cast<size_t>(ileGrup));
    if (getgrouplist(kUzytkownikSerwera, gid, grupy.data(), &ileGrup) < 0) {
        grupy.resize(static_cast<size_t>(ileGrup));
        if (getgrouplist(kUzytkownikSerwera, gid, grupy.data(), &ileGrup) < 0)
            return Niepowodzenie(powod);
    }
    grupy.resize(static_cast<size_t>(ileGrup));

    std::vector<std::string> srodowisko = SrodowiskoSerwera(environ, katalog);
    std::vector<char*> envp;
    for (auto& e : srodowisko)
        envp.push_back(e.data());
    envp.push_back(nullptr);
    std::string programArg = program;
    char* argv[] = {programArg.data(), nullptr};

    int rura[2];
    if (pipe2(rura, O_CLOEXEC) != 0)
        return Niepowodzenie(powod);
    TDeskryptor doCzytania(rura[0]), doPisania(rura[1]);

    const pid_t posrednik = fork();
    if (posrednik < 0)
        return Niepowodzenie(powod);
    if (posrednik == 0) {
        const pid_t serwer = fork();
        if (serwer < 0) {
            ZglosBlad(doPisania.Fd(), errno);
            _exit(1);
        }
        if (serwer > 0)
            _exit(0);
        setsid();
        // Blocked signals survive exec: the server must answer SIGTERM.
        pthread_sigmask(SIG_UNBLOCK, &SygnalyZakonczenia(), nullptr);
        const int nic = open("/dev/null", O_RDWR);
        if (nic >= 0) {
            dup2(nic, 0);
            dup2(nic, 1);
            dup2(nic, 2);
            if (nic > 2)
                close(nic);
        }
        if (chdir("/") != 0 || setgroups(grupy.size(), grupy.data()) != 0 || setgid(gid) != 0 ||
            setuid(uid) != 0) {
            ZglosBlad(doPisania.Fd(), errno);
            _exit(1);
        }
        execve(argv[0], argv, envp.data());
        ZglosBlad(doPisania.Fd(), errno);
        _exit(127);
    }
    doPisania.Zamknij();
    int stan = 0;
    while (waitpid(posrednik, &stan, 0) < 0)
        if (errno != EINTR)
            return Niepowodzenie(powod);
    // The write end closes at a successful exec: end of file means started.
    int kod = 0;
    ssize_t n;
    do {
        n = read(doCzytania.Fd(), &kod, sizeof kod);
    } while (n < 0 && errno == EINTR);
    if (n == 0 && WIFEXITED(stan) && WEXITSTATUS(stan) == 0)
        return true;
    powod = "nie można uruchomić programu " + program + " jako użytkownik " + kUzytkownikSerwera +
            (n == static_cast<ssize_t>(sizeof kod) ? ": " + OpisBleduSystemu(kod) : std::string());
    return false;
}

// The Windows program shows the hourglass and sets the default cursor back on
// every way out, whatever the nesting of other busy cursors.
class TKlepsydra {
public:
    TKlepsydra() { Kursor().Ustaw(TKursor::Klepsydra); }
    ~TKlepsydra() { Kursor().Ustaw(TKursor::Normalny); }
    TKlepsydra(const TKlepsydra&) = delete;
    TKlepsydra& operator=(const TKlepsydra&) = delete;
};

}  // namespace

std::vector<std::string> SrodowiskoBezHasel(const char* const* srodowisko) {
    // The database password and the client library's own password variable:
    // a child runs as another user, or outlives us, and its environment can
    // be read in /proc by whoever it belongs to.
    static const char* const tajne[] = {kZmiennaHaslaBazy, "ISC_PASSWORD"};
    std::vector<std::string> wynik;
    for (const char* const* e = srodowisko; e && *e; ++e) {
        const std::string zmienna = *e;
        bool tajna = false;
        for (const char* nazwa : tajne)
            tajna = tajna || zmienna.rfind(std::string(nazwa) + "=", 0) == 0;
        if (!tajna)
            wynik.push_back(zmienna);
    }
    return wynik;
}

std::vector<std::string> SrodowiskoSerwera(const char* const* srodowisko, const std::string& katalog) {
    // The server turns the UTF-8 file names it is sent into its locale's
    // character set; under "C" (a terminal without a locale) no name with a
    // Polish letter could be opened. So it gets a UTF-8 locale of its own.
    static const char* const zastepowane[] = {"FIREBIRD=", "LANG=", "LANGUAGE=", "LC_ALL=", "LC_CTYPE="};
    std::vector<std::string> wynik;
    for (auto& zmienna : SrodowiskoBezHasel(srodowisko)) {
        bool zastapiona = false;
        for (const char* przedrostek : zastepowane)
            zastapiona = zastapiona || zmienna.rfind(przedrostek, 0) == 0;
        if (!zastapiona)
            wynik.push_back(std::move(zmienna));
    }
    wynik.push_back("FIREBIRD=" + katalog);
    wynik.push_back("LANG=C.UTF-8");
    wynik.push_back("LC_ALL=C.UTF-8");
    return wynik;
}

std::optional<std::string> KatalogSerweraDebiana() { return KatalogDebiana(); }

std::optional<std::string> ZnajdzKatalogSerwera() {
    if (const auto zUstawien = KatalogZUstawien())
        return MaKonfiguracje(*zUstawien) ? zUstawien : std::nullopt;
    return KatalogDebiana();
}

bool KatalogSerwera(std::string& katalog) {
    const auto znaleziony = ZnajdzKatalogSerwera();
    if (!znaleziony) {
        KomunikatBlad(kBrakSerwera);
        return false;
    }
    katalog = *znaleziony;
    return true;
}

uint16_t PortZKonfiguracji(const std::string& tresc) {
    for (std::string linia : Linie(tresc, TKoniecLinii::LF)) {
        if (const size_t hasz = linia.find('#'); hasz != std::string::npos)
            linia.erase(hasz);
        const size_t rowna = linia.find('=');
        if (rowna == std::string::npos)
            continue;
        std::string klucz = Przytnij(linia.substr(0, rowna), kSpacjeTabulatoryIKonceLinii);
        for (char& c : klucz)
            if (c >= 'A' && c <= 'Z')
                c = static_cast<char>(c - 'A' + 'a');
        if (klucz != "remoteserviceport")
            continue;
        // The server takes the first setting of a key and ignores the rest,
        // so a port set again further down (or in a later include) is not used.
        const std::string wartosc = Przytnij(linia.substr(rowna + 1), kSpacjeTabulatoryIKonceLinii);
        if (wartosc.empty() || wartosc.size() > 5 || wartosc.find_first_not_of("0123456789") != std::string::npos)
            return kDomyslnyPortSerwera;
        const unsigned long liczba = std::stoul(wartosc);
        return liczba >= 1 && liczba <= 65535 ? static_cast<uint16_t>(liczba) : kDomyslnyPortSerwera;
    }
    return kDomyslnyPortSerwera;
}

std::string KonfiguracjaZDolaczonymi(const std::string& tresc, const std::string& katalog) {
    std::string wynik;
    for (const std::string& linia : Linie(tresc, TKoniecLinii::LF)) {
        std::string bezKomentarza = linia.substr(0, linia.find('#'));
        bezKomentarza = Przytnij(bezKomentarza, kSpacjeTabulatoryIKonceLinii);
        const std::string slowo = "include";
        const bool dolaczenie = bezKomentarza.size() > slowo.size() &&
                                (bezKomentarza[slowo.size()] == ' ' || bezKomentarza[slowo.size()] == '\t') &&
                                bezKomentarza.compare(0, slowo.size(), slowo) == 0;
        if (!dolaczenie) {
            wynik += linia + "\n";
            continue;
        }
        const std::string nazwa = Przytnij(bezKomentarza.substr(slowo.size()), kSpacjeTabulatoryIKonceLinii);
        if (nazwa.empty())
            continue;
        // Included files include nothing further here: the port is one level down.
        wynik += CzytajKonfiguracje(nazwa.front() == '/' ? nazwa : PolaczSciezke(katalog, nazwa)) + "\n";
    }
    return wynik;
}

uint16_t PortSerwera(const std::string& katalog) {
    return PortZKonfiguracji(
        KonfiguracjaZDolaczonymi(CzytajKonfiguracje(PolaczSciezke(katalog, "firebird.conf")), katalog));
}

std::string ProgramSerwera(const std::string& katalog) {
    const std::string wlasny = PolaczSciezke(katalog, "bin/firebird");
    if (JestProgramem(wlasny))
        return wlasny;
    if (const auto wersja = WersjaKataloguDebiana(katalog)) {
        const std::string debiana = kKatalogProgramowDebiana + *wersja + "/bin/firebird";
        if (JestProgramem(debiana))
            return debiana;
    }
    return kProgramDebiana;
}

bool PrzyjmujePolaczenia(uint16_t port, int limitMs) {
    TDeskryptor gniazdo(socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0));
    if (gniazdo.Fd() < 0)
        return false;
    sockaddr_in adres{};
    adres.sin_family = AF_INET;
    adres.sin_port = htons(port);
    adres.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (connect(gniazdo.Fd(), reinterpret_cast<const sockaddr*>(&adres), sizeof adres) == 0)
        return true;
    if (errno != EINPROGRESS)
        return false;
    pollfd czekaj{gniazdo.Fd(), POLLOUT, 0};
    int n;
    do {
        n = poll(&czekaj, 1, limitMs);
    } while (n < 0 && errno == EINTR);
    if (n <= 0)
        return false;
    int blad = 0;
    socklen_t dlugosc = sizeof blad;
    return getsockopt(gniazdo.Fd(), SOL_SOCKET, SO_ERROR, &blad, &dlugosc) == 0 && blad == 0;
}

bool SerwerUruchomiony() {
    const auto katalog = ZnajdzKatalogSerwera();
    return PrzyjmujePolaczenia(katalog ? PortSerwera(*katalog) : kDomyslnyPortSerwera);
}

bool UruchomSerwer() {
    TKlepsydra klepsydra;
    std::string katalog;
    if (!KatalogSerwera(katalog))
        return false;
    bool uruchomiony = false;
    std::string powod = "uruchomić serwer może tylko administrator (root)";
    if (SystemdDziala() && !KatalogZUstawien())
        uruchomiony = UruchomPrzezSystemd(katalog, powod);
    else if (geteuid() == 0)
        uruchomiony = UruchomJakoFirebird(katalog, ProgramSerwera(katalog), powod);
    if (!uruchomiony)
        KomunikatBlad(std::string(kBladStartu) + "^" + powod + ".");
    return uruchomiony;
}

bool MozeUruchomicSerwer(uid_t uzytkownik) { return uzytkownik == 0; }

std::string PolecenieUruchomieniaSerwera(const std::string& katalog, bool systemd, bool katalogZUstawien) {
    if (systemd && !katalogZUstawien)
        if (const auto wersja = WersjaKataloguDebiana(katalog))
            return "sudo systemctl start " + JednostkaSystemd(*wersja);
    // What UruchomJakoFirebird does, as one line of the shell.
    return std::string("sudo -u ") + kUzytkownikSerwera + " env FIREBIRD=" + katalog +
           " LANG=C.UTF-8 LC_ALL=C.UTF-8 setsid -f " + ProgramSerwera(katalog);
}

std::string PolecenieUruchomieniaSerwera() {
    const auto katalog = ZnajdzKatalogSerwera();
    return katalog ? PolecenieUruchomieniaSerwera(*katalog, SystemdDziala(), KatalogZUstawien().has_value()) : "";
}

}  // namespace ramvel
