// What a verdict tells: a restore that fails after files reached the
// destination names them and their kept versions, in the window and on the
// terminal, and the log says the same; the working files stay after a
// failure; causes found before anything starts are told as what they are.
#include <filesystem>
#include <sstream>

#include "app/forma_glowna.h"
#include "app/konsola/ramvel_konsola.h"
#include "app/obsluga.h"
#include "app/zachowane_bazy.h"
#include "db/kv_database.h"
#include "odtworzenie/przebieg_odtworzenia.h"
#include "platform/srodowisko.h"
#include "ui/konsola/konsola.h"
#include "ui/postep.h"

namespace ramvel::testy {
namespace {

namespace fs = std::filesystem;
using testing::HasSubstr;
using testing::Not;


class Werdykty : public Odtworzenie {
protected:
    // FIRMA.fdb in BAZA, a backup with the company and the system data, and
    // the system database held open by a running program: the company's copy
    // goes through, the system database's is refused.
    void SystemowaTrzymana() {
        Program();
        FFirma = std::make_unique<TBazaTestowa>(Baza("FIRMA.fdb"));
        ZapiszKopie(Program().Arch(1), {},
                    ZipKopii({{"FIRMA.gbk", KopiaBazyFirmy()}, {"systemkv.gbk", KopiaBazySystemowej()}}));
        FTrzymajaca = std::make_unique<TkvDatabase>();
        FTrzymajaca->KatalogBazy = Program().Baza();
        FTrzymajaca->PlikBazy = "systemkv.fdb";
        FTrzymajaca->UstawPolaczenie();
        FTrzymajaca->Connected(true);
    }
    // "Sprawdź kopię" pressed, and the user stops it as the test arranged:
    // one message (scripted), no report, the log says it was not done and
    // blames nothing on the backup.
    void SprawdzeniePrzerwaneBezWerdyktu() {
        ObsluzZdarzenie([&] { FGlowna->btnSprawdzClick(); });
        EXPECT_FALSE(FGlowna->OstatnieSprawdzenieWykonane());
        EXPECT_THAT(FFront.Raporty.Pokazane(), testing::IsEmpty());
        const std::string dziennik = CzytajPlik(Program() / "ramvel.log");
        EXPECT_THAT(dziennik, HasSubstr("wynik=nie wykonano: Sprawdzenie kopii przerwano."));
        EXPECT_THAT(dziennik, Not(HasSubstr("niepoprawna")));
        EXPECT_THAT(dziennik, Not(HasSubstr("uszkodzone")));
    }

