// What a killed restore leaves and how the next run reads it, without a
// server: the record's text, which files it finds replaced, the report and
// its line in the log, the wait for files the server still holds, and the
// content rules of a backup.
#include <fcntl.h>
#include <pwd.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <sstream>
#include <thread>

#include "app/blokada_odtwarzania.h"
#include "app/przebieg_odtwarzania.h"
#include "platform/bledy.h"
#include "app/tresc_kopii.h"
#include "app/zadania_serwera.h"
#include "platform/srodowisko.h"
#include "ui/skrypt/postep_skryptu.h"
#include "ui/skrypt/skrypt.h"
#include "wspolne/testy.h"

namespace ramvel {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;

struct TWezel {
    dev_t Urzadzenie;
    ino_t Wezel;
};
TWezel Wezel(const std::string& plik) {
    struct stat s{};
    EXPECT_EQ(lstat(plik.c_str(), &s), 0) << plik;
    return {s.st_dev, s.st_ino};
}

TEST(StanOdtwarzania, TekstOddajeTenSamStan) {
    TStanOdtwarzania stan;
    stan.Etap = kEtapZastepowanie;
    stan.Poczatek = "2026-12-12 22:00:01";
    stan.Firma = "ŁÓDŹ";
    stan.Opis = "Firma 100% \"nowa\"\r\nz dwiema liniami";
    stan.DataKopii = "10.10.2008 09:05";
    stan.Zrodlo = "/kopie/%0A";
    stan.Archiwum = "/kopie/%0A/ŁÓDŹ.zip";
    stan.Cel = "/p/BAZA";
    stan.Rejestracja = true;
    stan.Pliki = {{"/p/BAZA/ŁÓDŹ.fdb", true, 2049, 123456789, "/p/BAZA/ŁÓDŹ.fdb.przed-odtworzeniem-20261212-220001"},
                  {"/p/BAZA/systemkv.fdb", false, 0, 0, ""}};
    stan.Wynik = "niepowodzenie";

    TStanOdtwarzania odczytany;
    ASSERT_TRUE(CzytajStan(TekstStanu(stan), odczytany));
    EXPECT_EQ(TekstStanu(odczytany), TekstStanu(stan));
    EXPECT_EQ(odczytany.Opis, stan.Opis);
    EXPECT_EQ(odczytany.Zrodlo, "/kopie/%0A");
    ASSERT_EQ(odczytany.Pliki.size(), 2u);
    EXPECT_TRUE(odczytany.Pliki[0].Byl);
    EXPECT_EQ(odczytany.Pliki[0].Wezel, 123456789u);
    EXPECT_FALSE(odczytany.Pliki[1].Byl);
    EXPECT_TRUE(odczytany.Rejestracja);
}

// Anyone of the group may write the program directory: a record that is not
// one of ours is no report.
TEST(StanOdtwarzania, ObcyTekstNieJestStanem) {
    for (const char* tekst : {"", "firma=FIRMA\n", "etap=zastępowanie\n", "etap=inny\nfirma=FIRMA\n",
                              "\x7f" "ELF\x02\x01\x01\x00\x00\x00"}) {
        TStanOdtwarzania stan;
        EXPECT_FALSE(CzytajStan(tekst, stan)) << tekst;
    }
    // A wrong identity of a file counts as no file before, never as a number.
    TStanOdtwarzania stan;
    ASSERT_TRUE(CzytajStan("etap=zastępowanie\nfirma=F\nplik=/x\nprzed=12:x\n", stan));
    ASSERT_EQ(stan.Pliki.size(), 1u);
    EXPECT_FALSE(stan.Pliki[0].Byl);
}

// Replaced is what the rename made: another file under the name than the one
// recorded, or a file where none was. A kept name counts only while it still
// is the file that stood there.
TEST(PrzerwaneOdtwarzanie, OcenaWidziTylkoPrawdziweZastapienia) {
    testy::TKatalogTymczasowy k;
    for (const char* nazwa : {"A.fdb", "B.fdb"})
        testy::ZapiszPlik(k / nazwa, std::string("stara ") + nazwa);
    TStanOdtwarzania stan;
    stan.Firma = "A";
    const auto zapisz = [&](const std::string& nazwa, const std::string& zachowana) {
        TStanOdtwarzania::TPlik plik;
        plik.Sciezka = k / nazwa;
        struct stat s{};
        if (lstat(plik.Sciezka.c_str(), &s) == 0) {
            plik.Byl = true;
            plik.Urzadzenie = s.st_dev;
            plik.Wezel = s.st_ino;
        }
        plik.Zachowana = zachowana;
        stan.Pliki.push_back(plik);
    };
    ASSERT_EQ(link((k / "A.fdb").c_str(), (k / "A.fdb.przed-odtworzeniem-20261212-220001").c_str()), 0);
    zapisz("A.fdb", k / "A.fdb.przed-odtworzeniem-20261212-220001");
    zapisz("B.fdb", "");
    zapisz("C.fdb", "");
    zapisz("D.fdb", "");
    // A and C are replaced by a rename, B keeps its file, D never came.
    testy::ZapiszPlik(k / "nowa", "nowa A");
    ASSERT_EQ(rename((k / "nowa").c_str(), (k / "A.fdb").c_str()), 0);
    testy::ZapiszPlik(k / "C.fdb", "nowa C");

    const TOcenaPrzerwanego ocena = OcenPrzerwane(stan);
    EXPECT_THAT(ocena.Zastapione, ElementsAre(k / "A.fdb", k / "C.fdb"));
    EXPECT_THAT(ocena.Zachowane, ElementsAre(k / "A.fdb.przed-odtworzeniem-20261212-220001"));
    EXPECT_THAT(ocena.Niezmienione, ElementsAre(k / "B.fdb", k / "D.fdb"));

    // A kept name that now holds another file is not the old version.
    testy::ZapiszPlik(k / "podlozona", "podłożona");
    ASSERT_EQ(rename((k / "podlozona").c_str(), (k / "A.fdb.przed-odtworzeniem-20261212-220001").c_str()), 0);
    EXPECT_THAT(OcenPrzerwane(stan).Zachowane, IsEmpty());
}

class Zgloszenie : public testing::Test {
protected:
    void TearDown() override { EXPECT_THAT(FSkrypt.Bledy(), IsEmpty()); }

