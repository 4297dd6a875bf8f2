// The restore service against the machine's server, with backups that gbak
// made of databases created here.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <ibase.h>

#include <clocale>
#include <filesystem>
#include <regex>

#include "db/blad_firebird.h"
#include "db/format_kopii.h"
#include "db/kv_config_db.h"
#include "db/kv_database.h"
#include "db/kv_query.h"
#include "db/kv_restore.h"
#include "db/kv_serwer_info.h"
#include "db/kv_transaction.h"
#include "db/po_odtworzeniu.h"
#include "db/sprawdzenie_bazy.h"
#include "db/test_polaczenia.h"
#include "files/sciezki.h"
#include "instalacja_testowa.h"
#include "narzedzia_firebirda.h"
#include "platform/bledy.h"
#include "serwer_testowy.h"
#include "ui/skrypt/skrypt.h"

namespace ramvel {
namespace {

using testing::HasSubstr;
using testing::IsEmpty;
using testy::TBazaTestowa;
using testy::TKatalogSerwera;

const std::vector<std::string> kTabeleFirmy = {
    "create table PLATFORMA (SERVERVERSION varchar(100), SERVERIMPLEMENTATION varchar(100))",
    "insert into PLATFORMA values ('stara wersja', 'stara implementacja')",
    "create table BLOKADA (ID integer, OPIS varchar(40))",
    "insert into BLOKADA values (1, 'blokada')",
    "insert into BLOKADA values (2, 'blokada')",
};

class Odtwarzanie : public testing::Test {
protected:
    void SetUp() override {
        // Another test may have just restarted the server.
        testy::CzekajNaSerwer();
        RAMVEL_WYMAGAJ_SERWERA();
        FProgram = std::make_unique<testy::TProgramTestowy>(FKatalog.Sciezka());
    }
    void TearDown() override { EXPECT_THAT(FSkrypt.Bledy(), IsEmpty()); }

    // A company database FIRMA.gdb with `ddl`, backed up by gbak to FIRMA.gbk,
    // and the database itself dropped so only the backup is left.
    void KopiaFirmy(const std::vector<std::string>& ddl, const std::string& nazwa = "FIRMA") {
        testy::Ponawiaj([&] {
            TBazaTestowa zrodlo(FKatalog / (nazwa + ".zrodlo.gdb"), 3, ddl);
            testy::ZrobKopieGbak(zrodlo.Sciezka(), FKatalog / (nazwa + ".gbk"));
        });
    }

    std::vector<std::string> Odtworz(const std::string& nazwa = "FIRMA") {
        std::vector<std::string> linie;
        OdtworzKopieBazy(FKatalog.Sciezka(), nazwa + ".gbk", nazwa + ".gdb",
                         [&](TkvRestore&, const std::string& linia) { linie.push_back(linia); });
        return linie;
    }

    // `baza` attached to the file `plik` of the test directory.
    void Polacz(TkvDatabase& baza, const std::string& plik) {
        baza.KatalogBazy = FKatalog.Sciezka();
        baza.PlikBazy = plik;
        baza.UstawPolaczenie();
        baza.Connected(true);
    }

    // The rows of a one-column-pair query, as text.
    std::vector<std::string> Wiersze(const std::string& plik, const std::string& zapytanie) {
        TkvDatabase baza;
        Polacz(baza, plik);
        return testy::WierszeZapytania(baza, zapytanie);
    }

