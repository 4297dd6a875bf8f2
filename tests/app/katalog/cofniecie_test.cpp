// Taking a restore back from the main window: which company offers it (a
// version of its database kept in the database directory, found in any letter
// case) and the take-back itself, asked first with the kept file and its time.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>

#include "app/glowna.h"
#include "app/obsluga.h"
#include "app/zachowane_bazy.h"
#include "files/sciezki.h"
#include "katalog/kopie_testowe.h"
#include "platform/srodowisko.h"
#include "ui/skrypt/skrypt.h"
#include "wspolne/testy.h"

namespace ramvel {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;
using testy::CzytajPlik;
using testy::ZapiszPlik;

class TWidokCofniecia : public IWidokGlowny {
public:
    void Odswiez(const TFormaGlowna& forma) override { Ostatni = forma; }
    void Zamknij() override {}
    TFormaGlowna Ostatni;
};

// Three companies with backups in Kopia/Arch01; BAZA holds the databases of
// two of them, one with versions kept from before two restores.
class CofniecieZOkna : public testing::Test {
protected:
    CofniecieZOkna() : FPoprzedniKatalog(KatalogProgramu()) {
        UstawKatalogProgramu(FProgram.Sciezka());
        ZapiszPlik(FProgram / "baza.set", "[MAIN]\r\nREMOTE=0\r\nDATABASE_FILE_EXT=.fdb\r\n");
        for (const char* firma : {"Łódź", "MAZURY", "ZIELONA"})
            testy::ZapiszKopie(FProgram / "Kopia/Arch01", firma, firma, "2008-10-10 9:05");
        std::filesystem::create_directory(FProgram / "BAZA");
        // Łódź's database as Windows left it, in another letter case, with
        // the versions two restores kept; a name of the kept shape that no
        // restore made offers nothing.
        ZapiszPlik(Baza("ŁÓDŹ.fdb"), "baza sprzed pierwszego odtworzenia");
        for (const char* tresc : {"baza sprzed drugiego odtworzenia", "baza po odtworzeniu"}) {
            TZachowanieBazy zachowanie(TKatalogDocelowy(FProgram / "BAZA"), "ŁÓDŹ.fdb", 2);
            ZapiszPlik(Baza("nowa"), tresc);
            std::filesystem::rename(Baza("nowa"), Baza("ŁÓDŹ.fdb"));
            zachowanie.Zatwierdz();
        }
        ZapiszPlik(Baza("MAZURY.fdb"), "baza bez zachowanych wersji");
        ZapiszPlik(Baza("MAZURY.fdb.przed-odtworzeniem-20991231-235959"), "podrzucona");
    }
    ~CofniecieZOkna() override { UstawKatalogProgramu(FPoprzedniKatalog); }
    void TearDown() override { EXPECT_THAT(FSkrypt.Bledy(), IsEmpty()); }

    std::string Baza(const std::string& plik) const { return FProgram / ("BAZA/" + plik); }

    // Page 2 after "Start" with the automatic backups, `firma` chosen.
    std::unique_ptr<TGlowna> Strona2(int firma) {
        auto glowna = std::make_unique<TGlowna>(FWidok, FProgram / "ramvel.ini");
        glowna->rgRodzKopiiClick(kKopiaAutomatyczna);
        FSkrypt.Info("Znaleziono kopię 3 firm.");
        EXPECT_TRUE(ObsluzZdarzenie([&] { glowna->btnStartClick(); }));
        EXPECT_TRUE(ObsluzZdarzenie([&] { glowna->cmbKopieChange(firma); }));
        return glowna;
    }