    std::string Plik(const std::string& nazwa) const { return FKatalog / nazwa; }
    void ZapiszStan(const TStanOdtwarzania& stan) {
        testy::ZapiszPlik(Plik(".ramvel-odtwarzanie.stan"), TekstStanu(stan));
    }
    std::vector<std::string> Dziennik() const {
        std::vector<std::string> linie;
        if (!std::filesystem::exists(Plik("ramvel.log")))
            return linie;
        std::istringstream tekst(testy::CzytajPlik(Plik("ramvel.log")));
        for (std::string linia; std::getline(tekst, linia);)
            linie.push_back(linia);
        return linie;
    }

    testy::TKatalogTymczasowy FKatalog;
    testy::TKatalogProgramuNaCzas FProgram{FKatalog.Sciezka()};
    TSkrypt FSkrypt;
};

// A run killed after it replaced the company's database: the next start says
// so first, names the kept version, writes the line the killed run could not,
// and the record goes.
TEST_F(Zgloszenie, ZastapionaBazaZgloszonaIZapisanaWDzienniku) {
    std::filesystem::create_directory(Plik("BAZA"));
    testy::ZapiszPlik(Plik("BAZA/FIRMA.fdb"), "stara");
    const std::string zachowana = Plik("BAZA/FIRMA.fdb.przed-odtworzeniem-20261212-220001");
    ASSERT_EQ(link(Plik("BAZA/FIRMA.fdb").c_str(), zachowana.c_str()), 0);
    TStanOdtwarzania stan;
    stan.Etap = kEtapZastepowanie;
    stan.Poczatek = "2026-12-12 22:00:01";
    stan.Firma = "FIRMA";
    stan.DataKopii = "10.10.2008 09:05";
    stan.Cel = Plik("BAZA");
    const TWezel stara = Wezel(Plik("BAZA/FIRMA.fdb"));
    stan.Pliki = {{Plik("BAZA/FIRMA.fdb"), true, stara.Urzadzenie, stara.Wezel, zachowana},
                  {Plik("BAZA/systemkv.fdb"), false, 0, 0, ""}};
    ZapiszStan(stan);
    testy::ZapiszPlik(Plik("BAZA/nowa"), "z kopii");
    ASSERT_EQ(rename(Plik("BAZA/nowa").c_str(), Plik("BAZA/FIRMA.fdb").c_str()), 0);

    FSkrypt.Info("Poprzednie odtwarzanie firmy FIRMA z kopii z 10.10.2008 09:05, rozpoczęte 2026-12-12 22:00:01, "
                 "zostało przerwane podczas zastępowania baz.^Zastąpiono danymi z kopii: " +
                 Plik("BAZA/FIRMA.fdb") + ". Poprzednie wersje zachowano: " + zachowana + ".^Nie zastąpiono: " +
                 Plik("BAZA/systemkv.fdb") +
                 ".^Zapisano to w dzienniku. Aby odtworzyć tę kopię, uruchom odtwarzanie ponownie.");
    ZglosPrzerwaneOdtwarzanie(false);

    EXPECT_FALSE(std::filesystem::exists(Plik(".ramvel-odtwarzanie.stan")));
    const auto linie = Dziennik();
    ASSERT_EQ(linie.size(), 1u);
    EXPECT_THAT(linie[0], HasSubstr("\tzastąpiono=" + Plik("BAZA/FIRMA.fdb") + "\tzachowano=" + zachowana +
                                    "\twynik=przerwano (etap: zastępowanie, rozpoczęte 2026-12-12 22:00:01)"));
    // Told once: the next start finds nothing.
    ZglosPrzerwaneOdtwarzanie(false);
    EXPECT_EQ(Dziennik().size(), 1u);
}

// Each stage before the replace is told with what it means: nothing changed.
// A run that had finished tells its result and writes no second line.
TEST_F(Zgloszenie, KazdyEtapPowiedzianySwoimiSlowami) {
    const struct {
        const char* Etap;
        const char* Slowa;
        size_t LinieDziennika;
    } przypadki[] = {
        {kEtapRozpakowanie, "zostało przerwane, zanim serwer odtworzył bazy z kopii.^Niczego nie zastąpiono", 1},
        {kEtapOdtwarzanie, "zostało przerwane podczas odtwarzania baz przez serwer.^Niczego nie zastąpiono", 1},
        {kEtapPrzedZastapieniem,
         "zostało przerwane po odtworzeniu baz, przed zastąpieniem którejkolwiek.^Niczego nie zastąpiono: bazy w "
         "/p/BAZA są takie jak przed nim, a firma nie została zarejestrowana.",
         1},
        {kEtapKoniec, "zakończyło się (wynik: poprawnie), ale program przerwano przy pokazywaniu wyniku.", 0},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.Etap);
        std::filesystem::remove(Plik("ramvel.log"));
        TStanOdtwarzania stan;
        stan.Etap = p.Etap;
        stan.Firma = "FIRMA";
        stan.Poczatek = "2026-12-12 22:00:01";
        stan.Cel = "/p/BAZA";
        stan.Rejestracja = true;
        stan.Wynik = "poprawnie";
        const std::string opis = OpisPrzerwanego(stan, OcenPrzerwane(stan));
        EXPECT_THAT(opis, testing::StartsWith("Poprzednie odtwarzanie firmy FIRMA, rozpoczęte 2026-12-12 22:00:01, "));
        EXPECT_THAT(opis, HasSubstr(p.Slowa));
        ZapiszStan(stan);
        FSkrypt.Info(opis);
        ZglosPrzerwaneOdtwarzanie(false);
        EXPECT_EQ(Dziennik().size(), p.LinieDziennika);
    }
}