    std::unique_ptr<TBazaTestowa> FFirma;
    std::unique_ptr<TkvDatabase> FTrzymajaca;
};

// TAK to the system data, the company's database replaced, the system
// database refused and "Nie" to the retry: the verdict says what was
// replaced; the restored system database stays in Temp/Baza.
TEST_F(Werdykty, PorzuconaKopiaNazywaZastapionePliki) {
    SystemowaTrzymana();
    BezZachowanychWersji();
    ASSERT_NO_FATAL_FAILURE(Start(kKopiaAutomatyczna));
    OczekujPotwierdzenia(FSkrypt, kTytulDanychSystemowych, kPytanieODaneSystemowe, "TAK");
    FSkrypt.Pytanie(Ostrzezenie("FIRMA"), "&Tak")
        .Blad("Błąd kopiowania pliku: systemkv.fdb\r\r" + OpisBleduSystemu(ETXTBSY))
        .Pytanie(kPytanieOPonowienie, "&Nie")
        .Blad(std::string(kNieudane) + "^Część plików trafiła już do katalogu docelowego:^- zastąpiono plik " +
              Baza("FIRMA.fdb") + "; jego poprzedniej wersji nie zachowano.");
    EXPECT_FALSE(Odtworz());
    EXPECT_THAT(Wiersze(Baza("FIRMA.fdb"), "select TRESC from DANE"), testing::ElementsAre(kDaneFirmy));
    EXPECT_THAT(CzytajPlik(Program() / "ramvel.log"),
                HasSubstr("wynik=niepowodzenie; w katalogu docelowym zmieniono już: " + Baza("FIRMA.fdb")));
    // Only the copy was refused: the database the server restored is still there.
    EXPECT_TRUE(fs::is_regular_file(FProgram->Rozpakowanie() + "/systemkv.fdb"));
    SprawdzPrzyciski();
}

// The same on the terminal, with the replaced database kept: the verdict
// names the kept file, which holds the database as it was.
TEST_F(Werdykty, PorzuconaKopiaWKonsoliNazywaZachowanaWersje) {
    SystemowaTrzymana();
    TOpcjeKonsoli opcje;
    opcje.Zrodlo = "automatyczna";
    opcje.Firma = "FIRMA";
    opcje.Cel = "firmy";
    opcje.Akceptuj = true;
    std::istringstream in("TAK\nt\nn\n");
    std::ostringstream out;
    EXPECT_EQ(UruchomWKonsoli(opcje, in, out), 1);
    const std::vector<std::string> zachowane = ZachowaneWersje(Baza("FIRMA.fdb"));
    ASSERT_EQ(zachowane.size(), 1u) << out.str();
    // Every question on the run's own stream, the typed confirmation included.
    EXPECT_THAT(out.str(), HasSubstr("== " + std::string(kTytulDanychSystemowych) + " =="));
    EXPECT_THAT(out.str(), HasSubstr(std::string("== Błąd ==\n") + kNieudane +
                                     "\nCzęść plików trafiła już do katalogu docelowego:\n- zastąpiono plik " +
                                     Baza("FIRMA.fdb") + "; poprzednią wersję zachowano jako " + zachowane.front() +
                                     ".\n"));
    EXPECT_EQ(Wiersze(zachowane.front(), "select count(*) from RDB$DATABASE"), std::vector<std::string>{"1"});
}

// A failure before the destination changed keeps the plain verdict.
TEST_F(Werdykty, BezZmianWCeluZwyklyWerdykt) {
    Program();
    ZapiszKopie(Program().Arch(1), {}, ZipKopii({{"FIRMA.gbk", KopiaBazyFirmy()}}));
    FFirma = std::make_unique<TBazaTestowa>(Baza("FIRMA.fdb"));
    ASSERT_NO_FATAL_FAILURE(Start(kKopiaAutomatyczna));
    FSkrypt.Pytanie(Ostrzezenie("FIRMA"), "&Nie").Blad(kNieudane);
    EXPECT_FALSE(Odtworz());
    EXPECT_THAT(CzytajPlik(Program() / "ramvel.log"), HasSubstr("wynik=niepowodzenie\n"));
}

// Texts the product's FIRMA cannot hold (40 and 80 characters) are refused
// before anything is unpacked or attached, with the limit.
TEST_F(Werdykty, ZaDlugiIdentyfikatorLubOpisOdrzuconePrzedRozpakowaniem) {
    const std::string klucz(41, 'K');
    const std::string opis = std::string(80, 'o') + "ą";
    const struct {
        TOpisKopiiTestowej Opis;
        std::string Komunikat;
    } przypadki[] = {
        {{klucz, "Firma"}, "Identyfikator firmy \"" + klucz + "\" ma 41 znaków, a baza systemowa przyjmuje najwyżej 40 "
                                                              "(kolumna IDENTYFIKATOR tabeli FIRMA)."},
        {{"FIRMA", opis}, "Opis firmy \"" + opis + "\" ma 81 znaków, a baza systemowa przyjmuje najwyżej 80 (kolumna "
                                                   "OPIS tabeli FIRMA)."},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.Opis.PodKatalog);
        FGlowna.reset();
        FProgram.reset();
        ZapiszKopie(Program().Arch(1), p.Opis, ZipKopii({{p.Opis.PodKatalog + ".gbk", KopiaBazyFirmy()}}));
        const auto baza = Zawartosc(FProgram->Baza());
        ASSERT_NO_FATAL_FAILURE(Start(kKopiaAutomatyczna));
        FSkrypt
            .Blad(p.Komunikat + " Firmy nie można zarejestrować, więc kopia nie zostanie odtworzona do katalogu Firmy; "
                                "można ją odtworzyć w inne miejsce.")
            .Blad(kNieudane);
        EXPECT_FALSE(Odtworz());
        EXPECT_TRUE(RoboczePuste());
        EXPECT_EQ(Zawartosc(FProgram->Baza()), baza);
    }
}

// A .gbk that is no database backup is told as such by the check, as by the
// restore (niepowodzenia_test.cpp), not in the server's own words alone.
TEST_F(Werdykty, PlikGbkKtoryNieJestKopia) {
    Program();
    ZapiszKopie(Program().Arch(1), {}, ZipKopii({{"FIRMA.gbk", std::string(4096, 'x')}}));
    ASSERT_NO_FATAL_FAILURE(Start(kKopiaAutomatyczna));
    FGlowna->cmbKopieChange(0);
    FGlowna->btnSprawdzClick();
    ASSERT_EQ(FFront.Raporty.Pokazane().size(), 1u);
    const std::string powod =
        "plik FIRMA.gbk nie jest kopią bazy danych: serwer nie znalazł w nim nagłówka kopii programu gbak. Archiwum "
        "zawiera pod tą nazwą inny plik albo plik uszkodzony na samym początku.";
    EXPECT_THAT(FFront.Raporty.Pokazane().front(), HasSubstr("Kopia jest niepoprawna. FIRMA.gbk: " + powod));
}

// A check the user stopped gives no verdict on the backup: one message, no
// report, and the log says it was not done.
// Stopped while the server restores the backup (the wait for it is given
// up at once) or while it validates the database.
TEST_F(Werdykty, PrzerwaneSprawdzenieBezWerdyktu) {
    for (const char* okno : {"Sprawdzanie kopii bazy: FIRMA", "Sprawdzanie poprawności bazy FIRMA"}) {
        SCOPED_TRACE(okno);
        FGlowna.reset();
        FProgram.reset();
        Program();
        ZapiszKopie(Program().Arch(1), {}, ZipKopii({{"FIRMA.gbk", KopiaBazyFirmy()}}));
        ASSERT_NO_FATAL_FAILURE(Start(kKopiaAutomatyczna));
        FPostepy.PrzerwijPrzy(okno);
        FSkrypt.Pytanie(kPytanieOPrzerwanie, "&Tak")
            .Blad("Sprawdzenie kopii przerwano. O poprawności kopii nic nie wiadomo.");
        SprawdzeniePrzerwaneBezWerdyktu();
    }
}

// Anuluj in the archive engine's window while a KVR backup is unpacked for a
// check: stopped by the user, not a damaged archive.
TEST_F(Werdykty, PrzerwaneRozpakowanieKvrBezWerdyktu) {
    TOpisKopiiTestowej opis;
    opis.ArchiveExt = "kvp";
    ZapiszKopie(Program().Arch(1), opis, KvrKopii({{"FIRMA.gbk", KopiaBazyFirmy()}}));
    ASSERT_NO_FATAL_FAILURE(Start(kKopiaAutomatyczna));
    FGlowna->cmbKopieChange(0);
    FFront.OknaPaka.AnulujGdy([](const TStanOknaPaka& stan) { return stan.PozycjaPliku > 0; });
    FSkrypt.Blad("Sprawdzenie kopii przerwano. O poprawności kopii nic nie wiadomo.");
    SprawdzeniePrzerwaneBezWerdyktu();
}

// The archive is named as it lies on disk, in the report and in the log.
TEST_F(Werdykty, ArchiwumNazwaneJakNaDysku) {
    TOpisKopiiTestowej opis;
    opis.ArchiveExt = "kvp";
    ZapiszKopie(Program().Arch(1), opis, KvrKopii({{"FIRMA.gbk", KopiaBazyFirmy()}}));
    const std::string archiwum = Program().Arch(1) + "/FIRMA.KVP";
    fs::rename(Program().Arch(1) + "/FIRMA.kvp", archiwum);
    ASSERT_NO_FATAL_FAILURE(Start(kKopiaAutomatyczna));
    FGlowna->cmbKopieChange(0);
    FGlowna->btnSprawdzClick();
    ASSERT_EQ(FFront.Raporty.Pokazane().size(), 1u);
    EXPECT_THAT(FFront.Raporty.Pokazane().front(), HasSubstr("Archiwum:    " + archiwum + "\n"));
    EXPECT_THAT(FFront.Raporty.Pokazane().front(), HasSubstr("Kopia jest poprawna."));
    EXPECT_THAT(CzytajPlik(Program() / "ramvel.log"), HasSubstr("archiwum=" + archiwum + "\t"));
}

}  // namespace
}  // namespace ramvel::testy
