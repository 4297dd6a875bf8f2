// The engine end to end on archives the tests make: options, targets, masks,
// existing and read-only files, dates, the windows and their texts, cancelling,
// and damage of every kind ending as a failure without leaving the destination.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <chrono>
#include <random>
#include <sstream>

#include "archive/kvr/paczki.h"
#include "archive/kvr/przeglad_kvr.h"
#include "archive/paker.h"
#include "archive/pomoc/zapis_kvr.h"
#include "files/sciezki.h"
#include "platform/cp1250.h"
#include "platform/srodowisko.h"
#include "ui/konsola/okna_paka_konsoli.h"
#include "ui/skrypt/okna_paka_skryptu.h"
#include "ui/skrypt/skrypt.h"
#include "wspolne/testy.h"

namespace ramvel {
namespace {

using testy::TZapisKvr;
using ::testing::Contains;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
namespace fs = std::filesystem;

// Returns exactly `ile` bytes of text built from a seeded mt19937, so a given seed always yields
// the same content.
std::string Dane(size_t ile, unsigned ziarno) {
    std::mt19937 los(ziarno);
    std::string dane;
    while (dane.size() < ile)
        dane += "pozycja " + std::to_string(los() % 5000) + "; ";
    dane.resize(ile);
    return dane;
}

// Sorted paths relative to `katalog` for every entry, directories included, so a comparison checks
// the tree's shape as well as its files. Directory symlinks are not descended, because
// recursive_directory_iterator does not follow them by default.
std::vector<std::string> Pliki(const std::string& katalog) {
    std::vector<std::string> pliki;
    for (const auto& wpis : fs::recursive_directory_iterator(katalog))
        pliki.push_back(fs::relative(wpis.path(), katalog).string());
    std::sort(pliki.begin(), pliki.end());
    return pliki;
}

class Paker : public ::testing::Test {
protected:
    void SetUp() override {
        // File dates are DOS local times, so fixing TZ makes the expected epoch values the same on
        // every machine.
        setenv("TZ", "Europe/Warsaw", 1);
        tzset();
        // Counts the engine's beeps. Tests compare the count before and after a run to see whether
        // the engine signalled a failure.
        UstawSygnalDzwiekowy([this](uint32_t) { ++Sygnaly; });
        fs::create_directories(Kopie);
        fs::create_directories(Cel);
    }
    void TearDown() override {
        // The callback captures `this`, so it is removed before the fixture is destroyed.
        UstawSygnalDzwiekowy(nullptr);
        EXPECT_THAT(Skrypt.Bledy(), IsEmpty());
    }

    // The archive written as volumes into kopie/; returns the first volume.
    std::string Archiwum(const std::string& bajty, size_t rozmiarPaczki = size_t{1} << 30,
                         const std::string& nazwa = "KOPIA.KVP") {
        // The bytes are cut into volumes of `rozmiarPaczki` bytes each. The 1 GiB default keeps
        // every archive in these tests in a single volume.
        const std::string pierwsza = Kopie + "/" + nazwa;
        testy::ZapiszPaczki(pierwsza, testy::Potnij(bajty, rozmiarPaczki));
        return pierwsza;
    }