// While a restore runs, its record is its own: a second program start says
// nothing and leaves it.
TEST_F(Zgloszenie, TrwajaceOdtwarzanieNieJestZgloszone) {
    TStanOdtwarzania stan;
    stan.Firma = "FIRMA";
    ZapiszStan(stan);
    {
        // The running restore's lock, taken as a restore takes it.
        const auto blokada = ZajmijOdtwarzanie(FKatalog.Sciezka());
        ASSERT_NE(blokada, nullptr);
        ZglosPrzerwaneOdtwarzanie(false);
        EXPECT_TRUE(std::filesystem::exists(Plik(".ramvel-odtwarzanie.stan")));
    }
    EXPECT_THAT(FSkrypt.Przebieg(), IsEmpty());
}

// What a hostile member of the group can leave at the record's name or the
// log's: nothing of it is acted on, nothing hangs, nothing reaches the log
// that the record's run did not write, and the record is left for whoever
// may look at it.
TEST_F(Zgloszenie, PodlozonyZapisNieJestWykonany) {
    const passwd* inny = getpwnam("daemon");
    if (geteuid() != 0 || !inny)
        GTEST_SKIP() << "wymaga roota i użytkownika daemon";
    testy::TZmiennaNaCzas stanUzytkownika("XDG_STATE_HOME", Plik("stan-uzytkownika"));
    testy::ZapiszPlik(Plik("tajny"), "tylko dla roota");
    ASSERT_EQ(chmod(Plik("tajny").c_str(), 0600), 0);
    std::filesystem::create_directory(Plik("BAZA"));
    const std::string zapis = Plik(".ramvel-odtwarzanie.stan");
    const std::string pozaCelem = "Zapis przerwanego odtwarzania " + zapis +
                                  " wskazuje pliki poza katalogiem docelowym tego odtwarzania, więc program go nie "
                                  "użył. Sprawdź go i usuń: rm -- " + zapis;
    const struct {
        const char* Opis;
        bool CudzyPlik;       // written by another user
        std::string Sciezka;  // the file the record says it replaced
        std::string Komunikat;
    } przypadki[] = {
        {"zapis członka grupy", true, Plik("BAZA/FIRMA.fdb"),
         "W katalogu programu jest zapis przerwanego odtwarzania, którego program nie użył.^Program nie użył pliku " +
             zapis + ": należy do użytkownika daemon, więc mógł go podłożyć lub podmienić użytkownik daemon. Aby to "
             "naprawić, wykonaj jako root: rm -- " + zapis + " (albo, gdy jego treść jest poprawna, chown root " +
             zapis + ")"},
        {"ścieżka poza celem", false, Plik("tajny"), pozaCelem},
        {"ścieżka wychodząca z celu", false, Plik("BAZA/../tajny"), pozaCelem},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.Opis);
        TStanOdtwarzania stan;
        stan.Etap = kEtapZastepowanie;
        stan.Firma = "NIEISTNIEJACA";
        stan.Cel = Plik("BAZA");
        stan.Rejestracja = true;
        stan.Pliki = {{p.Sciezka, false, 0, 0, ""}};
        ZapiszStan(stan);
        if (p.CudzyPlik) {
            ASSERT_EQ(chown(zapis.c_str(), inny->pw_uid, 0), 0);
        }
        FSkrypt.Info(p.Komunikat);
        ZglosPrzerwaneOdtwarzanie(false);
        EXPECT_TRUE(std::filesystem::exists(zapis));
        EXPECT_THAT(Dziennik(), IsEmpty());
        std::filesystem::remove(zapis);
    }
}