    testy::TKatalogTymczasowy FProgram;
    std::string FPoprzedniKatalog;
    TSkrypt FSkrypt;
    TWidokCofniecia FWidok;
};

TEST_F(CofniecieZOkna, TylkoFirmaZZachowanaWersja) {
    auto glowna = Strona2(0);
    ASSERT_THAT(glowna->Forma().Firmy, ElementsAre("Łódź", "MAZURY", "ZIELONA"));
    EXPECT_TRUE(FWidok.Ostatni.CofniecieMozliwe);
    EXPECT_EQ(CzytajPlik(glowna->ZachowanaWersjaFirmy("Łódź")), "baza sprzed drugiego odtworzenia");
    // A database with no kept version, and a company with no database at all.
    for (int firma : {1, 2}) {
        ASSERT_TRUE(ObsluzZdarzenie([&] { glowna->cmbKopieChange(firma); }));
        EXPECT_FALSE(FWidok.Ostatni.CofniecieMozliwe) << firma;
    }
    EXPECT_EQ(glowna->ZachowanaWersjaFirmy("MAZURY"), "");
    ASSERT_TRUE(ObsluzZdarzenie([&] { glowna->cmbKopieChange(0); }));
    EXPECT_TRUE(FWidok.Ostatni.CofniecieMozliwe);
}

TEST_F(CofniecieZOkna, PytaINieZmieniaNiczegoBezZgody) {
    auto glowna = Strona2(0);
    const std::string zachowana = ZachowaneWersje(Baza("ŁÓDŹ.fdb")).at(0);
    const std::string pytanie = "Czy przywrócić bazę firmy Łódź w wersji sprzed odtworzenia z " +
                                CzasZachowanej(zachowana) + " (plik " + NazwaPliku(zachowana) +
                                ")?^Obecna baza firmy zostanie zachowana, więc także to przywrócenie można cofnąć.";
    FSkrypt.Pytanie(pytanie, "&Nie");
    ASSERT_TRUE(ObsluzZdarzenie([&] { glowna->btnCofnijOdtworzenieClick(); }));
    EXPECT_EQ(CzytajPlik(Baza("ŁÓDŹ.fdb")), "baza po odtworzeniu");
    EXPECT_EQ(ZachowaneWersje(Baza("ŁÓDŹ.fdb")).size(), 2u);

    FSkrypt.Pytanie(pytanie, "&Tak")
        .Info("Przywrócono wersję pliku ŁÓDŹ.fdb sprzed odtworzenia (" + NazwaPliku(zachowana) + ").");
    ASSERT_TRUE(ObsluzZdarzenie([&] { glowna->btnCofnijOdtworzenieClick(); }));
    EXPECT_EQ(CzytajPlik(Baza("ŁÓDŹ.fdb")), "baza sprzed drugiego odtworzenia");
    // The version just replaced is kept in its turn, so the button stays on
    // and offers that one next; the buttons are free again.
    const std::vector<std::string> wersje = ZachowaneWersje(Baza("ŁÓDŹ.fdb"));
    ASSERT_EQ(wersje.size(), 2u);
    EXPECT_EQ(CzytajPlik(wersje[0]), "baza po odtworzeniu");
    EXPECT_EQ(CzytajPlik(wersje[1]), "baza sprzed pierwszego odtworzenia");
    EXPECT_TRUE(FWidok.Ostatni.CofniecieMozliwe);
    EXPECT_FALSE(FWidok.Ostatni.PrzyciskiZablokowane);
}

// The time in a kept version's name, for the question, written as the window
// writes the backups' dates; nothing for a name of another shape or a time
// that does not exist.
TEST(CzasZachowanej, ZNazwyZachowanejWersji) {
    struct {
        const char* Sciezka;
        const char* Czas;
    } const przypadki[] = {
        {"/b/FIRMA.fdb.przed-odtworzeniem-20260304-050607", "4.03.2026 05:06:07"},
        {"/b/FIRMA.fdb.przed-odtworzeniem-20260304-050607-2", "4.03.2026 05:06:07"},
        {"/b/FIRMA.fdb.przed-odtworzeniem-20261212-210844", "12.12.2026 21:08:44"},
        {"/b/FIRMA.fdb.przed-odtworzeniem-20260231-050607", ""},
        {"/b/FIRMA.fdb.przed-odtworzeniem-20260304-056007", ""},
        {"/b/FIRMA.fdb.przed-odtworzeniem-moja-kopia", ""},
        {"/b/FIRMA.fdb.przed-odtworzeniem-20260304-0506", ""},
        {"/b/FIRMA.fdb", ""},
    };
    for (const auto& p : przypadki)
        EXPECT_EQ(CzasZachowanej(p.Sciezka, QLocale(QLocale::Polish, QLocale::Poland)), p.Czas) << p.Sciezka;
}

}  // namespace
}  // namespace ramvel
