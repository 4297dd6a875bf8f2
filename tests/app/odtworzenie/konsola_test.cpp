// Ramvel in a terminal: both pages given as options, the restore's questions
// read from standard input, and the exit status telling the verdict.
#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <sstream>

#include "app/konsola/ramvel_konsola.h"
#include "ui/konsola/konsola.h"
#include "odtworzenie/przebieg_odtworzenia.h"

namespace ramvel::testy {
namespace {

namespace fs = std::filesystem;

using testing::HasSubstr;
using testing::Not;

TEST(OpcjeKonsoli, PoprawneIBledne) {
    TOpcjeKonsoli opcje;
    std::string blad;
    ASSERT_TRUE(CzytajOpcjeKonsoli({"--konsola", "--katalog=/x", "--zrodlo=inna", "--sciezka=/kopie", "--firma=FIRMA",
                                    "--kopia=2", "--cel=firmy", "--akceptuj", "/S:SERWER"},
                                   opcje, blad));
    EXPECT_EQ(opcje.Zrodlo, "inna");
    EXPECT_EQ(opcje.Sciezka, "/kopie");
    EXPECT_EQ(opcje.Firma, "FIRMA");
    EXPECT_EQ(opcje.Kopia, 2);
    EXPECT_EQ(opcje.Cel, "firmy");
    EXPECT_TRUE(opcje.Akceptuj);
    ASSERT_TRUE(CzytajOpcjeKonsoli({"--dane-systemowe=tak"}, opcje, blad));
    EXPECT_EQ(opcje.DaneSystemowe, "tak");
    struct {
        const char* Opcja;
        const char* Powod;
    } const zle[] = {
        {"--zrodlo=dysk", "Nieznane źródło kopii \"dysk\" (dyskietka, automatyczna albo inna)."},
        {"--kopia=0", "Numer kopii musi być liczbą od 1."},
        {"--kopia=x", "Numer kopii musi być liczbą od 1."},
        {"--cel=", "Opcja --cel wymaga wartości: firmy albo katalog."},
        {"--nie-ma", "Nieznana opcja: --nie-ma"},
        {"--wszystkie", "Opcje --wszystkie i --kopia=wszystkie działają tylko z --sprawdz."},
        {"--kopia=wszystkie", "Opcje --wszystkie i --kopia=wszystkie działają tylko z --sprawdz."},
        {"--cofnij", "Opcja --cofnij wymaga --firma=KLUCZ."},
        {"--dane-systemowe=TAK", "Opcja --dane-systemowe przyjmuje wartość tak albo nie."},
    };
    for (const auto& p : zle) {
        TOpcjeKonsoli o;
        EXPECT_FALSE(CzytajOpcjeKonsoli({p.Opcja}, o, blad)) << p.Opcja;
        EXPECT_EQ(blad, p.Powod);
    }
    TOpcjeKonsoli obie;
    EXPECT_FALSE(CzytajOpcjeKonsoli({"--sprawdz", "--cofnij", "--firma=FIRMA"}, obie, blad));
    EXPECT_EQ(blad, "Opcji --cofnij nie można łączyć z --sprawdz.");
    TOpcjeKonsoli sprawdzenie;
    ASSERT_TRUE(CzytajOpcjeKonsoli({"--sprawdz", "--wszystkie", "--kopia=wszystkie"}, sprawdzenie, blad)) << blad;
    EXPECT_TRUE(sprawdzenie.Sprawdz && sprawdzenie.Wszystkie && sprawdzenie.KazdaKopia);
    EXPECT_EQ(sprawdzenie.Kopia, 0);
}

class OdtworzenieWKonsoli : public Odtworzenie {
public:
    using Odtworzenie::FProgram;
    using Odtworzenie::Program;

protected:
    int Uruchom(const TOpcjeKonsoli& opcje, const std::string& wejscie) {
        std::istringstream in(wejscie);
        std::ostringstream out;
        const int wynik = UruchomWKonsoli(opcje, in, out);
        FWyjscie = out.str();
        return wynik;
    }
    TOpcjeKonsoli OpcjeDlaKopiiAutomatycznej() const {
        TOpcjeKonsoli opcje;
        opcje.Zrodlo = "automatyczna";
        opcje.Firma = "firma";  // the key in any letter case
        opcje.Cel = "firmy";
        opcje.Akceptuj = true;
        return opcje;
    }
    std::string FWyjscie;
};

TEST_F(OdtworzenieWKonsoli, OdtwarzaIKonczySieZerem) {
    ZapiszKopie(Program().Arch(1) + "/2008_10", {},
                ZipKopii({{"FIRMA.gbk", KopiaBazyFirmy()}, {"FIRMA.ini", OpisKopii({})}}));
    EXPECT_EQ(Uruchom(OpcjeDlaKopiiAutomatycznej(), "t\n"), 0) << FWyjscie;
    EXPECT_THAT(FWyjscie, HasSubstr("== Informacja ==\nZnaleziono kopię jednej firmy."));
    EXPECT_THAT(FWyjscie, HasSubstr("  Identyfikator:   FIRMA\n  Opis firmy:      Firma testowa\n"));
    EXPECT_THAT(FWyjscie, HasSubstr("== Informacja ==\nOdtworzenie z kopii wykonano poprawnie."));
    EXPECT_THAT(Wiersze(Baza("FIRMA.fdb"), "select TRESC from DANE"), testing::ElementsAre(kDaneFirmy));
    EXPECT_THAT(Wiersze(Baza("systemkv.fdb"), "select IDENTYFIKATOR from FIRMA where IDENTYFIKATOR = 'FIRMA'"),
                testing::ElementsAre("FIRMA"));
}

TEST_F(OdtworzenieWKonsoli, UszkodzoneArchiwumKonczySieJedynkaINicNieRuszaWBazie) {
    std::string archiwum = ZipKopii({{"FIRMA.gbk", KopiaBazyFirmy()}});
    archiwum.resize(archiwum.size() / 2);
    ZapiszKopie(Program().Arch(1), {}, archiwum);
    const auto baza = Zawartosc(FProgram->Baza());
    EXPECT_EQ(Uruchom(OpcjeDlaKopiiAutomatycznej(), "t\n"), 1) << FWyjscie;
    EXPECT_THAT(FWyjscie, HasSubstr("== Błąd ==\nOdtworzenie z kopii nie powiodło się."));
    EXPECT_THAT(FWyjscie, Not(HasSubstr("wykonano poprawnie")));
    EXPECT_EQ(Zawartosc(FProgram->Baza()), baza);
}

// With standard input closed every question that would come back gets the
// answer that ends its loop, once, and the run ends with 1 and says that an
// answer was needed; nothing in BAZA changes.
TEST_F(OdtworzenieWKonsoli, ZamknieteWejscieKonczyKazdaPetle) {
    TOpisKopiiTestowej naDyskietce;
    naDyskietce.ArchiveExt = "kvp";
    naDyskietce.IloscDysk = 2;
    // The first diskette of a two-diskette set in the drive.
    const auto wlozPierwsza = [&](OdtworzenieWKonsoli& t) {
        std::filesystem::create_directories(t.Program() / "dyskietka1");
        ZapiszPlik(t.Program() / "dyskietka1/FIRMA.ini", OpisKopii(naDyskietce));
        ZapiszPlik(t.Program() / "dyskietka1/FIRMA.KVP", KvrKopii({{"FIRMA.gbk", "x"}}));
        t.FProgram->Wloz(t.Program() / "dyskietka1");
    };
    const struct {
        const char* Opis;
        const char* Zrodlo;
        std::function<void(OdtworzenieWKonsoli&)> Przygotuj;
        std::string Wejscie;
        std::string Pytanie;  // asked once, never again
        bool Rejestruje = false;  // the company is registered before the copy
    } przypadki[] = {
        {"dyskietka bez nośnika", "dyskietka", [](OdtworzenieWKonsoli& t) { t.FProgram->Wloz(""); }, "",
         "Włóż dyskietkę. Czy kontynuować?"},
        {"pierwsza dyskietka zestawu", "dyskietka", wlozPierwsza, "",
         "Proszę włożyć dyskietkę o nazwie \"Kopia FIRMA 2008_10 nr 1\""},
        {"druga dyskietka zestawu", "dyskietka", wlozPierwsza, "o\n",
         "Proszę włożyć dyskietkę o nazwie \"Kopia FIRMA 2008_10 nr 2\""},
        {"ponowienie kopiowania bazy", "automatyczna",
         [](OdtworzenieWKonsoli& t) {
             ZapiszKopie(t.Program().Arch(1), {}, ZipKopii({{"FIRMA.gbk", KopiaBazyFirmy()}}));
             // A link where the database goes: every attempt is refused.
             std::filesystem::create_symlink(t.Program() / "nie_ma", t.FProgram->Baza() + "/FIRMA.fdb");
         },
         "", "Czy spróbować jeszcze raz?", true},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.Opis);
        FProgram.reset();
        Program();
        p.Przygotuj(*this);
        const auto bezSystemowej = [&p](std::map<std::string, std::string> pliki) {
            if (p.Rejestruje)
                pliki.erase("systemkv.fdb");
            return pliki;
        };
        const auto baza = bezSystemowej(Zawartosc(FProgram->Baza()));
        TOpcjeKonsoli opcje = OpcjeDlaKopiiAutomatycznej();
        opcje.Zrodlo = p.Zrodlo;
        const auto poczatek = std::chrono::steady_clock::now();
        EXPECT_EQ(Uruchom(opcje, p.Wejscie), 1) << FWyjscie;
        EXPECT_LT(std::chrono::steady_clock::now() - poczatek, std::chrono::seconds(30));
        const size_t pierwsze = FWyjscie.find(p.Pytanie);
        EXPECT_NE(pierwsze, std::string::npos) << FWyjscie;
        EXPECT_EQ(FWyjscie.find(p.Pytanie, pierwsze + 1), std::string::npos) << FWyjscie;
        EXPECT_THAT(FWyjscie, HasSubstr(std::string("== Błąd ==\n") + kBrakOdpowiedzi));
        // The cause first, where the input ended, then the verdict; once.
        const size_t przyczyna = FWyjscie.find(kBrakOdpowiedzi);
        EXPECT_EQ(FWyjscie.find(kBrakOdpowiedzi, przyczyna + 1), std::string::npos) << FWyjscie;
        if (const size_t werdykt = FWyjscie.find(kNieudane); werdykt != std::string::npos) {
            EXPECT_LT(przyczyna, werdykt) << FWyjscie;
        }
        EXPECT_THAT(FWyjscie, Not(HasSubstr("wykonano poprawnie")));
        EXPECT_EQ(bezSystemowej(Zawartosc(FProgram->Baza())), baza);
    }
}

// The system-data question, typed or plain, at the end of input: the run
// stops there with 1 and writes nothing anywhere; asked on the run's own
// output. With --dane-systemowe the answer was given and nothing is asked.
TEST_F(OdtworzenieWKonsoli, ZamknieteWejscieNaPytaniuODaneSystemowe) {
    ZapiszKopie(Program().Arch(1), {},
                ZipKopii({{"FIRMA.gbk", KopiaBazyFirmy()}, {"systemkv.gbk", KopiaBazySystemowej()}}));
    const std::string inne = Program() / "inne";
    const struct {
        const char* Cel;
        std::string Pytanie;
    } przypadki[] = {
        {"firmy", "== Odtwarzanie danych systemowych ==\nZnaleziono dane systemowe."},
        {"inne", "Znaleziono dane systemowe.\nCzy odtworzyć również dane systemowe?"},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.Cel);
        const auto baza = Zawartosc(FProgram->Baza());
        TOpcjeKonsoli opcje = OpcjeDlaKopiiAutomatycznej();
        opcje.Cel = p.Cel == std::string("firmy") ? "firmy" : inne;
        EXPECT_EQ(Uruchom(opcje, ""), 1) << FWyjscie;
        const size_t pierwsze = FWyjscie.find(p.Pytanie);
        ASSERT_NE(pierwsze, std::string::npos) << FWyjscie;
        EXPECT_EQ(FWyjscie.find(p.Pytanie, pierwsze + 1), std::string::npos);
        EXPECT_THAT(FWyjscie, HasSubstr(kBrakOdpowiedzi));
        // No database was restored: the server was never asked.
        for (const auto& linia : FSkrypt.Przebieg())
            EXPECT_THAT(linia, Not(HasSubstr("Dearchiwizacja")));
        EXPECT_EQ(Zawartosc(FProgram->Baza()), baza);
        EXPECT_FALSE(fs::exists(inne));
    }
    EXPECT_THAT(Wiersze(Baza("systemkv.fdb"), "select IDENTYFIKATOR from FIRMA"), testing::ElementsAre("INNA"));