    testy::TKatalogTymczasowy Katalog;
    const std::string Kopie = Katalog / "kopie";
    const std::string Cel = Katalog / "cel";
    TSkrypt Skrypt;
    TOknaPakaSkryptu Okna{Skrypt};
    int Sygnaly = 0;
};

// By the UstawOpcje table, "+o+y+w-p" means overwrite, answer yes, show the window and drop stored
// paths. So "dane\FIRMA.GBK" lands directly in Cel and replaces the read-only file.
TEST_F(Paker, OpcjeOdtwarzaniaNadpisujaPlikTylkoDoOdczytuWSamymKatalogu) {
    fs::create_directories(Cel);
    testy::ZapiszPlik(Cel + "/FIRMA.GBK", "stara zawartość");
    ASSERT_TRUE(UstawTylkoDoOdczytu(Cel + "/FIRMA.GBK", true));
    const std::string dane = Dane(80000, 1);
    testy::TOpcjePliku opcje;
    opcje.Data = testy::DataDos(2020, 7, 1, 12, 30, 44);
    const std::string archiwum = Archiwum(TZapisKvr().Plik("dane\\FIRMA.GBK", dane, opcje).Terminator().Bajty());

    Tpaker paker;
    EXPECT_TRUE(paker.Dekompresuj("+o+y+w-p", archiwum, Cel, ""));

    EXPECT_EQ(Pliki(Cel), std::vector<std::string>{"FIRMA.GBK"});
    EXPECT_EQ(testy::CzytajPlik(Cel + "/FIRMA.GBK"), dane);
    struct stat s{};
    ASSERT_EQ(stat((Cel + "/FIRMA.GBK").c_str(), &s), 0);
    std::tm czas{};
    // tm_year counts from 1900 and tm_mon from 0, so this is 1 July 2020. tm_isdst -1 lets mktime
    // apply Warsaw summer time, which is in force in July.
    czas.tm_year = 120, czas.tm_mon = 6, czas.tm_mday = 1, czas.tm_hour = 12, czas.tm_min = 30, czas.tm_sec = 44;
    czas.tm_isdst = -1;
    EXPECT_EQ(s.st_mtime, std::mktime(&czas));  // local time, summer time included
    EXPECT_EQ(Sygnaly, 0);
    // After the file the name is cleared, and "Koniec" is shown before the window closes.
    EXPECT_EQ(Skrypt.Przebieg(), (std::vector<std::string>{
                                     "Postęp: otwarte",
                                     "Postęp: tytuł Odtwarzanie z archiwum: KOPIA.KVP",
                                     "Postęp: plik FIRMA.GBK",
                                     "Postęp: plik ",
                                     "Postęp: plik Koniec",
                                     "Postęp: zamknięte",
                                 }));
    // The overall bar ends exactly at its maximum.
    EXPECT_EQ(Okna.Stan().PozycjaCalosci, Okna.Stan().MaksimumCalosci);
}

// Someone who may write to the destination plants links: the engine writes
// through none of them, and nothing outside the destination changes, neither
// its bytes nor its mode. Each case fails the run with the link named.
TEST_F(Paker, DowiazaniaWKatalogDocelowymNieSaNigdyPrzechodzone) {
    // The target tree lives beside Cel, outside the destination the engine was given.
    const std::string poza = Katalog / "poza";
    const struct {
        const char* Opis;
        const char* Opcje;
        const char* Nazwa;       // stored name
        const char* Dowiazanie;  // planted in the destination, to `poza`/...
        const char* DoCzego;
    } przypadki[] = {
        {"katalog prowadzący na zewnątrz", "+y-w", "dane\\b.txt", "dane", ""},
        {"plik do zastąpienia", "+o+y-w", "b.txt", "b.txt", "b.txt"},
        {"bez ścieżek, plik do zastąpienia", "+o+y-w-p", "x\\b.txt", "b.txt", "b.txt"},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.Opis);
        fs::remove_all(Cel);
        fs::remove_all(poza);
        fs::create_directories(Cel);
        fs::create_directories(poza);
        testy::ZapiszPlik(poza + "/b.txt", "cenne");
        // Read-only outside: "+o" must not give it a write right through the link.
        chmod((poza + "/b.txt").c_str(), 0444);
        // With DoCzego empty, the link points at the `poza` directory itself, so a stored
        // "dane\b.txt" would resolve into `poza`.
        fs::create_symlink(poza + "/" + p.DoCzego, Cel + "/" + p.Dowiazanie);
        const std::string archiwum = Archiwum(TZapisKvr().Plik(p.Nazwa, "z kopii").Terminator().Bajty());
        // This is the path the engine tries to create, which its error message names.
        const std::string cel = Cel + "/" + (std::string(p.Dowiazanie) == "dane" ? "dane/b.txt" : "b.txt");
        // Each case must end with the create error that carries the system text for ELOOP, and
        // with no write.
        Skrypt.Blad("Wystąpił błąd o treści: Nie można utworzyć pliku \"" + cel + "\". " + OpisBleduSystemu(ELOOP));
        Tpaker paker;
        EXPECT_FALSE(paker.Dekompresuj(p.Opcje, archiwum, Cel, ""));
        EXPECT_EQ(testy::CzytajPlik(poza + "/b.txt"), "cenne");
        struct stat s{};
        ASSERT_EQ(stat((poza + "/b.txt").c_str(), &s), 0);
        // Only permission bits are compared. The 0444 mode must survive even under "+o".
        EXPECT_EQ(s.st_mode & 07777, 0444u);
        // Nothing new may appear in `poza`.
        EXPECT_EQ(Pliki(poza), std::vector<std::string>{"b.txt"});
        // The planted link must still be there, not replaced by a regular file.
        EXPECT_TRUE(fs::is_symlink(Cel + "/" + p.Dowiazanie));
    }
}

TEST_F(Paker, KoniecBezPauzyGdyNieMaOknaNaEkranie) {
    // The pause that lets a window's full bars be seen is for windows on the
    // screen only: a run through the terminal's or the script's windows ends
    // as soon as its work does.
    const std::string archiwum = Archiwum(TZapisKvr().Plik("A.TXT", Dane(1000, 3)).Terminator().Bajty());
    std::istringstream wejscie;
    std::ostringstream wyjscie;
    TKonsola konsola(wejscie, wyjscie);
    TOknaPakaKonsoli okna(konsola, true);
    // Both fronts are tried. UstawOknaPaka returns the previous front, which is put back after
    // each.
    for (IOknaPaka* front : {static_cast<IOknaPaka*>(&Okna), static_cast<IOknaPaka*>(&okna)}) {
        IOknaPaka* poprzednie = UstawOknaPaka(front);
        EXPECT_FALSE(OknaPaka().OtworzPostep()->NaEkranie());
        // The shortest of three runs is taken so that one slow run on a loaded machine does not
        // fail the bound.
        auto najkrotszy = std::chrono::steady_clock::duration::max();
        for (int proba = 0; proba < 3; ++proba) {
            const auto start = std::chrono::steady_clock::now();
            EXPECT_TRUE(Tpaker().Dekompresuj("+o+y", archiwum, Cel, ""));
            najkrotszy = std::min(najkrotszy, std::chrono::steady_clock::now() - start);
        }
        UstawOknaPaka(poprzednie);
        EXPECT_LT(najkrotszy, std::chrono::milliseconds(150)) << (front == &Okna ? "skrypt" : "terminal");
    }
}

// Stored Windows-1250 names with backslashes become UTF-8 paths with slashes, and intermediate
// directories are created as needed.
TEST_F(Paker, ZachowaneSciezkiINazwyZWindows1250) {
    const std::string archiwum = Archiwum(TZapisKvr()
                                              .Plik("dane\\\xA3\xF3\x64\x9F.TXT", "łódź")  // Łódź in Windows-1250
                                              .Plik("dane\\pod\\B.GBK", Dane(100, 2))
                                              .Bajty());
    Tpaker paker;
    EXPECT_TRUE(paker.Dekompresuj("", archiwum, Cel, ""));
    EXPECT_EQ(Pliki(Cel), (std::vector<std::string>{"dane", "dane/pod", "dane/pod/B.GBK", "dane/Łódź.TXT"}));
}

// "-w" opens no window, yet the error list is still shown once through Skrypt. After it is shown
// Bledy() is empty, and the run counts as a success without a beep.
TEST_F(Paker, IstniejacyPlikBezNadpisywaniaTrafiaNaListeBledow) {
    fs::create_directories(Cel);
    testy::ZapiszPlik(Cel + "/A.TXT", "nie ruszać");
    const std::string archiwum =
        Archiwum(TZapisKvr().Plik("A.TXT", Dane(70000, 3)).Plik("B.TXT", "bbb").Terminator().Bajty());
    Skrypt.Oczekuj("Błędy - Komunikaty",
                   "000 - Plik : \"" + Cel +
                       "/A.TXT\" nie został zdekompresowany ponieważ istnieje plik o tej nazwie. Użyj \"+o\".",
                   "Zamknij");
    Tpaker paker;
    EXPECT_TRUE(paker.Dekompresuj("-w", archiwum, Cel, ""));
    EXPECT_EQ(testy::CzytajPlik(Cel + "/A.TXT"), "nie ruszać");
    EXPECT_EQ(testy::CzytajPlik(Cel + "/B.TXT"), "bbb");
    EXPECT_EQ(Sygnaly, 0);
    EXPECT_EQ(Okna.LiczbaOtwarc(), 0);
    EXPECT_THAT(paker.Bledy(), IsEmpty());
}

// Masks are separated by ';'. "*.GBK" selects both FIRMA.GBK and X.gbk regardless of case, while
// A.TXT is read past but never created.
TEST_F(Paker, MaskiWybierajaPlikiPominieteSaCzytaneBezRuchuPaskow) {
    const std::string archiwum = Archiwum(TZapisKvr()
                                              .Plik("dane\\A.TXT", Dane(50000, 4))
                                              .Plik("dane\\FIRMA.GBK", Dane(3000, 5))
                                              .Plik("X.gbk", "x")
                                              .Terminator()
                                              .Bajty());
    bool wPominietym = false;
    int ruchyWPominietym = 0;
    // Called at every window state change. A skipped section starts when the name gets the
    // "pomijanie : " prefix and ends when the name is cleared. Any bar position other than zero
    // inside it counts as a move.
    Okna.PoZmianie([&](const TStanOknaPaka& stan) {
        if (stan.NazwaPliku.rfind("pomijanie : ", 0) == 0)
            wPominietym = true;
        else if (stan.NazwaPliku.empty())
            wPominietym = false;
        if (wPominietym && (stan.PozycjaPliku != 0 || stan.PozycjaCalosci != 0))
            ++ruchyWPominietym;
    });
    Tpaker paker;
    EXPECT_TRUE(paker.Dekompresuj("+o", archiwum, Cel, "*.GBK;C:\\dane\\*.*"));
    EXPECT_EQ(Pliki(Cel), (std::vector<std::string>{"X.gbk", "dane", "dane/FIRMA.GBK"}));
    EXPECT_THAT(Skrypt.Przebieg(), Contains("Postęp: plik pomijanie : A.TXT"));
    EXPECT_EQ(ruchyWPominietym, 0);
}

// The whole path is matched, case-insensitively including Polish letters. "*.*" also matches names
// with no dot (README, and "*dane.*" against "dane"). '?' takes one character, and brackets take a
// range with '!' negating it.
TEST(MaskiPakera, PasujeDoMaskiIJestSciezka) {
    struct TPrzypadek {
        std::string Sciezka, Maska;
        bool Pasuje;
    };
    const std::vector<TPrzypadek> przypadki = {
        {"/t/cel/dane/FIRMA.GBK", "*.GBK", true},
        {"/t/cel/firma.gbk", "*.GBK", true},
        {"/t/cel/ŁÓDŹ.GBK", "*łódź.gbk", true},
        {"/t/cel/LODZ.GBK", "*ŁÓDŹ.GBK", false},
        {"/t/cel/README", "*.*", true},
        {"/t/cel/A.TXT", ".*", false},
        {"/t/cel/A1.TXT", "*A?.TXT", true},
        {"/t/cel/AB.TXT", "*A[0-9].TXT", false},
        {"/t/cel/A7.TXT", "*A[0-9].TXT", true},
        {"/t/cel/A7.TXT", "*A[!0-9].TXT", false},
        {"/t/cel/dane", "*dane.*", true},
        {"/t/cel/dane.gbk", "*dane.*", true},
        {"/t/cel/danex", "*dane.*", false},
        {"/t/cel/A.TXT", "/t/cel/A.TXT", true},
        {"/t/cel/A.TXT", "A.TXT", false},  // the whole path is matched
    };
    for (const auto& p : przypadki)
        EXPECT_EQ(Tpaker::PasujeDoMaski(p.Sciezka, p.Maska), p.Pasuje) << p.Sciezka << " / " << p.Maska;
    // Drive letter with backslash, and UNC with either slash, count as paths. A bare drive prefix,
    // a single leading slash and the empty string do not.
    for (const std::string sciezka : {"C:\\dane\\*.*", "\\\\serwer\\*", "//serwer/*"})
        EXPECT_TRUE(Tpaker::JestSciezka(sciezka)) << sciezka;
    for (const std::string maska : {"*.GBK", "C:*.*", "/t/*", ""})
        EXPECT_FALSE(Tpaker::JestSciezka(maska)) << maska;
    // A bracket left open throws EBlad whose position is 1-based: in "A[b" the '[' is at 2, in
    // "[x" at 1.
    try {
        Tpaker::PasujeDoMaski("A", "A[b");
        ADD_FAILURE() << "zła maska przyjęta";
    } catch (const EBlad& blad) {
        EXPECT_STREQ(blad.what(), "'A[b' is an invalid mask at (2)");
    }
}

// A bad mask ends the run with the EBlad text under the "Wystąpił błąd o treści:" prefix, and with
// one beep.
TEST_F(Paker, ZlaMaskaKonczyPrzebiegKomunikatem) {
    const std::string archiwum = Archiwum(TZapisKvr().Plik("A.TXT", "a").Bajty());
    Skrypt.Blad("Wystąpił błąd o treści: '[x' is an invalid mask at (1)");
    Tpaker paker;
    EXPECT_FALSE(paker.Dekompresuj("-w", archiwum, Cel, "[x"));
    EXPECT_EQ(Sygnaly, 1);
}

// Column order follows TPrzypadek. Characters that are not options, such as " x ", and the
// uppercase "+V2000" leave the fields at their defaults. The size is the given number × 1000 and
// runs to ';' or the end, so in "+v1440+o" the text "1440+o" is invalid and prompts the question.
TEST_F(Paker, UstawOpcje) {
    struct TPrzypadek {
        std::string Opcje;
        const char* Odpowiedz;  // the answer to the question about the volume size, nullptr: no question
        bool Wynik;
        int32_t RozmiarPaczki;
        bool Nadpisuj, ZawszeTak, PokazOkno, ZachowajSciezki, BledyBezPytania, PrzywracajDaty, Rekurencja;
    };
    const std::vector<TPrzypadek> przypadki = {
        {"", nullptr, true, 0, false, false, true, true, true, true, false},
        {"+o+y+w-p", nullptr, true, 0, true, true, true, false, true, true, false},
        {"-p+o x -d-e-w+r+y", nullptr, true, 0, true, true, false, false, false, false, true},
        {"+V2000", nullptr, true, 0, false, false, true, true, true, true, false},
        {"+v1440;+o", nullptr, true, 1440000, true, false, true, true, true, true, false},
        {"+v1440+o", "&Tak", true, 1440000, true, false, true, true, true, true, false},
        {"+v1440+o", "&Nie", false, 0, true, false, true, true, true, true, false},
        {"+v", "&Tak", true, 1440000, false, false, true, true, true, true, false},
        {"+v99999999", "&Tak", true, 1440000, false, false, true, true, true, true, false},
    };
    for (const auto& p : przypadki) {
        if (p.Odpowiedz) {
            // The question quotes everything after "+v", matching how the engine reads the size to
            // the end of the string.
            const std::string liczba = p.Opcje.substr(p.Opcje.find("+v") + 2);
            Skrypt.Pytanie("Ciag: " + liczba + " nie jest prawidłowym rozmiarem paczki. Przyjąć rozmiar standardowy 1,44MB ?",
                           p.Odpowiedz);
        }
        Tpaker paker;
        // Answering "&Nie" to the size question makes UstawOpcje return false. An empty,
        // non-numeric or too large size answered "&Tak" falls back to 1,440,000.
        EXPECT_EQ(paker.UstawOpcje(p.Opcje), p.Wynik) << p.Opcje;
        if (!p.Wynik)
            continue;
        EXPECT_EQ(paker.RozmiarPaczki, p.RozmiarPaczki) << p.Opcje;
        EXPECT_EQ(paker.Nadpisuj, p.Nadpisuj) << p.Opcje;
        EXPECT_EQ(paker.ZawszeTak, p.ZawszeTak) << p.Opcje;
        EXPECT_EQ(paker.PokazOkno, p.PokazOkno) << p.Opcje;
        EXPECT_EQ(paker.ZachowajSciezki, p.ZachowajSciezki) << p.Opcje;
        EXPECT_EQ(paker.BledyBezPytania, p.BledyBezPytania) << p.Opcje;
        EXPECT_EQ(paker.PrzywracajDaty, p.PrzywracajDaty) << p.Opcje;
        EXPECT_EQ(paker.Rekurencja, p.Rekurencja) << p.Opcje;
    }
}

// The refusal stops the run before the archive is looked for, so the nonexistent path gives no
// error, no beep and no window.
TEST_F(Paker, OdmowaRozmiaruPaczkiKonczyBezDzialania) {
    Skrypt.Pytanie("Ciag: x nie jest prawidłowym rozmiarem paczki. Przyjąć rozmiar standardowy 1,44MB ?", "&Nie");
    Tpaker paker;
    EXPECT_FALSE(paker.Dekompresuj("+vx", "/nie/ma/KOPIA.KVP", Cel, ""));
    EXPECT_EQ(Sygnaly, 0);
    EXPECT_EQ(Okna.LiczbaOtwarc(), 0);
}

// A name without extension gets ".KVP" appended, and the missing-archive message shows the
// appended name. An empty name has its own message, and each failed run beeps once more.
TEST_F(Paker, NazwaBezRozszerzeniaIBrakujaceArchiwum) {
    Archiwum(TZapisKvr().Plik("A.TXT", "a").Bajty(), 1 << 30, "BEZ.KVP");
    Tpaker paker;
    EXPECT_TRUE(paker.Dekompresuj("-w", Kopie + "/BEZ", Cel, ""));
    EXPECT_EQ(testy::CzytajPlik(Cel + "/A.TXT"), "a");

    Skrypt.Blad("Plik archiwum : \"" + Kopie + "/BRAK.KVP\" nie istnije.");
    Tpaker drugi;
    EXPECT_FALSE(drugi.Dekompresuj("", Kopie + "/BRAK", Cel, ""));
    EXPECT_EQ(Sygnaly, 1);

    Skrypt.Blad("Brak nazwy archiwum do dekompresji.");
    Tpaker trzeci;
    EXPECT_FALSE(trzeci.Dekompresuj("", "", Cel, ""));
    EXPECT_EQ(Sygnaly, 2);
}

// "Nie" fails the run and creates nothing. "Tak" and "+y" both create every missing level. A path
// under a regular file cannot be created, so the error is listed and the run fails.
TEST_F(Paker, BrakujacyKatalogDocelowy) {
    const std::string archiwum = Archiwum(TZapisKvr().Plik("A.TXT", "a").Bajty());
    const std::string gleboki = Cel + "/a/b/c";
    {
        Skrypt.Pytanie("Brak katalogu :\"" + gleboki + "\". Utowrzyć?", "&Nie");
        Tpaker paker;
        EXPECT_FALSE(paker.Dekompresuj("-w", archiwum, gleboki, ""));
        EXPECT_FALSE(KatalogIstnieje(gleboki));
        EXPECT_EQ(Sygnaly, 1);
    }
    {
        Skrypt.Pytanie("Brak katalogu :\"" + gleboki + "\". Utowrzyć?", "&Tak");
        Tpaker paker;
        EXPECT_TRUE(paker.Dekompresuj("-w", archiwum, gleboki, ""));
        EXPECT_TRUE(PlikIstnieje(gleboki + "/A.TXT"));
    }
    {
        Tpaker paker;  // "+y": no question, all levels made
        EXPECT_TRUE(paker.Dekompresuj("-w+y", archiwum, Cel + "/x/y", ""));
        EXPECT_TRUE(PlikIstnieje(Cel + "/x/y/A.TXT"));
    }
    {
        testy::ZapiszPlik(Katalog / "plik", "");
        Skrypt.Oczekuj("Błędy - Komunikaty", "000 - Nie można utworzyć katalogu :\"" + Katalog / "plik/pod" + "\".",
                       "Zamknij");
        Tpaker paker;
        EXPECT_FALSE(paker.Dekompresuj("-w+y", archiwum, Katalog / "plik/pod", ""));
    }
}

// "-e" asks before the error list is shown, and even "+y" does not answer that question. Declining
// keeps the lines in Bledy(); showing them clears it.
TEST_F(Paker, OpcjaEPytaOListeBledow) {
    fs::create_directories(Cel);
    testy::ZapiszPlik(Cel + "/A.TXT", "");
    testy::ZapiszPlik(Cel + "/B.TXT", "");
    const std::string archiwum = Archiwum(TZapisKvr().Plik("A.TXT", "a").Plik("B.TXT", "b").Bajty());
    const std::string pytanie = "Podczas dekompresji archiwum \"" + archiwum + "\" powstały błędy. Pokazać listę?";
    {
        Skrypt.Pytanie(pytanie, "&Nie");
        Tpaker paker;
        EXPECT_TRUE(paker.Dekompresuj("-e-w+y", archiwum, Cel, ""));
        EXPECT_EQ(paker.Bledy().size(), 2u);  // declined: the lines stay
    }
    {
        Skrypt.Pytanie(pytanie, "&Tak");
        Skrypt.Oczekuj("Błędy - Komunikaty",
                       "000 - Plik : \"" + Cel + "/A.TXT\" nie został zdekompresowany ponieważ istnieje plik o tej nazwie. Użyj \"+o\".\n"
                       "001 - Plik : \"" + Cel + "/B.TXT\" nie został zdekompresowany ponieważ istnieje plik o tej nazwie. Użyj \"+o\".",
                       "Zamknij");
        Tpaker paker;
        EXPECT_TRUE(paker.Dekompresuj("-e-w", archiwum, Cel, ""));
        EXPECT_THAT(paker.Bledy(), IsEmpty());
    }
}

// Numbers are zero-padded to three digits. At 1000 the first three characters of "1000" remain,
// giving "100".
TEST_F(Paker, DodajBladNumerujeOdZera) {
    Tpaker paker;
    for (int i = 0; i < 1001; ++i)
        paker.DodajBlad("x");
    EXPECT_EQ(paker.Bledy()[0], "000 - x");
    EXPECT_EQ(paker.Bledy()[99], "099 - x");
    EXPECT_EQ(paker.Bledy()[999], "999 - x");
    EXPECT_EQ(paker.Bledy()[1000], "100 - x");  // longer numbers cut to three characters
}

// Cancelling once B.TXT's bar moves deletes the partly written B.TXT, keeps A.TXT and never
// reaches C.TXT. It also beeps once and leaves the window closed.
TEST_F(Paker, AnulujWDrugimPlikuUsuwaGo) {
    const std::string archiwum =
        Archiwum(TZapisKvr().Plik("A.TXT", Dane(40000, 6)).Plik("B.TXT", Dane(100000, 7)).Plik("C.TXT", "c").Bajty());
    Okna.AnulujGdy([](const TStanOknaPaka& stan) { return stan.NazwaPliku == "B.TXT" && stan.PozycjaPliku > 0; });
    Tpaker paker;
    EXPECT_FALSE(paker.Dekompresuj("", archiwum, Cel, ""));
    EXPECT_EQ(Pliki(Cel), std::vector<std::string>{"A.TXT"});
    EXPECT_EQ(Sygnaly, 1);
    EXPECT_THAT(Skrypt.Przebieg(), Contains("Postęp: Anuluj"));
    EXPECT_FALSE(Okna.Stan().Otwarte);
}

// With "-w" no window exists, so OnPostep is never called and the cancelling predicate is never
// asked.
TEST_F(Paker, BezOknaNieMaPostepuAniAnulowania) {
    const std::string archiwum = Archiwum(TZapisKvr().Plik("A.TXT", Dane(70000, 8)).Bajty());
    Okna.AnulujGdy([](const TStanOknaPaka&) { return true; });
    int postepy = 0;
    Tpaker paker;
    paker.OnPostep = [&](Tpaker&, int32_t, int32_t) { ++postepy; };
    EXPECT_TRUE(paker.Dekompresuj("-w", archiwum, Cel, ""));
    EXPECT_EQ(postepy, 0);
    EXPECT_EQ(Okna.LiczbaOtwarc(), 0);
    EXPECT_THAT(Skrypt.Przebieg(), IsEmpty());
}

TEST_F(Paker, ZdarzeniaIPostepWJednostkachKilobajta) {
    // Stored blocks (no coding): the overall bar follows the stored lengths.
    testy::TOpcjePliku opcje;
    // Turning off the coder's runs and copies makes the blocks stored, so the progress follows the
    // stored lengths given below.
    opcje.Koder.Runy = opcje.Koder.Kopie = false;
    const std::string archiwum = Archiwum(TZapisKvr().Plik("A.TXT", Dane(100000, 9), opcje).Terminator().Bajty());
    std::vector<std::string> zdarzenia;
    Tpaker paker;
    paker.OnPrzedPlikiem = [&](Tpaker&, const std::string& s) { zdarzenia.push_back("przed " + NazwaPliku(s)); };
    paker.OnPoPliku = [&](Tpaker&, const std::string& s) { zdarzenia.push_back("po " + NazwaPliku(s)); };
    // OnPostep gets the overall position and maximum, both in 1024-byte units.
    paker.OnPostep = [&](Tpaker&, int32_t pozycja, int32_t maksimum) {
        zdarzenia.push_back(std::to_string(pozycja) + "/" + std::to_string(maksimum));
    };
    EXPECT_TRUE(paker.Dekompresuj("", archiwum, Cel, ""));
    // Volume: 100,000 + 4 blocks' overhead... = 100,048 bytes -> 97 units;
    // blocks of 32,769 stored bytes add 32 each, the last (1,697) adds 1.
    EXPECT_EQ(zdarzenia, (std::vector<std::string>{"przed A.TXT", "32/97", "64/97", "96/97", "97/97", "po A.TXT"}));
    EXPECT_EQ(Okna.Stan().Procent, "100 %");
}

// 5000 bytes cut into 2000-byte volumes gives a first volume and two continuations. The title is
// updated as each is reached, and Archiwum() reports the last one read.
TEST_F(Paker, TytulOknaPodazaZaPaczkami) {
    testy::TOpcjePliku opcje;
    opcje.Koder.Runy = opcje.Koder.Kopie = false;
    const std::string archiwum = Archiwum(TZapisKvr().Plik("A.TXT", Dane(5000, 10), opcje).Terminator().Bajty(), 2000);
    Tpaker paker;
    EXPECT_TRUE(paker.Dekompresuj("", archiwum, Cel, ""));
    std::vector<std::string> tytuly;
    for (const auto& linia : Skrypt.Przebieg())
        if (linia.rfind("Postęp: tytuł", 0) == 0)
            tytuly.push_back(linia.substr(linia.find(':', 10) + 2));
    EXPECT_EQ(tytuly, (std::vector<std::string>{"KOPIA.KVP", "KOPIA.s00", "KOPIA.s01"}));
    EXPECT_EQ(paker.Archiwum(), Kopie + "/KOPIA.s01");
}

// Diskettes carry KOPIA.S00 where the engine asks for KOPIA.s00; the set is
// found as it is where it was made, whatever the letter case.
TEST_F(Paker, PaczkiZNazwamiWInnejWielkosciLiter) {
    const std::string dane = Dane(5000, 12);
    const auto paczki = testy::Potnij(TZapisKvr().Plik("A.TXT", dane).Terminator().Bajty(), 600);
    // At least three volumes make sure more than one continuation name, with its case changed,
    // must be found.
    ASSERT_GE(paczki.size(), 3u);
    for (size_t i = 0; i < paczki.size(); ++i)
        testy::ZapiszPlik(Kopie + (i == 0 ? "/KOPIA.KVP" : "/KOPIA.S0" + std::to_string(i - 1)), paczki[i]);
    Tpaker paker;
    EXPECT_TRUE(paker.Dekompresuj("-w", Kopie + "/KOPIA.KVP", Cel, ""));
    EXPECT_EQ(testy::CzytajPlik(Cel + "/A.TXT"), dane);
}

// A negative stored size only adds an error line. The decoded bytes are still written, and the run
// succeeds.
TEST_F(Paker, UjemnyRozmiarDajeLinieBleduIPlikJestZapisany) {
    testy::TOpcjePliku opcje;
    opcje.Rozmiar = -5;
    const std::string archiwum = Archiwum(TZapisKvr().Plik("A.TXT", "abcdef", opcje).Bajty());
    Skrypt.Oczekuj("Błędy - Komunikaty",
                   "000 - Błędna informacja o rozmiarze pliku przed kompresją : \"" + Cel + "/A.TXT\".", "Zamknij");
    Tpaker paker;
    EXPECT_TRUE(paker.Dekompresuj("-w", archiwum, Cel, ""));
    EXPECT_EQ(testy::CzytajPlik(Cel + "/A.TXT"), "abcdef");
}

// Each kind of damage must fail the run with its own message and exactly one more beep. Cases
// longer than `dobre` reach the end of A.TXT, so A.TXT must stay on disk.
TEST_F(Paker, UszkodzeniaKonczaPrzebiegPorazka) {
    struct TPrzypadek {
        const char* Opis;
        std::string Bajty;
        std::string Komunikat;
    };
    testy::TOpcjePliku zlyZnacznik;
    // An end marker of 1 is damage here, and a stated size of 7 against 3 decoded bytes is another
    // kind.
    zlyZnacznik.ZnacznikKonca = 1;
    testy::TOpcjePliku zlyRozmiar;
    zlyRozmiar.Rozmiar = 7;
    const std::string dobre = TZapisKvr().Plik("A.TXT", "aaa").Bajty();
    const std::vector<TPrzypadek> przypadki = {
        {"znacznik", TZapisKvr().Plik("A.TXT", "aaa").Plik("B.TXT", "bbb", zlyZnacznik).Bajty(),
         "Błąd odczytu zakończenia pliku. Archiwum \"" + Kopie +
             "/KOPIA.KVP\" jest uszkodzone: błąd odczytu zakończenia pliku \"B.TXT\"."},
        {"rozmiar", TZapisKvr().Plik("A.TXT", "aaa").Plik("B.TXT", "bbb", zlyRozmiar).Bajty(),
         "Rozmiar pliku po dekompresji jest różny od rozmiaru przed kompresją. Archiwum \"" + Kopie +
             "/KOPIA.KVP\" jest uszkodzone: plik \"B.TXT\" ma po dekompresji 3 bajtów zamiast 7."},
        {"ucięte", TZapisKvr().Plik("A.TXT", "aaa").Plik("B.TXT", Dane(5000, 11)).Bajty().substr(0, 200),
         "Archiwum \"" + Kopie + "/KOPIA.KVP\" jest niekompletne: kończy się w pliku \"B.TXT\". Brak paczki \"" + Kopie +
             "/KOPIA.s00\" albo archiwum zostało ucięte."},
        {"sygnatura", "K#V#X@101@", "Plik : \"" + Kopie + "/KOPIA.KVP\" nie jest prawidłowym archiwum KVR."},
        {"wersja", "K#V#R@102@", "Plik : \"" + Kopie + "/KOPIA.KVP\" został skompresowany nowszą wersją programu kompresującego."},
    };
    for (const auto& p : przypadki) {
        fs::remove_all(Cel);
        fs::create_directories(Cel);
        Skrypt.Blad(p.Komunikat);
        Tpaker paker;
        const int sygnalyPrzed = Sygnaly;
        EXPECT_FALSE(paker.Dekompresuj("-w", Archiwum(p.Bajty), Cel, "")) << p.Opis;
        EXPECT_EQ(Sygnaly, sygnalyPrzed + 1) << p.Opis;
        if (p.Bajty.size() > dobre.size()) {  // what came before the damage stays
            EXPECT_EQ(testy::CzytajPlik(Cel + "/A.TXT"), "aaa") << p.Opis;
        }
    }
}

TEST_F(Paker, NazwyWychodzacePozaKatalogSaOdrzucane) {
    // Parent steps, a root, a drive letter, an absolute path, a bare ".." and a name ending in
    // ".." are all refused. "a\.\\DOBRY.TXT" collapses to a/DOBRY.TXT.
    const std::vector<std::string> nazwy = {"..\\..\\ZLY1.TXT", "\\ZLY2.TXT", "C:\\ZLY3.TXT", "a\\..\\..\\ZLY4.TXT",
                                            "/tmp/ZLY5.TXT", "..", "a\\.."};
    TZapisKvr zapis;
    for (const auto& nazwa : nazwy)
        zapis.Plik(nazwa, "zły");
    zapis.Plik("a\\.\\\\DOBRY.TXT", "dobry");
    const std::string archiwum = Archiwum(zapis.Bajty());
    fs::create_directories(Cel);
    std::string linie;
    // "00" plus the index gives the three-digit number only while there are at most ten names.
    for (size_t i = 0; i < nazwy.size(); ++i)
        linie.append(i ? "\n" : "").append("00").append(std::to_string(i)).append(" - Plik : \"").append(nazwy[i])
            .append("\" nie został zdekompresowany, bo jego nazwa wskazuje miejsce poza katalogiem docelowym.");
    Skrypt.Oczekuj("Błędy - Komunikaty", linie, "Zamknij");
    Tpaker paker;
    EXPECT_FALSE(paker.Dekompresuj("+o+y-w", archiwum, Cel, ""));
    EXPECT_EQ(Sygnaly, 1);
    // The whole temporary tree is listed, so anything written outside Cel would show up.
    EXPECT_EQ(Pliki(Katalog.Sciezka()), (std::vector<std::string>{"cel", "cel/a", "cel/a/DOBRY.TXT", "kopie", "kopie/KOPIA.KVP"}));

    // Without stored paths only the last component counts.
    Tpaker bezSciezek;
    fs::remove_all(Cel);
    fs::create_directories(Cel);
    // With "-p", "..\..\ZLY1.TXT" is reduced to ZLY1.TXT and accepted.
    EXPECT_TRUE(bezSciezek.Dekompresuj("-p-w", Archiwum(TZapisKvr().Plik("..\\..\\ZLY1.TXT", "z").Bajty()), Cel, ""));
    EXPECT_EQ(Pliki(Cel), std::vector<std::string>{"ZLY1.TXT"});
}

// A front end that answers every window with its default and remembers nothing:
// for runs over many damaged archives.
class TCichyFront : public IKomunikaty, public IOknaPaka {
public:
    // The constructor installs this object as both message and window front and saves the previous
    // ones. The destructor puts them back, so it must outlive any run it serves.
    TCichyFront() : FKomunikaty(UstawKomunikaty(this)), FOkna(UstawOknaPaka(this)) {}
    ~TCichyFront() override {
        UstawKomunikaty(FKomunikaty);
        UstawOknaPaka(FOkna);
    }
    // Each message gets its default button, so runs never wait for input.
    TKomPrzycisk Pokaz(const std::string&, const std::vector<TKomPrzycisk>&, TKomPrzycisk domyslny,
                       TKomRodzaj) override {
        return domyslny;
    }
    // Returning nullptr means no progress window is ever open, and so nothing can be cancelled
    // through it.
    std::unique_ptr<IOknoPostepuPaka> OtworzPostep() override { return nullptr; }
    void PokazListeBledow(const std::vector<std::string>&) override {}

private:
    IKomunikaty* FKomunikaty;
    IOknaPaka* FOkna;
};

// Every truncation of the archive must succeed exactly when the cut falls on a recorded entry end.
// Every single-byte change may succeed or fail, but nothing may appear outside `cel`, and on
// success every entry must have its decoded size on disk.
TEST_F(Paker, KazdeCiecieIZamianaBajtuKonczySiePorazkaAlboPoprawnymiRozmiarami) {
    TCichyFront cichy;
    TZapisKvr zapis;
    zapis.Plik("A.TXT", Dane(300, 12)).Plik("d\\B.GBK", std::string(40, 0) + Dane(60, 13)).Plik("C", "c");
    const std::string bajty = zapis.Bajty();
    const auto& konce = zapis.KonceWpisow();
    const std::string obok = Katalog / "obok";
    const std::string cel = obok + "/cel";
    // "+o+y-w-e" asks nothing and opens no window, so these runs depend only on the bytes.
    const auto sprawdz = [&](const std::string& archiwum, bool oczekiwanySukces, const std::string& opis) {
        fs::remove_all(obok);
        fs::create_directories(cel);
        Tpaker paker;
        const bool sukces = paker.Dekompresuj("+o+y-w-e", Archiwum(archiwum), cel, "");
        if (oczekiwanySukces) {
            EXPECT_TRUE(sukces) << opis;
        }
        for (const auto& plik : Pliki(obok))
            ASSERT_TRUE(plik == "cel" || plik.rfind("cel/", 0) == 0) << opis << ": " << plik;
        if (!sukces)
            return;
        // Every entry of the archive as it is has its decoded size on disk.
        TPaczkiWPamieci paczki;
        paczki.Dodaj("X.KVP", archiwum);
        TCzytnikArchiwum czytnik(paczki, "X.KVP");
        // The altered archive is walked as it stands, and each entry's decoded total `razem` is
        // compared with the file written for it.
        PrzejdzArchiwum(czytnik, [&](const TWpisKvr& wpis, int64_t razem) {
            std::string nazwa = Cp1250NaUtf8(wpis.Nazwa);
            std::replace(nazwa.begin(), nazwa.end(), '\\', '/');
            EXPECT_EQ(RozmiarPliku(cel + "/" + nazwa), razem) << opis << ": " << nazwa;
        });
    };
    for (size_t ciecie = 0; ciecie <= bajty.size(); ++ciecie) {
        // KonceWpisow records the byte offsets where entries end. A cut anywhere else leaves an
        // entry unfinished and must fail.
        const bool poZnaczniku = std::find(konce.begin(), konce.end(), ciecie) != konce.end();
        fs::remove_all(obok);
        fs::create_directories(cel);
        Tpaker paker;
        EXPECT_EQ(paker.Dekompresuj("+o+y-w-e", Archiwum(bajty.substr(0, ciecie)), cel, ""), poZnaczniku)
            << "cięcie " << ciecie;
    }
    for (size_t i = 0; i < bajty.size(); ++i) {
        std::string zmienione = bajty;
        // XOR with 0x5A always changes the byte, so each position is tested with a different
        // value.
        zmienione[i] = static_cast<char>(zmienione[i] ^ 0x5A);
        sprawdz(zmienione, false, "bajt " + std::to_string(i));
    }
}

}  // namespace
}  // namespace ramvel
