// A restore and a check while the local server is stopped: each asks whether
// to start it before anything else, and when the user declines, says so in
// one message; no backup is called bad and nothing changes. The process uses
// a test installation of its own (FIREBIRD names its root before the client
// library is first used), whose server nothing starts here: the machine's
// server is never stopped.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>

#include <cstdlib>
#include <filesystem>
#include <sstream>

#include "app/glowna.h"
#include "app/konsola/ramvel_konsola.h"
#include "app/obsluga.h"
#include "app/serwer_przed_praca.h"
#include "db/serwer_lokalny.h"
#include "db/test_polaczenia.h"
#include "instalacja_testowa.h"
#include "platform/srodowisko.h"
#include "odtworzenie/archiwa_kopii.h"
#include "odtworzenie/program_odtwarzania.h"
#include "odtworzenie/przebieg_odtworzenia.h"
#include "ui/konsola/konsola.h"
#include "ui/skrypt/front_skryptu.h"

namespace ramvel::testy {
namespace {

namespace fs = std::filesystem;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::Not;

TInstalacjaTestowa* Instalacja() { return TSrodowiskoInstalacji::Biezaca(); }

[[maybe_unused]] testing::Environment* const kSrodowisko = testing::AddGlobalTestEnvironment(new TSrodowiskoInstalacji);

class SerwerZatrzymanyPrzyPracy : public testing::Test {
protected:
    void SetUp() override {
        if (!Instalacja())
            GTEST_SKIP() << "a test installation is set up only by root";
        RAMVEL_WYMAGAJ_SERWERA();
        // No system database: nothing may need one before the question.
        FProgram = std::make_unique<TProgramOdtwarzania>(std::vector<std::string>{});
        Instalacja()->WpiszDoUstawien(FProgram->Katalog());
        ASSERT_FALSE(SerwerUruchomiony());
        TOpisKopiiTestowej opis;
        ZapiszKopie(FProgram->Arch(1), opis, ZipKopii({{"FIRMA.gbk", "kopia"}}));
        opis.PodKatalog = "DRUGA";
        ZapiszKopie(FProgram->Arch(2), opis, ZipKopii({{"DRUGA.gbk", "kopia"}}));
        FPrzed = Pliki();
    }
    void TearDown() override {
        FGlowna.reset();
        EXPECT_THAT(FFront.Skrypt.Bledy(), IsEmpty());
        if (Instalacja()) {
            // Declined: still stopped, and every file as it was, Temp not even made.
            EXPECT_FALSE(SerwerUruchomiony());
            Instalacja()->ZatrzymajSerwer();
        }
        if (FProgram) {
            EXPECT_EQ(Pliki(), FPrzed);
            EXPECT_FALSE(fs::exists(*FProgram / "Temp"));
        }
    }

    // Every file of the program directory but the program's own: the log of
    // the runs, the settings the window keeps, the restore's lock file.
    std::map<std::string, std::string> Pliki() const {
        auto pliki = Zawartosc(FProgram->Katalog());
        for (const char* wlasny : {"ramvel.log", "ramvel.ini", ".ramvel-odtwarzanie.blokada"})
            pliki.erase(wlasny);
        return pliki;
    }

    TGlowna& Strona2() {
        FGlowna = std::make_unique<TGlowna>(FWidok, PlikUstawien());
        FFront.Skrypt.Info("Znaleziono kopię 2 firm.");
        FGlowna->rgRodzKopiiClick(kKopiaAutomatyczna);
        ObsluzZdarzenie([&] { FGlowna->btnStartClick(); });
        EXPECT_EQ(FGlowna->Forma().Strona, 2);
        return *FGlowna;
    }

    int Uruchom(TOpcjeKonsoli opcje, const std::string& wejscie) {
        opcje.Zrodlo = "automatyczna";
        std::istringstream in(wejscie);
        std::ostringstream out;
        const int wynik = UruchomWKonsoli(opcje, in, out);
        FWyjscie = out.str();
        return wynik;
    }

