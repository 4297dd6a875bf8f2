#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>

#include <filesystem>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "files/kopiuj_plik.h"
#include "platform/pliki_bez_dowiazan.h"
#include "platform/punkty_kontrolne.h"
#include "platform/plik_ini.h"
#include "platform/tablica_napedow.h"
#include "platform/srodowisko.h"
#include "ui/skrypt/skrypt.h"
#include "wspolne/testy.h"

namespace ramvel {
namespace {

using ::testing::IsEmpty;

class KopiujPlikTest : public ::testing::Test {
protected:
    void SetUp() override {
        UstawKatalogProgramu(FKatalog.Sciezka());
        TPlikIni(PlikUstawien()).Zapisz("NAPEDY", "A", FKatalog / "stacja_a");
    }
    void TearDown() override {
        EXPECT_THAT(FSkrypt.Bledy(), IsEmpty());
        UstawKatalogProgramu("");
    }
    std::vector<std::string> PozostalePliki(const std::string& katalog) {
        std::vector<std::string> nazwy;
        for (const auto& wpis : std::filesystem::directory_iterator(katalog))
            nazwy.push_back(wpis.path().filename().string());
        return nazwy;
    }

    testy::TKatalogTymczasowy FKatalog;
    TSkrypt FSkrypt;
};

TEST_F(KopiujPlikTest, KopiujeIZachowujeTrybZastepowanegoPliku) {
    testy::ZapiszPlik(FKatalog / "zrodlo.gbk", std::string(70000, 'z'));
    testy::ZapiszPlik(FKatalog / "cel.gbk", "stary");
    chmod((FKatalog / "cel.gbk").c_str(), 0640);
    EXPECT_TRUE(KopiujPlik(FKatalog / "zrodlo.gbk", FKatalog / "cel.gbk", true));
    EXPECT_EQ(testy::CzytajPlik(FKatalog / "cel.gbk"), std::string(70000, 'z'));
    struct stat s{};
    stat((FKatalog / "cel.gbk").c_str(), &s);
    EXPECT_EQ(s.st_mode & 07777, 0640u);
}

TEST_F(KopiujPlikTest, BrakDyskietkiWStacji) {
    FSkrypt.Blad("Błąd kopiowania pliku: x.kvp\r\rBrak dyskietki źródłowej w stacji.");
    EXPECT_FALSE(KopiujPlik("A:\\x.kvp", FKatalog / "x.kvp", true));
    EXPECT_FALSE(std::filesystem::exists(FKatalog / "x.kvp"));
}

TEST_F(KopiujPlikTest, ZDyskietkiGdyJestNosnik) {
    std::filesystem::create_directory(FKatalog / "stacja_a");
    testy::ZapiszPlik(FKatalog / "stacja_a/x.kvp", "kopia");
    EXPECT_TRUE(KopiujPlik("A:\\x.kvp", FKatalog / "x.kvp", true));
    EXPECT_EQ(testy::CzytajPlik(FKatalog / "x.kvp"), "kopia");
    FSkrypt.Blad("Błąd kopiowania pliku: y.kvp\r\rBrak pliku źródłowego.");
    EXPECT_FALSE(KopiujPlik(FKatalog / "stacja_a/y.kvp", FKatalog / "y.kvp", true));
}

TEST_F(KopiujPlikTest, CelTylkoDoOdczytu) {
    testy::ZapiszPlik(FKatalog / "zrodlo", "nowe");
    testy::ZapiszPlik(FKatalog / "cel", "stare");
    chmod((FKatalog / "cel").c_str(), 0444);
    FSkrypt.Blad("Błąd kopiowania pliku: zrodlo\r\rOdmowa dostępu.");
    EXPECT_FALSE(KopiujPlik(FKatalog / "zrodlo", FKatalog / "cel", false));
    EXPECT_EQ(testy::CzytajPlik(FKatalog / "cel"), "stare");
    EXPECT_TRUE(KopiujPlik(FKatalog / "zrodlo", FKatalog / "cel", true));
    EXPECT_EQ(testy::CzytajPlik(FKatalog / "cel"), "nowe");
}

// A copy that cannot be verified leaves the old target as it was, and no
// temporary file behind.
TEST_F(KopiujPlikTest, NieudanaKopiaNieNiszczyCelu) {
    testy::ZapiszPlik(FKatalog / "cel", "dobre dane");
    // The kernel reports size 0 for this file but reads give bytes: the copy's
    // size cannot match.
    FSkrypt.Blad("Błąd kopiowania pliku: stat\r\rBłąd wejścia/wyjścia.");
    EXPECT_FALSE(KopiujPlik("/proc/self/stat", FKatalog / "cel", true));
    EXPECT_EQ(testy::CzytajPlik(FKatalog / "cel"), "dobre dane");
    EXPECT_THAT(PozostalePliki(FKatalog.Sciezka()), ::testing::UnorderedElementsAre("cel", "ramvel.ini"));
}

TEST_F(KopiujPlikTest, CelZablokowanyPrzezInnyProgram) {
    testy::ZapiszPlik(FKatalog / "zrodlo", "nowe");
    testy::ZapiszPlik(FKatalog / "baza.fdb", "otwarta");
    const int fd = open((FKatalog / "baza.fdb").c_str(), O_RDONLY);
    ASSERT_EQ(flock(fd, LOCK_EX), 0);
    // flock locks belong to the open file description: a child process's
    // lock stands in for the server's.
    const pid_t dziecko = fork();
    if (dziecko == 0) {
        pause();
        _exit(0);
    }
    close(fd);
    FSkrypt.Blad("Błąd kopiowania pliku: zrodlo\r\rPlik jest w użyciu.");
    EXPECT_FALSE(KopiujPlik(FKatalog / "zrodlo", FKatalog / "baza.fdb", true));
    EXPECT_EQ(testy::CzytajPlik(FKatalog / "baza.fdb"), "otwarta");
    kill(dziecko, SIGKILL);
    waitpid(dziecko, nullptr, 0);
    EXPECT_TRUE(KopiujPlik(FKatalog / "zrodlo", FKatalog / "baza.fdb", true));
}

// A target this user may not open cannot be checked for a lock, so it is
// refused rather than replaced by the rename the directory would allow. Root
// opens anything, so as root the copy runs as user nobody.
TEST_F(KopiujPlikTest, CelKtoregoNieMoznaOtworzyc) {
    const std::string katalog = FKatalog / "baza";
    std::filesystem::create_directory(katalog);
    testy::ZapiszPlik(FKatalog / "zrodlo", "nowe");
    testy::ZapiszPlik(katalog + "/baza.fdb", "cudza baza");
    const passwd* nobody = getpwnam("nobody");
    const bool root = geteuid() == 0;
    if (root) {
        ASSERT_NE(nobody, nullptr);
        ASSERT_EQ(chown(katalog.c_str(), nobody->pw_uid, static_cast<gid_t>(-1)), 0);
        chmod((katalog + "/baza.fdb").c_str(), 0600);
    } else {
        chmod((katalog + "/baza.fdb").c_str(), 0200);  // writable, yet not to be opened
    }
    FSkrypt.Blad("Błąd kopiowania pliku: zrodlo\r\rOdmowa dostępu.");
    if (root) {
        ASSERT_EQ(seteuid(nobody->pw_uid), 0);
    }
    const bool skopiowano = KopiujPlik(FKatalog / "zrodlo", katalog + "/baza.fdb", true);
    if (root) {
        ASSERT_EQ(seteuid(0), 0);
    }
    EXPECT_FALSE(skopiowano);
    chmod((katalog + "/baza.fdb").c_str(), 0600);
    EXPECT_EQ(testy::CzytajPlik(katalog + "/baza.fdb"), "cudza baza");
}

// Links planted beside the target by someone who may write to its directory:
// none is followed, nothing outside changes, and a target or source that is
// a link is refused with the reason.
TEST_F(KopiujPlikTest, DowiazaniaNieSaPrzechodzone) {
    const std::string poza = FKatalog / "poza";
    const std::string baza = FKatalog / "BAZA";
    const struct {
        const char* Opis;
        const char* Dowiazanie;  // planted in BAZA, to poza/cenny
        bool Udane;
    } przypadki[] = {
        {"cel", "FIRMA.fdb", false},
        {"stała nazwa pliku roboczego", "FIRMA.fdb.ramvel-kopia", true},
        {"pozostawiony plik roboczy", "FIRMA.fdb.ramvel-kopia-0123456789abcdef", true},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.Opis);
        std::filesystem::remove_all(poza);
        std::filesystem::remove_all(baza);
        std::filesystem::create_directories(poza);
        std::filesystem::create_directories(baza);
        testy::ZapiszPlik(poza + "/cenny", "tylko dla roota");
        chmod((poza + "/cenny").c_str(), 0600);
        testy::ZapiszPlik(FKatalog / "zrodlo.fdb", "nowa baza");
        std::filesystem::create_symlink(poza + "/cenny", baza + "/" + p.Dowiazanie);
        for (const TSposobKopii sposob : {TSposobKopii::Kopia, TSposobKopii::BezPrzepisania}) {
            if (!p.Udane)
                FSkrypt.Blad("Błąd kopiowania pliku: zrodlo.fdb\r\r" + OpisBleduSystemu(ELOOP));
            EXPECT_EQ(KopiujPlik(FKatalog / "zrodlo.fdb", baza + "/FIRMA.fdb", true, sposob), p.Udane);
            EXPECT_EQ(testy::CzytajPlik(poza + "/cenny"), "tylko dla roota");
            struct stat s{};
            ASSERT_EQ(stat((poza + "/cenny").c_str(), &s), 0);
            EXPECT_EQ(s.st_mode & 07777, 0600u);
            EXPECT_THAT(PozostalePliki(poza), ::testing::ElementsAre("cenny"));
            if (p.Udane) {
                // The link left behind went with the run's other leftovers.
                EXPECT_THAT(PozostalePliki(baza), ::testing::ElementsAre("FIRMA.fdb"));
                EXPECT_FALSE(std::filesystem::is_symlink(baza + "/FIRMA.fdb"));
                EXPECT_EQ(testy::CzytajPlik(baza + "/FIRMA.fdb"), "nowa baza");
            }
        }
    }
    // A source that is a link (planted in the working directory) is not read.
    std::filesystem::create_symlink(poza + "/cenny", FKatalog / "podrzucony.fdb");
    FSkrypt.Blad("Błąd kopiowania pliku: podrzucony.fdb\r\r" + OpisBleduSystemu(ELOOP));
    EXPECT_FALSE(KopiujPlik(FKatalog / "podrzucony.fdb", baza + "/INNA.fdb", true, TSposobKopii::BezPrzepisania));
    EXPECT_FALSE(std::filesystem::exists(baza + "/INNA.fdb"));
}

// On one file system the working file itself takes the target's place: the
// target is the source's inode, with the replaced file's mode, and the source
// keeps its name, so that a second attempt after a failure still finds it.
TEST_F(KopiujPlikTest, BezPrzepisaniaNaTymSamymSystemiePlikow) {
    const std::string dane(300000, 'd');
    testy::ZapiszPlik(FKatalog / "zrodlo.fdb", dane);
    testy::ZapiszPlik(FKatalog / "cel.fdb", "stara");
    chmod((FKatalog / "cel.fdb").c_str(), 0640);
    const int fd = open((FKatalog / "cel.fdb").c_str(), O_RDONLY);
    const pid_t dziecko = fork();
    if (dziecko == 0) {
        flock(fd, LOCK_EX);
        pause();
        _exit(0);
    }
    close(fd);
    // Until the child holds the lock, a copy could slip through.
    for (int i = 0; i < 500; ++i) {
        const int proba = open((FKatalog / "cel.fdb").c_str(), O_RDONLY);
        const bool wolny = flock(proba, LOCK_EX | LOCK_NB) == 0;
        close(proba);
        if (!wolny)
            break;
        usleep(2000);
    }
    FSkrypt.Blad("Błąd kopiowania pliku: zrodlo.fdb\r\rPlik jest w użyciu.");
    EXPECT_FALSE(KopiujPlik(FKatalog / "zrodlo.fdb", FKatalog / "cel.fdb", true, TSposobKopii::BezPrzepisania));
    kill(dziecko, SIGKILL);
    waitpid(dziecko, nullptr, 0);
    EXPECT_EQ(testy::CzytajPlik(FKatalog / "cel.fdb"), "stara");
    EXPECT_EQ(testy::CzytajPlik(FKatalog / "zrodlo.fdb"), dane);

    EXPECT_TRUE(KopiujPlik(FKatalog / "zrodlo.fdb", FKatalog / "cel.fdb", true, TSposobKopii::BezPrzepisania));
    struct stat zrodlo{}, cel{};
    ASSERT_EQ(stat((FKatalog / "zrodlo.fdb").c_str(), &zrodlo), 0);
    ASSERT_EQ(stat((FKatalog / "cel.fdb").c_str(), &cel), 0);
    EXPECT_EQ(cel.st_ino, zrodlo.st_ino);
    EXPECT_EQ(cel.st_mode & 07777, 0640u);
    EXPECT_EQ(testy::CzytajPlik(FKatalog / "cel.fdb"), dane);
    EXPECT_THAT(PozostalePliki(FKatalog.Sciezka()),
                ::testing::UnorderedElementsAre("cel.fdb", "zrodlo.fdb", "ramvel.ini"));

    // The plain copy: a file of its own, the same bytes.
    EXPECT_TRUE(KopiujPlik(FKatalog / "zrodlo.fdb", FKatalog / "kopia.fdb", true));
    struct stat kopia{};
    ASSERT_EQ(stat((FKatalog / "kopia.fdb").c_str(), &kopia), 0);
    EXPECT_NE(kopia.st_ino, zrodlo.st_ino);
    EXPECT_EQ(testy::CzytajPlik(FKatalog / "kopia.fdb"), dane);
}

// A target file system without room: refused before the copy when too
// little is free, told as no space when a write runs out all the same (a
// full disk reports nothing free, so only the write finds out), and never
// for a rename on one file system, which needs no room.
TEST_F(KopiujPlikTest, BrakMiejscaNazywaKatalogIIle) {
    const std::string maly = FKatalog / "maly";
    std::filesystem::create_directories(maly);
    testy::TMalySystemPlikow system(maly, 128 * 1024);
    RAMVEL_WYMAGAJ_MONTOWANIA(system);
    const std::string dane(200000, 'd');
    testy::ZapiszPlik(FKatalog / "duzy.fdb", dane);
    const auto komunikat = [&](const std::string& wolne) {
        return "Błąd kopiowania pliku: duzy.fdb\r\rBrak miejsca na dysku docelowym: skopiowanie pliku do katalogu \"" +
               maly + "\" wymaga 195,3 kB, a wolne jest " + wolne + ".";
    };
    TBladKopii blad = TBladKopii::Brak;
    FSkrypt.Blad(komunikat("128,0 kB"));
    EXPECT_FALSE(KopiujPlik(FKatalog / "duzy.fdb", maly + "/cel.fdb", true, TSposobKopii::Kopia, &blad));
    EXPECT_EQ(blad, TBladKopii::BrakMiejsca);

    // Filled to the last byte: the pre-check cannot tell, the write does.
    testy::ZapiszPlik(maly + "/obok.fdb", std::string(120 * 1024, 'o'));
    {
        std::FILE* reszta = std::fopen((maly + "/reszta").c_str(), "w");
        while (std::fputc('r', reszta) != EOF && std::fflush(reszta) == 0) {
        }
        std::fclose(reszta);
    }
    ASSERT_EQ(WolneBajty(maly), 0);
    FSkrypt.Blad(komunikat("0 B"));
    EXPECT_FALSE(KopiujPlik(FKatalog / "duzy.fdb", maly + "/cel.fdb", true, TSposobKopii::Kopia, &blad));
    EXPECT_EQ(blad, TBladKopii::BrakMiejsca);
    EXPECT_FALSE(std::filesystem::exists(maly + "/cel.fdb"));
    EXPECT_THAT(PozostalePliki(maly), ::testing::UnorderedElementsAre("obok.fdb", "reszta"));

    // A rename within the full file system needs no room.
    EXPECT_TRUE(KopiujPlik(maly + "/obok.fdb", maly + "/cel.fdb", true, TSposobKopii::BezPrzepisania, &blad));
    EXPECT_EQ(blad, TBladKopii::Brak);
    EXPECT_EQ(testy::CzytajPlik(maly + "/cel.fdb"), std::string(120 * 1024, 'o'));

    // Any other failure is no want of space.
    FSkrypt.Blad("Błąd kopiowania pliku: brak.fdb\r\rBrak pliku źródłowego.");
    EXPECT_FALSE(KopiujPlik(FKatalog / "brak.fdb", maly + "/x.fdb", true, TSposobKopii::Kopia, &blad));
    EXPECT_EQ(blad, TBladKopii::Inny);
}

// Between descriptors: the target's directory, and the source's, renamed and
// replaced by links into another directory right before the rename (the
// moment the copy names). The file lands in the directory that was opened,
// the linked one keeps its file, and the second name the link to the source
// gives is made only of the very file that was opened.
TEST_F(KopiujPlikTest, OtwartyKatalogPodmienionyPrzedZastapieniem) {
    namespace fs = std::filesystem;
    fs::create_directories(FKatalog / "zrodlo");
    fs::create_directories(FKatalog / "cel");
    fs::create_directories(FKatalog / "chroniony");
    testy::ZapiszPlik(FKatalog / "zrodlo/FIRMA.fdb", "odtworzona");
    testy::ZapiszPlik(FKatalog / "cel/FIRMA.fdb", "stara");
    testy::ZapiszPlik(FKatalog / "chroniony/FIRMA.fdb", "cudza");
    chmod((FKatalog / "chroniony/FIRMA.fdb").c_str(), 0600);
    const TDeskryptor zrodlo = OtworzKatalog(FKatalog / "zrodlo");
    const TDeskryptor cel = OtworzKatalog(FKatalog / "cel");
    const TDeskryptor plik(openat(zrodlo.Fd(), "FIRMA.fdb", O_RDONLY | O_CLOEXEC));
    for (const TSposobKopii sposob : {TSposobKopii::Kopia, TSposobKopii::BezPrzepisania}) {
        const TPunktKontrolny poprzedni = UstawPunktKontrolny([&](std::string_view moment) {
            if (moment != "kopia:przed-zastapieniem")
                return;
            for (const char* katalog : {"cel", "zrodlo"}) {
                fs::rename(FKatalog / katalog, FKatalog / (std::string(katalog) + ".odsuniety"));
                fs::create_directory_symlink(FKatalog / "chroniony", FKatalog / katalog);
            }
        });
        struct stat umieszczony{};
        EXPECT_TRUE(KopiujPlikOtwarty(TPlikOtwarty{plik.Fd(), zrodlo.Fd(), "FIRMA.fdb"}, cel.Fd(), "FIRMA.fdb", true,
                                      sposob, &umieszczony));
        UstawPunktKontrolny(poprzedni);
        EXPECT_EQ(testy::CzytajPlik(FKatalog / "cel.odsuniety/FIRMA.fdb"), "odtworzona");
        EXPECT_EQ(testy::CzytajPlik(FKatalog / "chroniony/FIRMA.fdb"), "cudza");
        EXPECT_EQ(fs::status(FKatalog / "chroniony/FIRMA.fdb").permissions(),
                  fs::perms::owner_read | fs::perms::owner_write);
        struct stat wCelu{};
        ASSERT_EQ(stat((FKatalog / "cel.odsuniety/FIRMA.fdb").c_str(), &wCelu), 0);
        EXPECT_EQ(wCelu.st_ino, umieszczony.st_ino);
        for (const char* katalog : {"cel", "zrodlo"}) {
            fs::remove(FKatalog / katalog);
            fs::rename(FKatalog / (std::string(katalog) + ".odsuniety"), FKatalog / katalog);
        }
        testy::ZapiszPlik(FKatalog / "cel/FIRMA.fdb", "stara");
    }
}

TEST_F(KopiujPlikTest, CelemJestKatalog) {
    testy::ZapiszPlik(FKatalog / "zrodlo", "x");
    std::filesystem::create_directory(FKatalog / "kat");
    FSkrypt.Blad("Błąd kopiowania pliku: zrodlo\r\rTo jest katalog.");
    EXPECT_FALSE(KopiujPlik(FKatalog / "zrodlo", FKatalog / "kat", true));
}

}  // namespace
}  // namespace ramvel