    TOpcjeKonsoli opcje = OpcjeDlaKopiiAutomatycznej();
    opcje.DaneSystemowe = "nie";
    EXPECT_EQ(Uruchom(opcje, ""), 0) << FWyjscie;
    EXPECT_THAT(FWyjscie, Not(HasSubstr("Znaleziono dane systemowe")));
    EXPECT_THAT(Wiersze(Baza("systemkv.fdb"), "select IDENTYFIKATOR from FIRMA order by ID_FIRMA"),
                testing::ElementsAre("INNA", "FIRMA"));
}

// Without the options, the first choice already needs an answer.
TEST_F(OdtworzenieWKonsoli, ZamknieteWejsciePrzyWyborzeNiczegoNieWybiera) {
    ZapiszKopie(Program().Arch(1), {}, ZipKopii({{"FIRMA.gbk", KopiaBazyFirmy()}}));
    EXPECT_EQ(Uruchom(TOpcjeKonsoli{}, ""), 1);
    EXPECT_THAT(FWyjscie, HasSubstr("Źródło kopii [1-3"));
    EXPECT_THAT(FWyjscie, Not(HasSubstr("Znalezione kopie firm")));
    EXPECT_THAT(FWyjscie, HasSubstr(kBrakOdpowiedzi));
}

// Text from a backup's description reaches the terminal with its control
// characters written out: no escape sequence or zero byte gets through.
TEST_F(OdtworzenieWKonsoli, ZnakiSterujaceZOpisuKopiiSaWidoczne) {
    TOpisKopiiTestowej opis;
    opis.NazwaSkr = "Firma\x1b]0;tytu\x01\x07 \x1b[2J";
    ZapiszKopie(Program().Arch(1) + "/2008_10", opis,
                ZipKopii({{"FIRMA.gbk", KopiaBazyFirmy()}, {"FIRMA.ini", OpisKopii(opis)}}));
    TOpcjeKonsoli opcje = OpcjeDlaKopiiAutomatycznej();
    opcje.Akceptuj = false;
    EXPECT_EQ(Uruchom(opcje, "n\n"), 1);
    EXPECT_THAT(FWyjscie, HasSubstr("  Opis firmy:      Firma\\x1B]0;tytu\\x01\\x07 \\x1B[2J\n"));
    EXPECT_EQ(FWyjscie.find('\x1b'), std::string::npos);
    EXPECT_EQ(FWyjscie.find('\x07'), std::string::npos);
}

