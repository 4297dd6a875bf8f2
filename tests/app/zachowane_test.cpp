// The kept versions of a replaced database, the log line and the check's
// scratch directory, without a server: names, order, the limit, the name
// taken back when the replace did not happen, a log line that one
// tab-separated reader can split, and scratch directories left by a killed
// check removed while those of a running one stay.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utime.h>

#include <ctime>
#include <filesystem>

#include "app/dziennik.h"
#include "app/sprawdz_kopie.h"
#include "app/zachowane_bazy.h"
#include "files/sciezki.h"
#include "platform/srodowisko.h"
#include "serwer_testowy.h"
#include "wspolne/testy.h"

namespace ramvel {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

class ZachowaneBazy : public ::testing::Test {
protected:
    std::string Baza() const { return FKatalog / "FIRMA.fdb"; }
    testy::TKatalogTymczasowy FKatalog;
};

TEST_F(ZachowaneBazy, NazwaNieKonczySieRozszerzeniemBazy) {
    // 2026-03-04 05:06:07 local time.
    tm czas{};
    czas.tm_year = 126;
    czas.tm_mon = 2;
    czas.tm_mday = 4;
    czas.tm_hour = 5;
    czas.tm_min = 6;
    czas.tm_sec = 7;
    czas.tm_isdst = -1;
    EXPECT_EQ(NazwaZachowanej("/b/FIRMA.fdb", mktime(&czas)), "/b/FIRMA.fdb.przed-odtworzeniem-20260304-050607");
}

TEST_F(ZachowaneBazy, NajnowszePierwszeINadmiarUsuniety) {
    // Second and tenth replaces within one second, one of them in an older
    // second than a plain name; a name of another shape is no kept version.
    const std::string p = "FIRMA.fdb.przed-odtworzeniem-";
    const std::string inna = "INNA.fdb.przed-odtworzeniem-20270101-000000";
    const std::vector<std::string> pliki = {p + "20260101-000000-2", p + "20260301-000000", p + "20260201-000000-10",
                                            p + "20260201-000000-9", p + "20260201-000000",   p + "moja-kopia",
                                            p + "20260401-000000-x", inna,                    "FIRMA.fdb"};
    for (const std::string& nazwa : pliki)
        testy::ZapiszPlik(FKatalog / nazwa, nazwa);
    EXPECT_THAT(ZachowaneWersje(Baza()),
                ElementsAre(FKatalog / (p + "20260301-000000"), FKatalog / (p + "20260201-000000-10"),
                            FKatalog / (p + "20260201-000000-9"), FKatalog / (p + "20260201-000000"),
                            FKatalog / (p + "20260101-000000-2")));
    UsunNadmiaroweWersje(Baza(), 2);
    EXPECT_THAT(ZachowaneWersje(Baza()),
                ElementsAre(FKatalog / (p + "20260301-000000"), FKatalog / (p + "20260201-000000-10")));
    for (const std::string& zostaje : {p + "moja-kopia", p + "20260401-000000-x", inna, std::string("FIRMA.fdb")})
        EXPECT_TRUE(PlikIstnieje(FKatalog / zostaje)) << zostaje;
}

TEST_F(ZachowaneBazy, DrugaNazwaTegoSamegoPlikuZdjetaGdyZastapienieNieNastapilo) {
    testy::ZapiszPlik(Baza(), "stara baza");
    struct stat przed{};
    ASSERT_EQ(stat(Baza().c_str(), &przed), 0);
    {
        TZachowanieBazy zachowanie(Baza(), 2);
        ASSERT_FALSE(zachowanie.Zachowana().empty());
        struct stat zachowana{};
        ASSERT_EQ(stat(zachowanie.Zachowana().c_str(), &zachowana), 0);
        // The same file under a second name: nothing was copied.
        EXPECT_EQ(zachowana.st_ino, przed.st_ino);
    }
    EXPECT_THAT(ZachowaneWersje(Baza()), IsEmpty());
    {
        TZachowanieBazy nic(Baza(), 0);
        EXPECT_TRUE(nic.Zachowana().empty());
        nic.Zatwierdz();
    }
    EXPECT_THAT(ZachowaneWersje(Baza()), IsEmpty());
    {
        TZachowanieBazy zachowanie(Baza(), 2);
        ASSERT_EQ(unlink(Baza().c_str()), 0);  // the replace's rename takes the old name away
        testy::ZapiszPlik(Baza(), "nowa baza");
        zachowanie.Zatwierdz();
    }
    ASSERT_EQ(ZachowaneWersje(Baza()).size(), 1u);
    EXPECT_EQ(testy::CzytajPlik(ZachowaneWersje(Baza())[0]), "stara baza");
    ASSERT_EQ(unlink(ZachowaneWersje(Baza())[0].c_str()), 0);
    {
        // The file was replaced, yet the replace reported a failure: the kept
        // name is the old version's only one and stays.
        TZachowanieBazy zachowanie(Baza(), 2);
        ASSERT_EQ(unlink(Baza().c_str()), 0);
        testy::ZapiszPlik(Baza(), "najnowsza baza");
    }
    ASSERT_EQ(ZachowaneWersje(Baza()).size(), 1u);
    EXPECT_EQ(testy::CzytajPlik(ZachowaneWersje(Baza())[0]), "nowa baza");
}

TEST(Dziennik, JednaLiniaPolRozdzielonychTabulatorem) {
    TWpisDziennika wpis;
    wpis.Czynnosc = "odtworzenie";
    wpis.Zrodlo = "/kopie";
    wpis.Firma = "FIRMA";
    wpis.DataKopii = "10.10.2008 09:05";
    wpis.Archiwum = "/kopie/FIRMA.zip";
    wpis.Cel = "/p/BAZA";
    wpis.Zastapiono = "/p/BAZA/FIRMA.fdb";
    wpis.Zachowano = "/p/BAZA/FIRMA.fdb.przed-odtworzeniem-20261212-140000";
    wpis.Wynik = "zła\tkopia\r\nnowa linia\x1b[2J\v";
    EXPECT_EQ(LiniaDziennika(wpis, "2026-12-12 14:00:00", "serwer", "jan"),
              "2026-12-12 14:00:00\tczynność=odtworzenie\thost=serwer\tużytkownik=jan\tźródło=/kopie\tfirma=FIRMA"
              "\tdata kopii=10.10.2008 09:05\tarchiwum=/kopie/FIRMA.zip\tcel=/p/BAZA\tzastąpiono=/p/BAZA/FIRMA.fdb"
              "\tzachowano=/p/BAZA/FIRMA.fdb.przed-odtworzeniem-20261212-140000\twynik=zła kopia  nowa linia [2J ");
}

TEST(Dziennik, KatalogStanuUzytkownika) {
    testy::TKatalogTymczasowy katalog;
    {
        testy::TZmiennaSrodowiska stan("XDG_STATE_HOME", katalog.Sciezka().c_str());
        EXPECT_EQ(PlikDziennikaUzytkownika(), katalog / "ramvel/ramvel.log");
    }
    testy::TZmiennaSrodowiska bezStanu("XDG_STATE_HOME", nullptr);
    testy::TZmiennaSrodowiska dom("HOME", "/home/jan");
    EXPECT_EQ(PlikDziennikaUzytkownika(), "/home/jan/.local/state/ramvel/ramvel.log");
}

TEST(KatalogSprawdzenia, PorzuconyUsunietyZajetyIMlodyZostaja) {
    testy::TKatalogTymczasowy program;
    struct TPrzywroc {
        std::string Katalog;
        ~TPrzywroc() { UstawKatalogProgramu(Katalog); }
    } przywroc{KatalogProgramu()};
    UstawKatalogProgramu(program.Sciezka());
    const auto postarz = [](const std::string& sciezka) {
        const time_t dawno = time(nullptr) - 3600;
        const utimbuf czas{dawno, dawno};
        EXPECT_EQ(utime(sciezka.c_str(), &czas), 0);
    };
    const auto katalog = [&](const std::string& nazwa, bool stary) {
        const std::string sciezka = program / nazwa;
        std::filesystem::create_directories(sciezka + "/Baza");
        testy::ZapiszPlik(sciezka + "/Baza/FIRMA.fdb", "baza");
        if (stary)
            postarz(sciezka);
        return sciezka;
    };
    const std::string porzucony = katalog(".sprawdzenie-porzuc", true);
    const std::string zajety = katalog(".sprawdzenie-zajety", true);
    const std::string mlody = katalog(".sprawdzenie-mlody", false);
    const std::string obcy = katalog("sprawdzenie-obcy", true);
    std::filesystem::create_directories(program / "poza");
    testy::ZapiszPlik(program / "poza/cenny", "dane");
    std::filesystem::create_directory_symlink(program / "poza", program / ".sprawdzenie-dowiazanie");
    // A check running in another process.
    const int blokada = open(zajety.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    ASSERT_GE(blokada, 0);
    ASSERT_EQ(flock(blokada, LOCK_EX | LOCK_NB), 0);

    std::string sciezka;
    {
        TKatalogSprawdzenia roboczy;
        sciezka = roboczy.Sciezka();
        EXPECT_TRUE(KatalogIstnieje(sciezka));
        EXPECT_FALSE(KatalogIstnieje(porzucony));
        for (const auto& zostaje : {zajety, mlody, obcy})
            EXPECT_TRUE(PlikIstnieje(zostaje + "/Baza/FIRMA.fdb")) << zostaje;
        EXPECT_EQ(testy::CzytajPlik(program / "poza/cenny"), "dane");
        // However old, the directory of a running check is not taken for a
        // left one by the next check.
        postarz(sciezka);
        TKatalogSprawdzenia drugi;
        EXPECT_TRUE(KatalogIstnieje(sciezka));
    }
    EXPECT_FALSE(KatalogIstnieje(sciezka));
    EXPECT_TRUE(PlikIstnieje(zajety + "/Baza/FIRMA.fdb"));
    close(blokada);
}

}  // namespace
}  // namespace ramvel
