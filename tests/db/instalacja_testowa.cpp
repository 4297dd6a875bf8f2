#include "instalacja_testowa.h"

#include <arpa/inet.h>
#include <glob.h>
#include <netinet/in.h>
#include <pwd.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>

#include "db/serwer_lokalny.h"
#include "wspolne/testy.h"

namespace fs = std::filesystem;

namespace ramvel::testy {
namespace {


// Only root can hand a file over; for anyone else it is opened to all, which
// is enough for the tests that never start this installation's server.
void DajFirebirdowi(const std::string& sciezka) {
    if (geteuid() != 0) {
        fs::permissions(sciezka, fs::is_directory(sciezka) ? fs::perms(0777) : fs::perms(0666),
                        fs::perm_options::add);
        return;
    }
    const passwd* firebird = getpwnam("firebird");
    if (!firebird || chown(sciezka.c_str(), firebird->pw_uid, firebird->pw_gid) != 0)
        throw std::runtime_error("nie można oddać " + sciezka + " użytkownikowi firebird");
}

std::string CzytajCaly(const std::string& sciezka) {
    std::ifstream plik(sciezka, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(plik)), std::istreambuf_iterator<char>());
}

bool ProcesZyje(pid_t pid) {
    // A stopped process nobody reaps stays as a zombie; its state letter tells.
    const std::string stan = CzytajCaly("/proc/" + std::to_string(pid) + "/stat");
    const size_t nawias = stan.rfind(')');
    return nawias != std::string::npos && nawias + 2 < stan.size() && stan[nawias + 2] != 'Z' &&
           stan[nawias + 2] != 'X';
}

}  // namespace

std::string KatalogFirebirdaDebiana() {
    // The version scripts/testy.sh started, when it names one: its password
    // (RAMVEL_HASLO_BAZY) is the one the copied user database knows.
    if (const char* wersja = std::getenv("FIREBIRD_VERSION"); wersja && *wersja) {
        glob_t znalezione{};
        std::string wynik;
        const std::string wzor = std::string("/usr/lib/*/firebird/") + wersja + "/firebird.conf";
        if (glob(wzor.c_str(), 0, nullptr, &znalezione) == 0 && znalezione.gl_pathc > 0)
            wynik = fs::path(znalezione.gl_pathv[0]).parent_path().string();
        globfree(&znalezione);
        if (!wynik.empty())
            return wynik;
    }
    const auto katalog = KatalogSerweraDebiana();
    if (!katalog)
        throw std::runtime_error("brak serwera Firebird z Debiana");
    return *katalog;
}

std::string BazaUzytkownikowDebiana() {
    const std::string wersja = fs::path(KatalogFirebirdaDebiana()).filename().string();
    glob_t znalezione{};
    std::string wynik;
    const std::string wzor = "/var/lib/firebird/" + wersja + "/system/security*.fdb";
    if (glob(wzor.c_str(), 0, nullptr, &znalezione) == 0 && znalezione.gl_pathc > 0)
        wynik = znalezione.gl_pathv[0];
    globfree(&znalezione);
    if (wynik.empty())
        throw std::runtime_error("brak bazy użytkowników " + wzor);
    return wynik;
}

uint16_t WolnyPort() {
    const int gniazdo = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in adres{};
    adres.sin_family = AF_INET;
    adres.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t dlugosc = sizeof adres;
    const bool ok = gniazdo >= 0 && bind(gniazdo, reinterpret_cast<sockaddr*>(&adres), sizeof adres) == 0 &&
                    getsockname(gniazdo, reinterpret_cast<sockaddr*>(&adres), &dlugosc) == 0;
    if (gniazdo >= 0)
        close(gniazdo);
    if (!ok)
        throw std::runtime_error("nie ma wolnego portu");
    return ntohs(adres.sin_port);
}