// Relative paths given to the terminal count from its current directory:
// the source directory, and a destination that the copy creates, holding the
// database under its own name rather than a file named "cel\\FIRMA.fdb".
TEST_F(OdtworzenieWKonsoli, WzgledneSciezkiOdBiezacegoKatalogu) {
    TOpisKopiiTestowej opis;
    opis.ArchiveExt = "kvp";
    ZapiszKopie(Program() / "kopie", opis, KvrKopii({{"FIRMA.gbk", KopiaBazyFirmy()}}));
    // The terminal runs in the program directory; the test's own directory comes back on every way out.
    struct TBiezacyKatalog {
        fs::path Poprzedni = fs::current_path();
        explicit TBiezacyKatalog(const std::string& katalog) { fs::current_path(katalog); }
        ~TBiezacyKatalog() { fs::current_path(Poprzedni); }
    };
    std::optional<TBiezacyKatalog> biezacy(std::in_place, Program().Katalog());
    TOpcjeKonsoli opcje;
    opcje.Zrodlo = "inna";
    opcje.Sciezka = "kopie";
    opcje.Firma = "FIRMA";
    opcje.Cel = "cel/rel2";
    opcje.Akceptuj = true;
    const int wynik = Uruchom(opcje, "");
    biezacy.reset();

    EXPECT_EQ(wynik, 0) << FWyjscie;
    EXPECT_THAT(Zawartosc(Program() / "cel"), testing::ElementsAre(testing::Key("rel2/FIRMA.fdb")));
    for (const auto& wpis : fs::directory_iterator(Program().Katalog()))
        EXPECT_EQ(wpis.path().filename().string().find('\\'), std::string::npos) << wpis.path();
}

TEST_F(OdtworzenieWKonsoli, NieznanaFirma) {
    ZapiszKopie(Program().Arch(1), {}, ZipKopii({{"FIRMA.gbk", KopiaBazyFirmy()}}));
    TOpcjeKonsoli opcje = OpcjeDlaKopiiAutomatycznej();
    opcje.Firma = "INNA";
    EXPECT_EQ(Uruchom(opcje, ""), 1);
    EXPECT_THAT(FWyjscie, HasSubstr("== Błąd ==\nNie znaleziono kopii firmy INNA."));
}

}  // namespace
}  // namespace ramvel::testy