// A FIFO at the log's name: the report ends at once, and says the log has
// the line only where it was written (here, the user's own log).
TEST_F(Zgloszenie, DziennikJakoFifoNieZatrzymuje) {
    testy::TZmiennaNaCzas stanUzytkownika("XDG_STATE_HOME", Plik("stan-uzytkownika"));
    ASSERT_EQ(mkfifo(Plik("ramvel.log").c_str(), 0666), 0);
    TStanOdtwarzania stan;
    stan.Etap = kEtapRozpakowanie;
    stan.Firma = "FIRMA";
    stan.Poczatek = "2026-12-12 22:00:01";
    stan.Cel = Plik("BAZA");
    ZapiszStan(stan);
    const std::string dziennik = Plik("ramvel.log");
    const std::string wlasny = Plik("stan-uzytkownika/ramvel/ramvel.log");
    FSkrypt.Info("Program nie użył pliku " + dziennik + ": jest kolejką FIFO, a nie zwykłym plikiem, więc mógł go "
                 "podłożyć lub podmienić użytkownik root. Aby to naprawić, wykonaj jako root: rm -- " + dziennik +
                 " (i utwórz plik ponownie jako root)^Wiersz zapisano w dzienniku " + wlasny + ".");
    FSkrypt.Info("Poprzednie odtwarzanie firmy FIRMA, rozpoczęte 2026-12-12 22:00:01, zostało przerwane, zanim serwer "
                 "odtworzył bazy z kopii.^Niczego nie zastąpiono: bazy w " + Plik("BAZA") +
                 " są takie jak przed nim.^Zapisano to w dzienniku. Aby odtworzyć tę kopię, uruchom odtwarzanie "
                 "ponownie.");
    const auto poczatek = std::chrono::steady_clock::now();
    ZglosPrzerwaneOdtwarzanie(false);
    EXPECT_LT(std::chrono::steady_clock::now() - poczatek, std::chrono::seconds(5));
    EXPECT_THAT(testy::CzytajPlik(wlasny), HasSubstr("\tfirma=FIRMA\t"));
}