TInstalacjaTestowa::TInstalacjaTestowa() {
    std::string wzor = "/tmp/ramvel-fb-XXXXXX";
    if (!mkdtemp(wzor.data()))
        throw std::runtime_error("mkdtemp");
    FKatalog = wzor;
    fs::permissions(FKatalog, fs::perms(0755));
    FPort = WolnyPort();
    const std::string debian = KatalogFirebirdaDebiana();
    for (const char* nazwa : {"lib", "UDF", "firebird.msg", "plugins.conf", "fbtrace.conf"})
        if (fs::exists(debian + "/" + nazwa))
            fs::create_symlink(debian + "/" + nazwa, FKatalog + "/" + nazwa);
    // The plugins are copies too: the 4.0 client library, which is the 3.0
    // server's on Debian 13, refuses a plugin whose real path is not the one
    // it asked for ("Actual module name does not match requested").
    fs::create_directory(FKatalog + "/plugins");
    for (const auto& wtyczka : fs::directory_iterator(debian + "/plugins"))
        if (wtyczka.is_regular_file())
            fs::copy_file(wtyczka.path(), FKatalog + "/plugins/" + wtyczka.path().filename().string());
    // The character sets are not found through a linked intl directory: a copy.
    fs::create_directory(FKatalog + "/intl");
    for (const char* nazwa : {"libfbintl.so", "fbintl.conf"})
        fs::copy_file(debian + "/intl/" + nazwa, FKatalog + "/intl/" + nazwa);
    // The server program itself: Debian's launcher scripts would give it
    // Debian's root instead of this one.
    fs::create_directory(FKatalog + "/bin");
    fs::create_symlink(ProgramSerwera(debian), FKatalog + "/bin/firebird");
    const std::string bazaUzytkownikow = BazaUzytkownikowDebiana();
    const std::string kopiaBazy = FKatalog + "/" + fs::path(bazaUzytkownikow).filename().string();
    // This installation's settings first, as the server takes the first
    // setting of a key; then Debian's (Debian 13's 3.0 names its engine there:
    // the client library's defaults are 4.0's), whose own port and user
    // database would otherwise be the ones used.
    ZapiszPlik(FKatalog + "/firebird.conf",
               "# Test installation\nRemoteServicePort = " + std::to_string(FPort) +
                   "\nRemoteBindAddress = 127.0.0.1\nSecurityDatabase = " + kopiaBazy + "\n\n" +
                   KonfiguracjaZDolaczonymi(CzytajCaly(debian + "/firebird.conf"), debian));
    ZapiszPlik(FKatalog + "/databases.conf", "security.db = " + kopiaBazy + "\n");
    fs::copy_file(bazaUzytkownikow, kopiaBazy);
    fs::permissions(kopiaBazy, fs::perms(0660));
    DajFirebirdowi(kopiaBazy);
    fs::create_directory(FKatalog + "/lock");
    fs::permissions(FKatalog + "/lock", fs::perms(0770));
    DajFirebirdowi(FKatalog + "/lock");
}

TInstalacjaTestowa::~TInstalacjaTestowa() {
    try {
        ZatrzymajSerwer();
    } catch (...) {
    }
    std::error_code blad;
    fs::remove_all(FKatalog, blad);
}

void TInstalacjaTestowa::WpiszDoUstawien(const std::string& katalogProgramu) const {
    ZapiszPlik(katalogProgramu + "/ramvel.ini", std::string("[") + kSekcjaSerwera + "]\r\n" +
                                                    kKluczKataloguSerwera + "=" + FKatalog + "\r\n");
}

std::optional<pid_t> TInstalacjaTestowa::PidSerwera() const {
    const std::string szukane = std::string("FIREBIRD=") + FKatalog;
    std::error_code blad;
    for (const auto& wpis : fs::directory_iterator("/proc", blad)) {
        const std::string nazwa = wpis.path().filename().string();
        if (nazwa.find_first_not_of("0123456789") != std::string::npos)
            continue;
        const std::string srodowisko = CzytajCaly(wpis.path().string() + "/environ");
        size_t poczatek = 0;
        while (poczatek < srodowisko.size()) {
            size_t koniec = srodowisko.find('\0', poczatek);
            if (koniec == std::string::npos)
                koniec = srodowisko.size();
            if (srodowisko.compare(poczatek, koniec - poczatek, szukane) == 0) {
                const pid_t pid = static_cast<pid_t>(std::stol(nazwa));
                if (ProcesZyje(pid))
                    return pid;
            }
            poczatek = koniec + 1;
        }
    }
    return std::nullopt;
}

void TInstalacjaTestowa::ZatrzymajSerwer() const {
    const auto pid = PidSerwera();
    if (!pid)
        return;
    kill(*pid, SIGTERM);
    if (!CzekajNa([&] { return !ProcesZyje(*pid); }, 10000)) {
        kill(*pid, SIGKILL);
        CzekajNa([&] { return !ProcesZyje(*pid); }, 5000);
    }
    CzekajNa([&] { return !PrzyjmujePolaczenia(FPort, 200); }, 5000);
}

namespace {
TInstalacjaTestowa* GBiezaca = nullptr;
}  // namespace

void TSrodowiskoInstalacji::SetUp() {
    if (geteuid() != 0)
        return;
    FInstalacja = std::make_unique<TInstalacjaTestowa>();
    GBiezaca = FInstalacja.get();
    setenv("FIREBIRD", FInstalacja->Katalog().c_str(), 1);
    setenv("FIREBIRD_LOCK", (FInstalacja->Katalog() + "/lock").c_str(), 1);
}

void TSrodowiskoInstalacji::TearDown() {
    GBiezaca = nullptr;
    FInstalacja.reset();
}

TInstalacjaTestowa* TSrodowiskoInstalacji::Biezaca() { return GBiezaca; }

}  // namespace ramvel::testy