    TKatalogSerwera FKatalog;
    std::unique_ptr<testy::TProgramTestowy> FProgram;
    TSkrypt FSkrypt;
};

TEST_F(Odtwarzanie, OdtworzonaBazaMaWersjeSerweraWPlatformie) {
    KopiaFirmy(kTabeleFirmy);
    // Every line the server wrote, once, in its order: the same restore run by
    // fbsvcmgr just before writes the same lines.
    const auto wzorzec = testy::LinieOdtwarzaniaFbsvcmgr(FKatalog / "FIRMA.gbk", FKatalog / "FIRMA.gdb");
    const auto linie = Odtworz();
    EXPECT_EQ(linie, wzorzec);
    ASSERT_GE(linie.size(), 2u);
    EXPECT_THAT(linie.front(), HasSubstr("opened file " + FKatalog / "FIRMA.gbk"));

    const std::string wersja = testy::WersjaSerweraFbsvcmgr();
    ASSERT_THAT(wersja, testing::ContainsRegex("^LI-V[0-9.]+ Firebird [0-9]+\\.[0-9]+$"));
    std::string w, implementacja;
    PobierzWersjeSerwera(w, implementacja);
    EXPECT_EQ(w, wersja);
    EXPECT_THAT(implementacja, HasSubstr("Firebird/Linux"));
    EXPECT_EQ(Wiersze("FIRMA.gdb", "select SERVERVERSION, SERVERIMPLEMENTATION from PLATFORMA"),
              std::vector<std::string>{wersja + "|" + implementacja});
    // The rest of the data as it was; BLOKADA is kept unless asked.
    EXPECT_EQ(Wiersze("FIRMA.gdb", "select count(*) from BLOKADA"), std::vector<std::string>{"2"});
}

// Company keys become file names, and Linux file names are UTF-8 bytes: a
// key with Polish letters in a directory named with them restores, attaches,
// validates and passes the connection test whatever the process locale. The
// window runs under the user's locale (Qt adopts it), the terminal front end
// under "C"; the client library converts names from that locale unless told
// they are UTF-8 already, and in "C" it cannot convert "Ł" at all.
TEST_F(Odtwarzanie, PolskieLiteryWNazwachPlikowIKatalogow) {
    const std::string jezyk = std::setlocale(LC_ALL, nullptr);
    std::setlocale(LC_ALL, "");  // as the window does; the test is run under "C" and a UTF-8 locale
    struct TPrzywroc {
        std::string Jezyk;
        ~TPrzywroc() { std::setlocale(LC_ALL, Jezyk.c_str()); }
    } przywroc{jezyk};

    KopiaFirmy(kTabeleFirmy);
    const std::string katalog = FKatalog / "Księgowość Łódź";
    std::filesystem::create_directory(katalog);
    std::filesystem::permissions(katalog, std::filesystem::perms::all);
    std::filesystem::rename(FKatalog / "FIRMA.gbk", katalog + "/ŁÓDŹ.gbk");

    std::vector<std::string> linie;
    OdtworzKopieBazy(katalog, "ŁÓDŹ.gbk", "ŻÓŁW.gdb",
                     [&](TkvRestore&, const std::string& linia) { linie.push_back(linia); });
    ASSERT_FALSE(linie.empty());
    EXPECT_THAT(linie.front(), HasSubstr("opened file " + katalog + "/ŁÓDŹ.gbk"));
    ASSERT_TRUE(PlikIstnieje(katalog + "/ŻÓŁW.gdb"));

    // The follow-up attach of the restored database, the way registration attaches.
    TkvDatabase baza;
    baza.KatalogBazy = katalog;
    baza.PlikBazy = "ŻÓŁW.gdb";
    baza.UstawPolaczenie();
    baza.Connected(true);
    EXPECT_EQ(testy::WierszeZapytania(baza, "select count(*) from BLOKADA"), std::vector<std::string>{"2"});
    AktualizujPlatforme(baza);
    baza.Connected(false);

    // The check's validation (a service request naming the database) and its table reading.
    EXPECT_THAT(WalidujBaze(katalog + "/ŻÓŁW.gdb"), IsEmpty());
    const auto tabele = TabeleBazy(katalog + "/ŻÓŁW.gdb");
    ASSERT_EQ(tabele.size(), 2u);
    EXPECT_EQ(tabele[0].Nazwa + "|" + std::to_string(tabele[0].Wiersze), "BLOKADA|2");

    // The write-mode change of the restore's follow-up goes through the service too.
    TkvConfigDb konfiguracja;
    konfiguracja.KatalogBazy = katalog;
    konfiguracja.PlikBazy = "ŻÓŁW.gdb";
    konfiguracja.UstawTrybZapisu(true);

    TTestDatabaseConnect test;
    test.KatalogBazy = katalog;
    test.PlikBazy = "ŻÓŁW.gdb";
    EXPECT_TRUE(test.Testuj(false)) << test.OstatniBlad;
}

TEST_F(Odtwarzanie, BezTabeliPlatformaBazaZostajeJakBya) {
    KopiaFirmy({"create table BLOKADA (ID integer, OPIS varchar(40))", "insert into BLOKADA values (7, 'x')"});
    Odtworz();
    EXPECT_EQ(Wiersze("FIRMA.gdb", "select count(*) from rdb$relations where rdb$system_flag = 0"),
              std::vector<std::string>{"1"});
    EXPECT_EQ(Wiersze("FIRMA.gdb", "select ID, OPIS from BLOKADA"), std::vector<std::string>{"7|x"});
}

TEST_F(Odtwarzanie, UsunBlokadyIForcedWrites) {
    KopiaFirmy(kTabeleFirmy);
    TkvRestore r;
    r.NazwaKopii = r.NazwaBazy = "FIRMA";
    r.KatalogKopii = FKatalog.Sciezka();  // KatalogBazy '' means DATABASE_DIR
    r.IloscPlikowKopii = 1;
    r.UsunBlokady = r.UstawForcedWrites = true;
    r.Wykonaj();
    EXPECT_EQ(r.KatalogBazy, FKatalog.Sciezka());
    EXPECT_EQ(Wiersze("FIRMA.gdb", "select count(*) from BLOKADA"), std::vector<std::string>{"0"});
    EXPECT_EQ(Wiersze("FIRMA.gdb", "select mon$forced_writes from mon$database"), std::vector<std::string>{"1"});

    TkvConfigDb konfiguracja;
    konfiguracja.PlikBazy = "FIRMA";
    konfiguracja.UstawTrybZapisu(false);
    EXPECT_EQ(Wiersze("FIRMA.gdb", "select mon$forced_writes from mon$database"), std::vector<std::string>{"0"});
}

// The page buffers in a database header, as the server's statistics print them.
uint32_t BuforyWNaglowku(const std::string& baza) {
    const auto wynik = testy::UruchomNarzedzie(
        {"fbsvcmgr", "localhost:service_mgr", "action_db_stats", "dbname", baza, "sts_hdr_pages"});
    std::smatch dopasowanie;
    if (wynik.Kod != 0 || !std::regex_search(wynik.Wyjscie, dopasowanie, std::regex("Page buffers\\s+(\\d+)")))
        throw std::runtime_error("fbsvcmgr: " + wynik.Wyjscie);
    return static_cast<uint32_t>(std::stoul(dopasowanie[1]));
}

// The restore sequence's restore leaves the page buffers in the header as
// the backup's database had them, the server's default (0) or one of its own:
// nothing of the restore itself may outlive it there.
TEST_F(Odtwarzanie, BuforyStronPoOdtworzeniuJakWKopii) {
    for (const uint32_t bufory : {0u, 3000u}) {
        SCOPED_TRACE(bufory);
        testy::Ponawiaj([&] {
            TBazaTestowa zrodlo(FKatalog / "FIRMA.zrodlo.gdb", 3, kTabeleFirmy);
            const auto ustawienie = testy::UruchomNarzedzie({"fbsvcmgr", "localhost:service_mgr", "action_properties",
                                                             "dbname", zrodlo.Sciezka(), "prp_page_buffers",
                                                             std::to_string(bufory)});
            if (ustawienie.Kod != 0)
                throw std::runtime_error("fbsvcmgr: " + ustawienie.Wyjscie);
            testy::ZrobKopieGbak(zrodlo.Sciezka(), FKatalog / "FIRMA.gbk");
        });
        OdtworzKopieBazy(FKatalog.Sciezka(), "FIRMA.gbk", "FIRMA.gdb", nullptr);
        EXPECT_EQ(BuforyWNaglowku(FKatalog / "FIRMA.gdb"), bufory);
        EXPECT_EQ(Wiersze("FIRMA.gdb", "select count(*) from BLOKADA"), std::vector<std::string>{"2"});
    }
}

TEST_F(Odtwarzanie, ZmianaTrybuZapisuBrakujacegoPlikuToBlad) {
    KopiaFirmy(kTabeleFirmy);
    Odtworz();
    TkvDatabase baza;
    Polacz(baza, "FIRMA.gdb");
    baza.PlikBazy = "INNA.gdb";  // the write-mode change then misses its file
    EXPECT_THROW(UstawForcedWrites(baza, true), EBladFirebird);
}

TEST_F(Odtwarzanie, OdrzuconyLoginSerwisuDajeWersjeZBazy) {
    KopiaFirmy(kTabeleFirmy);
    Odtworz();
    TkvDatabase baza;
    Polacz(baza, "FIRMA.gdb");
    {
        // The password is read at each attach: from here on the service manager
        // rejects the login. A local attach through an engine in our own
        // process would take any password, so this also shows it goes to the server.
        testy::TZmiennaSrodowiska zle("RAMVEL_HASLO_BAZY", "0123456789");
        std::string wersja = "x", implementacja = "y";
        PobierzWersjeSerwera(wersja, implementacja);
        EXPECT_EQ(wersja, "LI ...");
        EXPECT_EQ(implementacja, "LI ...");
        AktualizujPlatforme(baza);
    }
    baza.Connected(false);
    const auto wiersze = Wiersze("FIRMA.gdb", "select SERVERVERSION, SERVERIMPLEMENTATION from PLATFORMA");
    ASSERT_EQ(wiersze.size(), 1u);
    // The version of the server that restored it (4.0 reports the engine as
    // "LI-V6.3…" here), and no implementation.
    const std::string serwer = testy::NazwaSerwera();
    ASSERT_FALSE(serwer.empty());
    EXPECT_THAT(wiersze[0], testing::AllOf(testing::StartsWith("LI-V"), testing::EndsWith(" " + serwer + "|-")));
}

TEST_F(Odtwarzanie, BrakKopiiToBladSerwera) {
    try {
        Odtworz("BRAK");
        FAIL() << "brak błędu";
    } catch (const EBladFirebird& blad) {
        EXPECT_THAT(blad.what(), HasSubstr(FKatalog / "BRAK.gbk"));
    }
    EXPECT_FALSE(PlikIstnieje(FKatalog / "BRAK.gdb"));
}

// A backup gbak of a newer server wrote (its format number above what this
// server reads; made here from a real backup by raising that number, which
// the server itself then refuses as such) is refused before the restore
// starts, naming both versions and what to install, and the database it
// would have replaced stays as it was.
TEST_F(Odtwarzanie, KopiaNowszegoSerweraNieZmieniaNiczego) {
    KopiaFirmy(kTabeleFirmy);
    Odtworz();
    const std::string przed = testy::CzytajPlik(FKatalog / "FIRMA.gdb");

    std::string wersja, implementacja;
    PobierzWersjeSerwera(wersja, implementacja);
    const auto najnowszy = NajnowszyFormatSerwera(wersja);
    ASSERT_TRUE(najnowszy) << wersja;
    std::string kopia = testy::CzytajPlik(FKatalog / "FIRMA.gbk");
    ASSERT_EQ(FormatKopii(kopia), najnowszy) << "gbak tego serwera pisze kopie w jego najnowszym formacie";
    kopia[3] = static_cast<char>(*najnowszy + 1);
    ASSERT_EQ(FormatKopii(kopia), *najnowszy + 1);
    testy::ZapiszPlik(FKatalog / "FIRMA.gbk", kopia);

    const auto serwer = testy::UruchomNarzedzie({"fbsvcmgr", "localhost:service_mgr", "action_restore", "bkp_file",
                                                 FKatalog / "FIRMA.gbk", "dbname", FKatalog / "INNA.gdb"});
    EXPECT_NE(serwer.Kod, 0);
    EXPECT_THAT(serwer.Wyjscie, HasSubstr("backup version")) << "serwer nie odrzuca tej kopii jako nowszej";

    try {
        Odtworz();
        FAIL() << "brak błędu";
    } catch (const EBladFirebird& blad) {
        FAIL() << "odtwarzanie zaczęło się, serwer zgłosił: " << blad.what();
    } catch (const EBlad& blad) {
        EXPECT_EQ(std::string(blad.what()),
                  KomunikatZaNowejKopii(FKatalog / "FIRMA.gbk", *najnowszy + 1, wersja, *najnowszy));
        EXPECT_THAT(blad.what(), HasSubstr("Nic nie zostało zmienione."));
    }
    EXPECT_EQ(testy::CzytajPlik(FKatalog / "FIRMA.gdb"), przed);
}

TEST_F(Odtwarzanie, KatalogBazyBezPrawaZapisuSerwera) {
    KopiaFirmy(kTabeleFirmy);
    testy::TKatalogTymczasowy tylkoDoOdczytu;  // 0755, ours: the server may not write there
    TkvRestore r;
    r.NazwaKopii = r.NazwaBazy = "FIRMA";
    r.KatalogKopii = FKatalog.Sciezka();
    r.KatalogBazy = tylkoDoOdczytu.Sciezka();
    r.IloscPlikowKopii = 1;
    r.Zastap = r.Szczegolowo = true;
    try {
        r.Wykonaj();
        FAIL() << "brak błędu";
    } catch (const EBladFirebird& blad) {
        EXPECT_THAT(blad.what(), HasSubstr(tylkoDoOdczytu / "FIRMA.gdb"));
    }
    EXPECT_FALSE(PlikIstnieje(tylkoDoOdczytu / "FIRMA.gdb"));
}

TEST_F(Odtwarzanie, SerwerKtoryNieDziala) {
    FProgram->UstawBazaSet("REMOTE=1\r\nSERWER_NAME=127.0.0.1/" + std::to_string(testy::WolnyPort()) +
                           "\r\nDATABASE_DIR=" + FKatalog.Sciezka() + "\r\n");
    KopiaFirmy(kTabeleFirmy);
    try {
        Odtworz();
        FAIL() << "brak błędu";
    } catch (const EBladFirebird& blad) {
        EXPECT_THAT(blad.what(), HasSubstr("Unable to complete network request"));
    }
    EXPECT_FALSE(PlikIstnieje(FKatalog / "FIRMA.gdb"));
}

// Through the service manager a cut backup can end with no error at all: the
// output just stops. Such a restore must fail and leave PLATFORMA alone.
TEST_F(Odtwarzanie, UcietaKopiaToBladZNazwaPliku) {
    std::vector<std::string> ddl = kTabeleFirmy;
    ddl.push_back(
        "execute block as declare i int = 0; begin while (i < 5000) do begin "
        "insert into BLOKADA values (:i, 'wiersz ' || :i); i = i + 1; end end");
    KopiaFirmy(ddl);
    const std::string kopia = testy::CzytajPlik(FKatalog / "FIRMA.gbk");
    testy::ZapiszPlik(FKatalog / "FIRMA.gbk", kopia.substr(0, kopia.size() / 2));
    // A damaged backup restored by an earlier test may have left the server's
    // messages broken: start from a server that has just started.
    testy::RestartujSerwer();

    std::vector<std::string> linie;
    try {
        linie = Odtworz();
        ADD_FAILURE() << "brak błędu";
    } catch (const EBladFirebird& blad) {
        ADD_FAILURE() << "serwer zgłosił błąd, a tego przypadku test nie sprawdza: " << blad.what();
    } catch (const EBlad& blad) {
        EXPECT_EQ(std::string(blad.what()),
                  "Nie udało się odtworzyć bazy danych z pliku kopii \"" + FKatalog / "FIRMA.gbk" +
                      "\": serwer przerwał odtwarzanie przed jego końcem, nie zgłaszając błędu. "
                      "Plik kopii jest prawdopodobnie uszkodzony lub niepełny.");
    }
    // The server's messages can stay broken after this until it restarts.
    testy::RestartujSerwer();
    // What the server left behind was never treated as restored: no follow-up
    // wrote the server's version into its PLATFORMA.
    if (PlikIstnieje(FKatalog / "FIRMA.gdb")) {
        try {
            EXPECT_THAT(Wiersze("FIRMA.gdb", "select SERVERVERSION from PLATFORMA"),
                        testing::Not(testing::Contains(HasSubstr("Firebird"))));
        } catch (const std::exception&) {
            // A file too broken to open is just as much not restored.
        }
    }
}

}  // namespace
}  // namespace ramvel