// A restore whose record cannot be written stops before anything else: a
// directory planted at its name, or a record of another user's killed run
// the sticky directory keeps from being replaced.
TEST_F(Zgloszenie, BezZapisuOdtwarzanieNieRusza) {
    std::filesystem::create_directory(Plik(".ramvel-odtwarzanie.stan"));
    TStanOdtwarzania stan;
    stan.Firma = "FIRMA";
    try {
        TPrzebiegOdtwarzania przebieg(stan);
        ADD_FAILURE() << "odtwarzanie ruszyło bez zapisu przebiegu";
    } catch (const EBlad& blad) {
        EXPECT_THAT(blad.what(), HasSubstr("Nie można zapisać pliku " + Plik(".ramvel-odtwarzanie.stan")));
        EXPECT_THAT(blad.what(), HasSubstr("Odtwarzanie przerwano, zanim cokolwiek zmieniło."));
    }
    EXPECT_TRUE(std::filesystem::is_directory(Plik(".ramvel-odtwarzanie.stan")));
}

TEST(TrescKopii, DwaPlikiJednejBazy) {
    const auto plikBazy = [](const std::string& nazwa) {
        const size_t kropka = nazwa.rfind('.');
        return (kropka == std::string::npos ? nazwa : nazwa.substr(0, kropka)) + ".fdb";
    };
    const struct {
        std::vector<std::string> Nazwy;
        std::vector<std::string> Para;
    } przypadki[] = {
        {{"FIRMA.GBK", "firma.gbk"}, {"FIRMA.GBK", "firma.gbk"}},
        {{"ŁÓDŹ.gbk", "systemkv.gbk", "łódź.gbk"}, {"ŁÓDŹ.gbk", "łódź.gbk"}},
        // A dotted name becomes the database of its part before the dot.
        {{"FIRMA.A.gbk", "firma.gbk"}, {"FIRMA.A.gbk", "firma.gbk"}},
        {{"FIRMA.fdb", "Firma.FDB"}, {"FIRMA.fdb", "Firma.FDB"}},
        // A backup beside its ready database, and different companies, are fine.
        {{"FIRMA.gbk", "FIRMA.fdb", "systemkv.gbk"}, {}},
        {{"FIRMA.gbk", "FIRMA2.gbk", "FIRMA.ini", "firma.INI"}, {}},
        {{"lodz.gbk", "łódź.gbk"}, {}},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(testing::PrintToString(p.Nazwy));
        EXPECT_EQ(KopieJednejBazy(p.Nazwy, ".fdb", plikBazy), p.Para);
    }
}

