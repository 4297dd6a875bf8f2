// The user's confirmed stop of a restore ("Tak" to "Czy na pewno przerwać?")
// in the server's phase and in the copy's: nothing more is registered,
// copied or replaced after it; a window says the restore is being stopped
// until it has stopped, then one verdict says the user stopped it and what
// changed, and the log line says the same.
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "odtworzenie/przebieg_odtworzenia.h"
#include "ui/postep.h"
#include "ui/skrypt/pytanie_skryptu.h"

namespace ramvel::testy {
namespace {

using testing::HasSubstr;

constexpr const char* kStaraBaza = "baza firmy sprzed odtwarzania";
constexpr const char* kPrzerwano = "^Odtwarzanie przerwano na żądanie użytkownika.";
constexpr const char* kOknoZatrzymania = "Postęp pokazany: Przerywanie odtwarzania z kopii";

class Przerwanie : public Odtworzenie {
protected:
    // A database file the restore is to replace, with the rights an
    // installed one has (the server's group may write it).
    void StaraBaza() {
        ZapiszPlik(Baza("FIRMA.fdb"), kStaraBaza);
        ASSERT_EQ(chown(Baza("FIRMA.fdb").c_str(), static_cast<uid_t>(-1), GrupaFirebird()), 0);
        ASSERT_EQ(chmod(Baza("FIRMA.fdb").c_str(), 0660), 0);
    }
    int Zarejestrowane() {
        return std::stoi(
            Wiersze(Baza("systemkv.fdb"), "select count(*) from FIRMA where IDENTYFIKATOR = 'FIRMA'").at(0));
    }
    std::string Kopiowanie(const std::string& plik) const {
        return "Kopiowanie pliku " + plik + " do katalogu docelowego " + FProgram->Baza();
    }
    // The position of the first transcript line from `od` on that begins
    // with `poczatek`.
    size_t Pozycja(const std::string& poczatek, size_t od) const {
        const std::vector<std::string> okna = Okna();
        for (size_t i = od; i < okna.size(); ++i)
            if (okna[i].rfind(poczatek, 0) == 0)
                return i;
        return std::string::npos;
    }
};

// Stopped while the server restores or before the first file is copied:
// the destination is as it was to the byte, nothing is registered.
TEST_F(Przerwanie, PrzedKopiowaniemNiczegoNieZmienia) {
    const struct {
        const char* Opis;
        bool WTrakcieSerwera;
    } przypadki[] = {
        {"serwer odtwarza bazę", true},
        {"przed skopiowaniem pierwszego pliku", false},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.Opis);
        FGlowna.reset();
        FProgram.reset();
        BezZachowanychWersji();
        ZapiszKopie(Program().Arch(1), {},
                    ZipKopii({{"FIRMA.gbk", p.WTrakcieSerwera ? DlugaKopiaBazyFirmy() : KopiaBazyFirmy()}}));
        ASSERT_NO_FATAL_FAILURE(StaraBaza());
        ASSERT_NO_FATAL_FAILURE(Start(kKopiaAutomatyczna));
        const auto przed = Zawartosc(FProgram->Baza());
        const size_t odOkna = Okna().size();
        FPostepy.PrzerwijPrzy(p.WTrakcieSerwera ? "Dearchiwizacja bazy firmy: FIRMA" : Kopiowanie("FIRMA.fdb"));
        std::string werdykt = std::string(kNieudane) + kPrzerwano + " Niczego nie zmieniono: katalog docelowy " +
                              FProgram->Baza() +
                              " jest taki jak przed odtwarzaniem, w bazie systemowej niczego nie zarejestrowano.";
        if (p.WTrakcieSerwera)
            werdykt += "^Serwer bazy danych sam dokończy rozpoczętą dearchiwizację w katalogu roboczym " +
                       FProgram->Rozpakowanie() + "; nie zmieni to niczego w katalogu docelowym.";
        FSkrypt.Pytanie(Ostrzezenie("FIRMA"), "&Tak").Pytanie(kPytanieOPrzerwanie, "&Tak").Blad(werdykt);
        EXPECT_FALSE(Odtworz());

        auto po = Zawartosc(FProgram->Baza());
        // The registration attached to the system database before the copy
        // and was rolled back: its header may differ, its rows may not.
        if (!p.WTrakcieSerwera) {
            po.erase("systemkv.fdb");
            auto bezSystemowej = przed;
            bezSystemowej.erase("systemkv.fdb");
            EXPECT_EQ(po, bezSystemowej);
        } else {
            EXPECT_EQ(po, przed);
        }
        EXPECT_EQ(CzytajPlik(Baza("FIRMA.fdb")), kStaraBaza);
        EXPECT_EQ(Zarejestrowane(), 0);
        // The stopping window, then the one verdict.
        const size_t okno = Pozycja(kOknoZatrzymania, odOkna);
        ASSERT_NE(okno, std::string::npos);
        EXPECT_EQ(Okna().at(okno + 1), "Postęp zamknięty");
        EXPECT_EQ(Okna().at(okno + 2), Linia("Błąd", werdykt, "&OK"));
        EXPECT_EQ(Okna().size(), okno + 3);
        const std::vector<std::string> linie = FProgram->LinieDziennika();
        ASSERT_EQ(linie.size(), 1u);
        EXPECT_THAT(linie[0], HasSubstr("wynik=przerwano na żądanie użytkownika"));
        EXPECT_FALSE(std::filesystem::exists(FProgram->Katalog() + "/.ramvel-odtwarzanie.stan"));
        SprawdzPrzyciski();
    }
}

// Stopped while the company's database goes into place, before the system
// database: the company's file is whole from the backup, the system
// database untouched, and the verdict names what changed.
TEST_F(Przerwanie, WTrakcieKopiowaniaPlikJestCalyStaryAlboNowy) {
    BezZachowanychWersji();
    ZapiszKopie(Program().Arch(1), {},
                ZipKopii({{"FIRMA.gbk", KopiaBazyFirmy()}, {"systemkv.gbk", KopiaBazySystemowej()}}));
    ASSERT_NO_FATAL_FAILURE(StaraBaza());
    ASSERT_NO_FATAL_FAILURE(Start(kKopiaAutomatyczna));
    const std::string systemowa = CzytajPlik(Baza("systemkv.fdb"));
    FPostepy.PrzerwijPrzy(Kopiowanie("systemkv.fdb"));
    OczekujPotwierdzenia(FSkrypt, kTytulDanychSystemowych, kPytanieODaneSystemowe, "TAK");
    const std::string werdykt =
        std::string(kNieudane) + kPrzerwano +
        " Pliki skopiowane przed przerwaniem są w katalogu docelowym w całości w wersji z kopii; pozostałych nie "
        "zmieniono.^Część plików trafiła już do katalogu docelowego:^- zastąpiono plik " +
        Baza("FIRMA.fdb") + "; jego poprzedniej wersji nie zachowano.";
    FSkrypt.Pytanie(Ostrzezenie("FIRMA"), "&Tak").Pytanie(kPytanieOPrzerwanie, "&Tak").Blad(werdykt);
    EXPECT_FALSE(Odtworz());

    EXPECT_THAT(Wiersze(Baza("FIRMA.fdb"), "select TRESC from DANE"), testing::ElementsAre(kDaneFirmy));
    EXPECT_EQ(CzytajPlik(Baza("systemkv.fdb")), systemowa);
    const std::vector<std::string> linie = FProgram->LinieDziennika();
    ASSERT_EQ(linie.size(), 1u);
    EXPECT_THAT(linie[0], HasSubstr("wynik=przerwano na żądanie użytkownika; w katalogu docelowym zmieniono już: " +
                                    Baza("FIRMA.fdb")));
}

}  // namespace
}  // namespace ramvel::testy
