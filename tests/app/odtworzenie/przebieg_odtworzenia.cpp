/*
 * A gtest fixture that drives a restore through the main window. SetUp waits for the server and
 * installs a checkpoint hook that snapshots Temp/Baza at "po-dzienniku", keeping the previous hook
 * for TearDown. Program builds the directory once; Start opens the window and presses Start, and
 * Odtworz then picks the company, its newest backup, the box and the destination and presses
 * Odtwórz. The rest filter the transcript and build the expected message texts.
 */
#include "odtworzenie/przebieg_odtworzenia.h"

#include "app/obsluga.h"
#include "db/uzytkownik_bazy.h"
#include "narzedzia_firebirda.h"
#include "platform/plik_ini.h"
#include "platform/srodowisko.h"

namespace ramvel::testy {

void Odtworzenie::SetUp() {
    // Another program's test may be restarting the server just now.
    CzekajNaSerwer(5000);
    RAMVEL_WYMAGAJ_SERWERA();
    FPoprzedniPunkt = UstawPunktKontrolny([this](std::string_view moment) {
        // Zawartosc throws on a missing directory, hence both checks; no program built yet means
        // no snapshot.
        if (moment == "po-dzienniku" && FProgram && std::filesystem::is_directory(FProgram->Rozpakowanie()))
            FRobocze = Zawartosc(FProgram->Rozpakowanie());
    });
}

void Odtworzenie::TearDown() {
    // The hook captures this fixture, so it is taken away before the fixture's members go.
    UstawPunktKontrolny(FPoprzedniPunkt);
    FGlowna.reset();
    EXPECT_THAT(FSkrypt.Bledy(), testing::IsEmpty());
}

TProgramOdtwarzania& Odtworzenie::Program(const std::vector<std::string>& ddlSystemowej,
                                          const std::string& rozszerzenie) {
    // Arguments count only on the first call; later calls return the directory already built.
    if (!FProgram)
        FProgram = std::make_unique<TProgramOdtwarzania>(ddlSystemowej, rozszerzenie);
    return *FProgram;
}

void Odtworzenie::Start(int zrodlo, const std::string& sciezka) {
    Program();
    if (!FGlowna)
        FGlowna = std::make_unique<TGlowna>(FWidok, PlikUstawien());
    // Queued before the click, since Start must find exactly one company.
    FSkrypt.Info(kJednaFirma);
    FGlowna->rgRodzKopiiClick(zrodlo);
    FGlowna->Forma().PathInnaLok = sciezka;
    ObsluzZdarzenie([&] { FGlowna->btnStartClick(); });
    ASSERT_EQ(FGlowna->Forma().Strona, 2);
}

bool Odtworzenie::Odtworz(const std::string& inneMiejsce, bool akceptuj) {
    TGlowna& g = *FGlowna;
    ObsluzZdarzenie([&] { g.cmbKopieChange(0); });
    // The last entry is taken as the newest backup.
    ObsluzZdarzenie([&] { g.cmbDataKopiiChange(static_cast<int>(g.Forma().Kopie.size()) - 1); });
    g.cbAcceptClick(akceptuj);
    if (inneMiejsce.empty()) {
        g.rbRozpakDoFirmyClick();
    } else {
        g.rpRozpakWInneClick();
        g.Forma().PathRozpakuj = inneMiejsce;
    }
    // Only drawings from this restore remain for SprawdzPrzyciski.
    FWidok.Blokady.clear();
    // The program finds its password beside baza.set, as it does when installed.
    TZmiennaSrodowiska bezHasla(kZmiennaHaslaBazy, nullptr);
    ObsluzZdarzenie([&] { g.btnOdtworzClick(); });
    return g.OstatnieOdtworzenieUdane();
}

void Odtworzenie::BezZachowanychWersji() {
    Program();
    TPlikIni(PlikUstawien()).Zapisz("USTAWIENIA", "ZachowanychWersji", "0");
}

std::vector<std::string> Odtworzenie::Okna() const {
    std::vector<std::string> okna;
    for (const auto& linia : FSkrypt.Przebieg()) {
        // Progress windows opening and closing are kept, their other "Postęp" text lines dropped;
        // message lines are recognised by the " -> " that Linia puts in.
        const bool oknoPostepu = linia.rfind("Postęp pokazany", 0) == 0 || linia == "Postęp zamknięty" ||
                                 linia == "Postęp: otwarte" || linia == "Postęp: zamknięte";
        if (oknoPostepu || (linia.rfind("Postęp", 0) != 0 && linia.find(" -> ") != std::string::npos))
            okna.push_back(linia);
    }
    return okna;
}

void Odtworzenie::SprawdzPrzyciski() const {
    EXPECT_THAT(FWidok.Blokady, testing::Contains(true));
    // Checked before back(), which must not run on an empty list.
    ASSERT_FALSE(FWidok.Blokady.empty());
    EXPECT_FALSE(FWidok.Blokady.back());
    EXPECT_FALSE(FGlowna->Forma().PrzyciskiZablokowane);
}

std::string Ostrzezenie(const std::string& klucz, const std::string& baza) {
    // Ostrzezenie("FIRMA") names FIRMA as both company and database.
    const std::string& b = baza.empty() ? klucz : baza;
    return "Odtworzenie bazy " + klucz + " z kopii spowoduje zastąpienie aktualnych danych \r\nw bazie " + b +
           " danymi z kopii.\r\nZalecane jest aby wykonać kopię danych odtwarzanej firmy.\r\nCzy została wykonana "
           "kopia bazy " + b + "?";
}

std::string Linia(const std::string& rodzaj, const std::string& tekst, const std::string& odpowiedz) {
    // Linia("Błąd", "x", "&OK") gives "Błąd: x -> &OK", the form Okna keeps.
    return rodzaj + ": " + tekst + " -> " + odpowiedz;
}

}  // namespace ramvel::testy