TEST(TrescKopii, TabeleBazySystemowej) {
    EXPECT_THAT(BrakujaceTabeleSystemowe({"DANE", "FIRMA", "PRAWODOFIRMY", "UZYTKOWNIK"}), IsEmpty());
    EXPECT_THAT(BrakujaceTabeleSystemowe({"BLOKADA", "DANE", "PLATFORMA"}),
                ElementsAre("FIRMA", "UZYTKOWNIK", "PRAWODOFIRMY"));
    // Names are the server's, upper case unless quoted: a quoted lower-case
    // table is another table.
    EXPECT_THAT(BrakujaceTabeleSystemowe({"firma", "UZYTKOWNIK", "PRAWODOFIRMY"}), ElementsAre("FIRMA"));
    EXPECT_EQ(OpisBrakujacychTabel({"FIRMA"}), "brak tabeli FIRMA");
    EXPECT_EQ(OpisBrakujacychTabel({"FIRMA", "UZYTKOWNIK"}), "brak tabel FIRMA, UZYTKOWNIK");
}

// A file some other open file holds locked stands for the server's job of a
// killed run: the wait ends when it is let go, or says what to do.
class ZadaniaSerwera : public testing::Test {
protected:
    void SetUp() override {
        testy::ZapiszPlik(FKatalog / "FIRMA.fdb", "w robocie");
        testy::ZapiszPlik(FKatalog / "FIRMA.gbk", "kopia");
        symlink((FKatalog / "FIRMA.fdb").c_str(), (FKatalog / "dowiazanie").c_str());
        FZajety = open((FKatalog / "FIRMA.fdb").c_str(), O_RDONLY | O_CLOEXEC);
        ASSERT_GE(FZajety, 0);
        ASSERT_EQ(flock(FZajety, LOCK_EX | LOCK_NB), 0);
    }
    void TearDown() override {
        if (FZajety >= 0)
            close(FZajety);
        EXPECT_THAT(FSkrypt.Bledy(), IsEmpty());
    }
    testy::TKatalogTymczasowy FKatalog;
    int FZajety = -1;
    TSkrypt FSkrypt;
    TPostepySkryptu FPostepy{FSkrypt};
};

TEST_F(ZadaniaSerwera, CzekaAzSerwerPusciPlik) {
    EXPECT_THAT(PlikiZajete(FKatalog.Sciezka()), ElementsAre("FIRMA.fdb"));
    std::thread serwer([this] {
        std::this_thread::sleep_for(std::chrono::milliseconds(600));
        close(FZajety);
        FZajety = -1;
    });
    EXPECT_TRUE(CzekajNaZadaniaSerwera(FKatalog.Sciezka(), std::chrono::seconds(20)));
    serwer.join();
    EXPECT_THAT(PlikiZajete(FKatalog.Sciezka()), IsEmpty());
    ASSERT_EQ(FPostepy.Okna().size(), 1u);
    EXPECT_THAT(FSkrypt.Przebieg().front(),
                HasSubstr("Serwer bazy danych kończy odtwarzanie rozpoczęte przez przerwane wcześniej odtwarzanie "
                          "(FIRMA.fdb)"));
    EXPECT_FALSE(FPostepy.Okna().front()->Widoczne);
}

TEST_F(ZadaniaSerwera, PoCzasieMowiCoZrobicINicNieRusza) {
    FSkrypt.Blad("Serwer bazy danych wciąż odtwarza bazę (FIRMA.fdb w " + FKatalog.Sciezka() +
                 ") dla odtwarzania, które zostało wcześniej przerwane. Poczekaj, aż serwer skończy (duża baza może "
                 "zająć kilka minut), i uruchom odtwarzanie ponownie.^Niczego nie zmieniono.");
    const auto poczatek = std::chrono::steady_clock::now();
    EXPECT_FALSE(CzekajNaZadaniaSerwera(FKatalog.Sciezka(), std::chrono::milliseconds(500)));
    EXPECT_LT(std::chrono::steady_clock::now() - poczatek, std::chrono::seconds(5));
    EXPECT_EQ(testy::CzytajPlik(FKatalog / "FIRMA.fdb"), "w robocie");
}

}  // namespace
}  // namespace ramvel