    static std::string Odmowa(const std::string& skutek) {
        return std::string(kSerwerNieOdpowiada) + " " + skutek + "^" + CoSprawdzicWPolaczeniu();
    }

    TFrontSkryptu FFront;
    TWidokZapisujacy FWidok;
    std::unique_ptr<TProgramOdtwarzania> FProgram;
    std::unique_ptr<TGlowna> FGlowna;
    std::map<std::string, std::string> FPrzed;
    std::string FWyjscie;
};

TEST_F(SerwerZatrzymanyPrzyPracy, SprawdzenieNieOceniaKopii) {
    TGlowna& g = Strona2();
    FFront.Skrypt.Pytanie(kPytanieOUruchomienie, "&Nie").Blad(Odmowa("Sprawdzenie kopii nie zostało wykonane."));
    ObsluzZdarzenie([&] { g.btnSprawdzClick(); });
    EXPECT_FALSE(g.OstatnieSprawdzenieWykonane());
    EXPECT_THAT(FFront.Raporty.Pokazane(), IsEmpty());
    EXPECT_THAT(CzytajPlik(*FProgram / "ramvel.log"), HasSubstr("wynik=nie wykonano: Serwer bazy danych"));
}

// Answered "Tak": the server is started, and the check goes on to judge the
// backup itself (here a file that is no backup), not the server.
TEST_F(SerwerZatrzymanyPrzyPracy, TakUruchamiaSerwerISprawdzenieIdzieDalej) {
    TGlowna& g = Strona2();
    FFront.Skrypt.Pytanie(kPytanieOUruchomienie, "&Tak");
    ObsluzZdarzenie([&] { g.btnSprawdzClick(); });
    EXPECT_TRUE(SerwerUruchomiony());
    EXPECT_TRUE(g.OstatnieSprawdzenieWykonane());
    ASSERT_EQ(FFront.Raporty.Pokazane().size(), 1u);
    EXPECT_THAT(FFront.Raporty.Pokazane().front(), HasSubstr("nie jest kopią bazy danych"));
    EXPECT_THAT(FFront.Raporty.Pokazane().front(), Not(HasSubstr("Serwer bazy danych")));
    // The file that stands in for a backup stays as it was; the server goes
    // as it came, for the checks of the test's end.
    Instalacja()->ZatrzymajSerwer();
}

TEST_F(SerwerZatrzymanyPrzyPracy, OdtworzenieNieRozpoczete) {
    TGlowna& g = Strona2();
    g.cbAcceptClick(true);
    FFront.Skrypt.Pytanie(kPytanieOUruchomienie, "&Nie")
        .Blad(Odmowa("Odtworzenie nie zostało rozpoczęte; nic nie zostało zmienione."));
    ObsluzZdarzenie([&] { g.btnOdtworzClick(); });
    EXPECT_FALSE(g.OstatnieOdtworzenieUdane());
}

// A member of the installation's group who is not root cannot start the
// server: no question whose "Tak" cannot work, no wait, one message with the
// first sentence and the command the administrator runs.
TEST_F(SerwerZatrzymanyPrzyPracy, CzlonekGrupyDostajePolecenieAdministratora) {
    const passwd* nikt = getpwnam("nobody");
    ASSERT_NE(nikt, nullptr);
    // The installation as the group shares it.
    for (const std::string& sciezka : {FProgram->Katalog(), *FProgram / "ramvel.ini"}) {
        ASSERT_EQ(chown(sciezka.c_str(), static_cast<uid_t>(-1), GrupaFirebird()), 0) << sciezka;
        ASSERT_EQ(chmod(sciezka.c_str(), sciezka == FProgram->Katalog() ? 02770 : 0660), 0) << sciezka;
    }
    TOpcjeKonsoli jedna;
    jedna.Sprawdz = true;
    jedna.Firma = "FIRMA";
    const auto poczatek = std::chrono::steady_clock::now();
    const std::string wynik = WykonajJako(nikt->pw_uid, GrupaFirebird(), {GrupaFirebird()}, [&] {
        const int kod = Uruchom(jedna, "t\n");
        return std::to_string(kod) + "\n" + FWyjscie;
    });
    EXPECT_LT(std::chrono::steady_clock::now() - poczatek, std::chrono::seconds(5));
    const std::string polecenie = PolecenieUruchomieniaSerwera();
    ASSERT_THAT(polecenie, HasSubstr(Instalacja()->Katalog()));
    EXPECT_EQ(wynik.substr(0, wynik.find('\n')), std::to_string(kKodNieSprawdzono)) << wynik;
    EXPECT_THAT(wynik, HasSubstr(std::string("== Błąd ==\n") + kSerwerNieOdpowiada +
                                 " Sprawdzenie kopii nie zostało wykonane.\nUruchomić go może administrator tego "
                                 "komputera poleceniem:\n" + polecenie + "\n"));
    EXPECT_THAT(wynik, Not(HasSubstr("Czy uruchomić?")));
    EXPECT_FALSE(SerwerUruchomiony());
}

// The terminal: one message for the whole nightly run and its own status; a
// restore ends with 1. With the input closed the question stops the run.
TEST_F(SerwerZatrzymanyPrzyPracy, KonsolaJedenKomunikatIWlasnyKod) {
    const std::string pytanie = "Serwer bazy danych nie jest uruchomiony.\nCzy uruchomić?";
    TOpcjeKonsoli wszystkie;
    wszystkie.Sprawdz = wszystkie.Wszystkie = true;
    TOpcjeKonsoli jedna;
    jedna.Sprawdz = true;
    jedna.Firma = "FIRMA";
    TOpcjeKonsoli odtworzenie;
    odtworzenie.Firma = "FIRMA";
    odtworzenie.Cel = "firmy";
    odtworzenie.Akceptuj = true;
    const struct {
        const char* Opis;
        TOpcjeKonsoli Opcje;
        std::string Wejscie;
        int Kod;
        std::string Skutek;  // '' when the input ended at the question
    } przypadki[] = {
        {"--sprawdz --wszystkie", wszystkie, "n\n", kKodNieSprawdzono, "Sprawdzenie kopii nie zostało wykonane."},
        {"--sprawdz", jedna, "n\n", kKodNieSprawdzono, "Sprawdzenie kopii nie zostało wykonane."},
        {"odtworzenie", odtworzenie, "n\n", 1, "Odtworzenie nie zostało rozpoczęte; nic nie zostało zmienione."},
        {"--sprawdz --wszystkie </dev/null", wszystkie, "", 1, ""},
        {"odtworzenie </dev/null", odtworzenie, "", 1, ""},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.Opis);
        EXPECT_EQ(Uruchom(p.Opcje, p.Wejscie), p.Kod) << FWyjscie;
        const size_t pierwsze = FWyjscie.find(pytanie);
        ASSERT_NE(pierwsze, std::string::npos) << FWyjscie;
        EXPECT_EQ(FWyjscie.find(pytanie, pierwsze + 1), std::string::npos) << FWyjscie;
        if (p.Skutek.empty())
            EXPECT_THAT(FWyjscie, HasSubstr(kBrakOdpowiedzi));
        else
            EXPECT_THAT(FWyjscie, HasSubstr(std::string("== Błąd ==\n") + kSerwerNieOdpowiada + " " + p.Skutek));
        EXPECT_THAT(FWyjscie, Not(HasSubstr("niepoprawna")));
        EXPECT_THAT(FWyjscie, Not(HasSubstr("Sprawdzenie kopii\nFirma")));
        EXPECT_THAT(FWyjscie, Not(HasSubstr("nie powiodło się")));
    }
}

}  // namespace
}  // namespace ramvel::testy
