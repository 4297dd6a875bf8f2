/*
 * Helpers that let the database tests talk to the Firebird server through its client API directly,
 * not through the connection layer being tested. PowodBrakuSerwera checks that port 3050 answers
 * and that a password is known. When the password is in the password file rather than the
 * environment, it copies it into RAMVEL_HASLO_BAZY, which Haslo and so every parameter block later
 * read. TBazaTestowa and WykonajNaBazie attach with a block built by BlokPolaczenia and run
 * statements through Wykonaj, one transaction each; every client-API failure becomes a
 * std::runtime_error built by Zglos. WierszeZapytania alone goes through the layer, for reading
 * results back.
 */
#include "serwer_testowy.h"

#include <arpa/inet.h>
#include <glob.h>
#include <ibase.h>
#include <netinet/in.h>
#include <pwd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <stdexcept>
#include <utility>

#include "db/kv_database.h"
#include "db/kv_query.h"
#include "db/kv_transaction.h"
#include "db/uzytkownik_bazy.h"

namespace ramvel::testy {
namespace {

bool PortPrzyjmuje(uint16_t port) {
    const int gniazdo = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (gniazdo < 0)
        return false;
    sockaddr_in adres{};
    adres.sin_family = AF_INET;
    adres.sin_port = htons(port);
    adres.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    const bool polaczono = connect(gniazdo, reinterpret_cast<sockaddr*>(&adres), sizeof adres) == 0;
    close(gniazdo);
    return polaczono;
}

// An empty value counts as missing, the same as an unset one.
std::string Haslo() {
    const char* zmienna = std::getenv(kZmiennaHaslaBazy);
    if (!zmienna || !*zmienna)
        throw std::runtime_error("brak hasła: ustaw RAMVEL_HASLO_BAZY albo uruchom bash scripts/firebird.sh");
    return zmienna;
}

// Each item is a tag byte, one length byte and the value, so a value must stay under 256 bytes to
// fit its length.
void DopiszTekst(std::string& blok, char pozycja, const std::string& wartosc) {
    blok += pozycja;
    blok += static_cast<char>(wartosc.size());
    blok += wartosc;
}

// Built in the same order each time: the version byte first, then text items, then the dialect as
// a four-byte item copied from an int32_t in host byte order. Haslo is called here, so building a
// block throws when no password is known.
std::string BlokPolaczenia(int dialekt) {
    std::string blok(1, static_cast<char>(isc_dpb_version1));
    DopiszTekst(blok, isc_dpb_user_name, kUzytkownikBazy);
    DopiszTekst(blok, isc_dpb_password, Haslo());
    DopiszTekst(blok, isc_dpb_lc_ctype, "WIN1250");
    DopiszTekst(blok, isc_dpb_set_db_charset, "WIN1250");
    DopiszTekst(blok, isc_dpb_config, kKonfiguracjaKlienta);
    blok += static_cast<char>(isc_dpb_sql_dialect);
    blok += static_cast<char>(4);
    const int32_t d = dialekt;
    blok.append(reinterpret_cast<const char*>(&d), 4);
    return blok;
}

// fb_interpret advances wektor one message per call and returns a positive length while messages
// remain; the messages are joined after "co:" with spaces.
[[noreturn]] void Zglos(const std::string& co, const ISC_STATUS* status) {
    std::string tekst = co + ":";
    char bufor[1024];
    const ISC_STATUS* wektor = status;
    while (fb_interpret(bufor, sizeof bufor, &wektor) > 0)
        tekst += std::string(" ") + bufor;
    throw std::runtime_error(tekst);
}

// Each statement commits on its own, so when one fails the earlier ones stay committed and only
// the failing one's transaction is rolled back. The rollback gets its own status array so that the
// original error is the one reported.
void Wykonaj(isc_db_handle* baza, const std::vector<std::string>& polecenia, int dialekt) {
    ISC_STATUS_ARRAY status{};
    for (const auto& polecenie : polecenia) {
        isc_tr_handle transakcja = 0;
        if (isc_start_transaction(status, &transakcja, 1, baza, 0, nullptr))
            Zglos("start transakcji", status);
        if (isc_dsql_execute_immediate(status, baza, &transakcja, 0, polecenie.c_str(),
                                       static_cast<unsigned short>(dialekt), nullptr)) {
            ISC_STATUS_ARRAY s{};
            isc_rollback_transaction(s, &transakcja);
            Zglos(polecenie, status);
        }
        if (isc_commit_transaction(status, &transakcja))
            Zglos("commit", status);
    }
}

}  // namespace

// Example: with files under 3.0 and 4.0 and no FIREBIRD_VERSION, the pair (4,0) beats (3,0) and
// the 4.0 path wins. Starting from (-1,-1) lets any parsed version win; directories not shaped
// like major.minor are skipped; on a tie the first match is kept because the comparison is strict.
std::string PlikHaslaSerwera() {
    // The version scripts/testy.sh started, when it names one.
    if (const char* wersja = std::getenv("FIREBIRD_VERSION"); wersja && *wersja) {
        const std::string plik = std::string("/etc/firebird/") + wersja + "/SYSKVR.password";
        if (access(plik.c_str(), F_OK) == 0)
            return plik;
    }
    glob_t znalezione{};
    std::string wynik;
    std::pair<int, int> najnowsza{-1, -1};
    if (glob("/etc/firebird/*/SYSKVR.password", 0, nullptr, &znalezione) == 0)
        for (size_t i = 0; i < znalezione.gl_pathc; ++i) {
            const std::string plik = znalezione.gl_pathv[i];
            int glowna = 0, poboczna = 0;
            if (std::sscanf(plik.c_str(), "/etc/firebird/%d.%d/", &glowna, &poboczna) == 2 &&
                std::make_pair(glowna, poboczna) > najnowsza) {
                najnowsza = {glowna, poboczna};
                wynik = plik;
            }
        }
    globfree(&znalezione);
    return wynik;
}

// Checked in order: the port, then the environment, then the file. An empty result means ready;
// any other result is the reason shown by RAMVEL_WYMAGAJ_SERWERA.
std::string PowodBrakuSerwera() {
    if (!PortPrzyjmuje(3050))
        return "nic nie przyjmuje połączeń na 127.0.0.1:3050";
    const char* zmienna = std::getenv(kZmiennaHaslaBazy);
    if (zmienna && *zmienna)
        return {};
    const std::string sciezka = PlikHaslaSerwera();
    if (sciezka.empty())
        return "brak /etc/firebird/<wersja>/SYSKVR.password (bash scripts/firebird.sh)";
    std::ifstream plik(sciezka);
    std::string haslo;
    if (!plik || !std::getline(plik, haslo) || haslo.empty())
        return "nie można odczytać " + sciezka;
    // From here on Haslo and the tests that read RAMVEL_HASLO_BAZY see the file's first line.
    setenv(kZmiennaHaslaBazy, haslo.c_str(), 1);
    return {};
}

// Stores whether the variable existed and its old text, so that the destructor can restore it or
// remove it.
TZmiennaSrodowiska::TZmiennaSrodowiska(const char* nazwa, const char* wartosc) : FNazwa(nazwa) {
    const char* stara = std::getenv(nazwa);
    FByla = stara != nullptr;
    if (stara)
        FWartosc = stara;
    if (wartosc)
        setenv(nazwa, wartosc, 1);
    else
        unsetenv(nazwa);
}

TZmiennaSrodowiska::~TZmiennaSrodowiska() {
    if (FByla)
        setenv(FNazwa.c_str(), FWartosc.c_str(), 1);
    else
        unsetenv(FNazwa.c_str());
}

// As root the directory is handed to the firebird user; otherwise it is opened to everyone with
// 0777, so that the server's user can create files. Either failure throws.
TKatalogSerwera::TKatalogSerwera() {
    const passwd* firebird = getpwnam("firebird");
    if (geteuid() == 0 && firebird) {
        if (chown(Sciezka().c_str(), firebird->pw_uid, firebird->pw_gid) != 0)
            throw std::runtime_error("chown " + Sciezka());
    } else if (chmod(Sciezka().c_str(), 0777) != 0) {
        throw std::runtime_error("chmod " + Sciezka());
    }
}

TBazaTestowa::TBazaTestowa(const std::string& sciezka, int dialekt, const std::vector<std::string>& ddl)
    : FSciezka(sciezka) {
    const std::string blok = BlokPolaczenia(dialekt);
    ISC_STATUS_ARRAY status{};
    isc_db_handle baza = 0;
    // A plain path with the client configuration the program uses: the server
    // creates the file, so it belongs to the server's user. The client's
    // character set for names is fixed by its first attach in the process,
    // so the helpers make theirs the way the program does.
    const TNazwyPlikowUtf8 nazwyUtf8;
    if (isc_create_database(status, 0, sciezka.c_str(), &baza, static_cast<short>(blok.size()), blok.data(), 0))
        Zglos("utworzenie bazy " + sciezka, status);
    try {
        // If a DDL statement fails, the half-made database is dropped before the error is
        // rethrown, so the file does not stay behind.
        Wykonaj(&baza, ddl, dialekt);
    } catch (...) {
        isc_drop_database(status, &baza);
        throw;
    }
    isc_detach_database(status, &baza);
}

// Any exception is swallowed because a destructor must not throw; Haslo alone can throw here. If
// the attach fails, nothing is dropped.
TBazaTestowa::~TBazaTestowa() {
    try {
        const std::string blok = BlokPolaczenia(3);
        ISC_STATUS_ARRAY status{};
        isc_db_handle baza = 0;
        const TNazwyPlikowUtf8 nazwyUtf8;
        if (!isc_attach_database(status, 0, FSciezka.c_str(), &baza, static_cast<short>(blok.size()), blok.data()))
            isc_drop_database(status, &baza);
    } catch (...) {
    }
}

void WykonajNaBazie(const std::string& sciezka, const std::vector<std::string>& polecenia) {
    const std::string blok = BlokPolaczenia(3);
    ISC_STATUS_ARRAY status{};
    isc_db_handle baza = 0;
    const TNazwyPlikowUtf8 nazwyUtf8;
    if (isc_attach_database(status, 0, sciezka.c_str(), &baza, static_cast<short>(blok.size()), blok.data()))
        Zglos("połączenie z " + sciezka, status);
    try {
        Wykonaj(&baza, polecenia, 3);
    } catch (...) {
        // Detaches on failure too, so a failing statement does not leave the attachment open.
        isc_detach_database(status, &baza);
        throw;
    }
    isc_detach_database(status, &baza);
}

// Columns 7 and O'Brien give the row "7|O'Brien". The loop tests Eof before the first Nastepny, so
// it relies on Otworz already standing on the first row.
std::vector<std::string> WierszeZapytania(TkvDatabase& baza, const std::string& zapytanie) {
    TkvTransaction transakcja(&baza);
    TkvQuery q(&baza, &transakcja);
    q.SelectSQL = {zapytanie};
    q.Otworz();
    std::vector<std::string> wynik;
    for (; !q.Eof(); q.Nastepny()) {
        std::string wiersz;
        for (size_t i = 0; i < q.LiczbaPol(); ++i)
            wiersz.append(i ? "|" : "").append(q.Pole(i).JakoTekst());
        wynik.push_back(wiersz);
    }
    q.Zamknij();
    transakcja.Zatwierdz();
    return wynik;
}

}  // namespace ramvel::testy
