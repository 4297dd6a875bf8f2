// The kept versions of a replaced database, the log line and the check's
// scratch directory, without a server: names, order, the limit, the name
// taken back when the replace did not happen, a log line that one
// tab-separated reader can split, and scratch directories left by a killed
// check removed while those of a running one stay.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <utime.h>

#include <ctime>
#include <optional>
#include <filesystem>

#include "app/dziennik.h"
#include "app/sprawdz_kopie.h"
#include "app/zachowane_bazy.h"
#include "platform/pliki_bez_dowiazan.h"
#include "ui/skrypt/skrypt.h"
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

// One restore's replace of the database, as the copy does it: the version
// kept, the new file renamed onto the name, the keeping confirmed.
void Zastap(const std::string& katalog, const std::string& tresc, int ile = 2) {
    TZachowanieBazy zachowanie(TKatalogDocelowy(katalog), "FIRMA.fdb", ile);
    testy::ZapiszPlik(katalog + "/nowa", tresc);
    ASSERT_EQ(rename((katalog + "/nowa").c_str(), (katalog + "/FIRMA.fdb").c_str()), 0);
    zachowanie.Zatwierdz();
}

// The kept name on disk that no list of versions holds: the one a killed run
// made and the next one has not yet set right.
std::string ZachowanaPoZabiciu(const std::string& katalog) {
    const std::vector<std::string> znane = ZachowaneWersje(katalog + "/FIRMA.fdb");
    for (const auto& wpis : std::filesystem::directory_iterator(katalog)) {
        const std::string sciezka = wpis.path().string();
        if (sciezka.find(kZnacznikZachowanej) != std::string::npos &&
            std::find(znane.begin(), znane.end(), sciezka) == znane.end())
            return sciezka;
    }
    return {};
}

std::vector<std::string> Tresci(const std::vector<std::string>& pliki) {
    std::vector<std::string> tresci;
    for (const auto& plik : pliki)
        tresci.push_back(testy::CzytajPlik(plik));
    return tresci;
}

TEST_F(ZachowaneBazy, NajnowszePierwszeINadmiarUsuniety) {
    testy::ZapiszPlik(Baza(), "pierwsza");
    for (const char* tresc : {"druga", "trzecia", "czwarta"})
        Zastap(FKatalog.Sciezka(), tresc);
    EXPECT_EQ(testy::CzytajPlik(Baza()), "czwarta");
    // Four replaces within a second or two: the names carry "-N", the
    // record the order, and only the newest two stay on disk.
    const std::vector<std::string> wersje = ZachowaneWersje(Baza());
    EXPECT_THAT(Tresci(wersje), ElementsAre("trzecia", "druga"));
    size_t nazwZachowanych = 0;
    for (const auto& wpis : std::filesystem::directory_iterator(FKatalog.Sciezka()))
        nazwZachowanych += wpis.path().filename().string().find(kZnacznikZachowanej) != std::string::npos;
    EXPECT_EQ(nazwZachowanych, 2u);
}

// Names of the kept shape that Ramvel never made: dated in the future, a
// link to a file of elsewhere, one that was a kept version until someone
// wrote into it. None counts, none is removed by the rotation, and the take-
// back restores the real version.
TEST_F(ZachowaneBazy, PodrzuconeNazwyNieSaWersjami) {
    testy::ZapiszPlik(Baza(), "prawdziwa poprzednia");
    Zastap(FKatalog.Sciezka(), "biezaca");
    const std::vector<std::string> prawdziwe = ZachowaneWersje(Baza());
    ASSERT_THAT(Tresci(prawdziwe), ElementsAre("prawdziwa poprzednia"));

    const std::string p = "FIRMA.fdb.przed-odtworzeniem-";
    testy::ZapiszPlik(FKatalog / (p + "20991231-235959"), "obca");
    testy::ZapiszPlik(FKatalog / (p + "20991231-235958-2"), "obca");
    testy::ZapiszPlik(FKatalog / "cenny", "cenny plik");
    std::filesystem::create_symlink(FKatalog / "cenny", FKatalog / (p + "20991231-235957"));
    EXPECT_EQ(ZachowaneWersje(Baza()), prawdziwe);

    // A rotation keeping one version: the planted names stay, the real one
    // is the one removed as the oldest, the new one is kept.
    Zastap(FKatalog.Sciezka(), "najnowsza", 1);
    const std::vector<std::string> poRotacji = ZachowaneWersje(Baza());
    EXPECT_THAT(Tresci(poRotacji), ElementsAre("biezaca"));
    for (const char* podrzucony : {"20991231-235959", "20991231-235958-2"})
        EXPECT_EQ(testy::CzytajPlik(FKatalog / (p + podrzucony)), "obca") << podrzucony;
    EXPECT_EQ(testy::CzytajPlik(FKatalog / "cenny"), "cenny plik");

    // A kept version written to since is no longer the version kept.
    testy::ZapiszPlik(poRotacji[0], "zmieniona");
    EXPECT_THAT(ZachowaneWersje(Baza()), IsEmpty());
}

TEST_F(ZachowaneBazy, CofniecieTylkoWersjiZachowanejPrzezProgram) {
    TSkrypt skrypt;
    const std::string p = "FIRMA.fdb.przed-odtworzeniem-";
    testy::ZapiszPlik(Baza(), "baza sprzed odtworzenia");
    Zastap(FKatalog.Sciezka(), "baza odtworzona");
    testy::ZapiszPlik(FKatalog / (p + "20991231-235959"), "obca");
    std::string przywrocona;
    ASSERT_TRUE(CofnijOdtworzenie(Baza(), 2, przywrocona));
    EXPECT_EQ(testy::CzytajPlik(Baza()), "baza sprzed odtworzenia");
    EXPECT_THAT(przywrocona, testing::Not(testing::HasSubstr("2099")));
    EXPECT_THAT(Tresci(ZachowaneWersje(Baza())), ElementsAre("baza odtworzona"));

    // With only planted names there is nothing to take back, and it is said.
    testy::TKatalogTymczasowy inny;
    testy::ZapiszPlik(inny / "FIRMA.fdb", "baza");
    testy::ZapiszPlik(inny / (p + "20991231-235959"), "obca");
    skrypt.Blad("Nie ma zachowanej poprzedniej wersji pliku " + inny / "FIRMA.fdb" +
                ".^Przywrócić można tylko wersję, którą program zachował przy odtworzeniu z kopii.");
    EXPECT_FALSE(CofnijOdtworzenie(inny / "FIRMA.fdb", 2, przywrocona));
    EXPECT_EQ(testy::CzytajPlik(inny / "FIRMA.fdb"), "baza");
    EXPECT_THAT(skrypt.Bledy(), IsEmpty());
}

// A record that someone else could have written is not read: one writable by
// the group, and (for root) one of another user.
TEST_F(ZachowaneBazy, RejestrObcyNieJestCzytany) {
    testy::ZapiszPlik(Baza(), "stara");
    Zastap(FKatalog.Sciezka(), "nowa");
    const std::string rejestr = Baza() + kPrzyrostekRejestru;
    ASSERT_THAT(ZachowaneWersje(Baza()), testing::SizeIs(1));
    ASSERT_EQ(chmod(rejestr.c_str(), 0664), 0);
    EXPECT_THAT(ZachowaneWersje(Baza()), IsEmpty());
    ASSERT_EQ(chmod(rejestr.c_str(), 0644), 0);
    if (geteuid() == 0) {
        ASSERT_EQ(chown(rejestr.c_str(), 65534, static_cast<gid_t>(-1)), 0);
        EXPECT_THAT(ZachowaneWersje(Baza()), IsEmpty());
        ASSERT_EQ(chown(rejestr.c_str(), 0, static_cast<gid_t>(-1)), 0);
    }
    EXPECT_THAT(ZachowaneWersje(Baza()), testing::SizeIs(1));
}

// Member against member: any member may replace names in a database
// directory, so a record of another member (theirs, 0640) leads neither a
// take-back nor the rotation to a file that member made (one they planted);
// a version that is the database as it stood before still counts, as it does
// in the member's own record and root's.
TEST_F(ZachowaneBazy, RejestrInnegoCzlonkaNieProwadziDoJegoPliku) {
    // getpwnam's answer lives until its next call: each is copied at once.
    const passwd* wpis = getpwnam("nobody");
    const std::optional<passwd> nikt = wpis ? std::optional<passwd>(*wpis) : std::nullopt;
    wpis = getpwnam("daemon");
    const std::optional<passwd> inny = wpis ? std::optional<passwd>(*wpis) : std::nullopt;
    if (geteuid() != 0 || !nikt || !inny)
        GTEST_SKIP() << "wymaga roota i użytkowników nobody i daemon";
    testy::ZapiszPlik(Baza(), "stara");
    Zastap(FKatalog.Sciezka(), "nowa");
    const std::string rejestr = Baza() + kPrzyrostekRejestru;
    const std::vector<std::string> zachowane = ZachowaneWersje(Baza());
    ASSERT_EQ(zachowane.size(), 1u);
    ASSERT_EQ(chmod(rejestr.c_str(), 0640), 0);
    const struct {
        const char* Opis;
        uid_t Rejestr;    // who owns the record
        uid_t Zachowana;  // who owns the kept file
        const char* Wersji;
    } przypadki[] = {
        {"rejestr innego członka, jego plik", inny->pw_uid, inny->pw_uid, "0"},
        {"rejestr innego członka, baza sprzed odtworzenia", inny->pw_uid, 0, "1"},
        {"własny rejestr", nikt->pw_uid, nikt->pw_uid, "1"},
        {"rejestr roota", 0, 0, "1"},
    };
    const std::string baza = Baza();
    for (const auto& p : przypadki) {
        // Readable by nobody in every case: only who owns what differs.
        ASSERT_EQ(chown(rejestr.c_str(), p.Rejestr, nikt->pw_gid), 0);
        ASSERT_EQ(chown(zachowane[0].c_str(), p.Zachowana, static_cast<gid_t>(-1)), 0);
        EXPECT_EQ(testy::WykonajJako(nikt->pw_uid, nikt->pw_gid, {},
                                     [&baza] { return std::to_string(ZachowaneWersje(baza).size()); }),
                  p.Wersji)
            << p.Opis;
    }
}

// A run killed between keeping the version and the replace (the child ends
// without any destructor, as a kill leaves it), then the next one: the extra
// name of the untouched database goes and is told, the next keeping keeps
// the file once, and the real older version survives.
TEST_F(ZachowaneBazy, PrzerwaneZachowanieNaprawioneWNastepnym) {
    TSkrypt skrypt;
    testy::ZapiszPlik(Baza(), "najstarsza");
    Zastap(FKatalog.Sciezka(), "baza");
    const auto zabity = [&](bool zastap) {
        const pid_t dziecko = fork();
        ASSERT_GE(dziecko, 0);
        if (dziecko == 0) {
            auto* zachowanie = new TZachowanieBazy(TKatalogDocelowy(FKatalog.Sciezka()), "FIRMA.fdb", 2);
            if (zastap) {
                testy::ZapiszPlik(FKatalog / "nowa", "po zabiciu");
                rename((FKatalog / "nowa").c_str(), Baza().c_str());
            }
            _exit(zachowanie->Zachowana().empty() ? 1 : 0);
        }
        int stan = 0;
        ASSERT_EQ(waitpid(dziecko, &stan, 0), dziecko);
        ASSERT_TRUE(WIFEXITED(stan) && WEXITSTATUS(stan) == 0);
    };

    zabity(false);
    // Nothing counts the half-done version meanwhile.
    EXPECT_THAT(Tresci(ZachowaneWersje(Baza())), ElementsAre("najstarsza"));
    const TDeskryptor katalog = OtworzKatalog(FKatalog.Sciezka());
    const std::vector<std::string> opisy = NaprawPrzerwaneZachowania(katalog.Fd(), "FIRMA.fdb");
    ASSERT_THAT(opisy, testing::SizeIs(1));
    EXPECT_THAT(opisy[0], testing::StartsWith("Poprzednie odtworzenie przerwano przed zastąpieniem pliku FIRMA.fdb: "
                                              "baza pozostała bez zmian"));
    Zastap(FKatalog.Sciezka(), "nowsza");
    EXPECT_THAT(Tresci(ZachowaneWersje(Baza())), ElementsAre("baza", "najstarsza"));

    // Killed after the rename, before the keeping was confirmed: the next
    // run counts the version as kept, and says so.
    zabity(true);
    EXPECT_EQ(testy::CzytajPlik(Baza()), "po zabiciu");
    skrypt.Info("Poprzednie odtworzenie przerwano po zastąpieniu pliku FIRMA.fdb: jego poprzednią wersję zachowano "
                "jako " + NazwaPliku(ZachowanaPoZabiciu(FKatalog.Sciezka())) + ".");
    Zastap(FKatalog.Sciezka(), "ostatnia");
    EXPECT_THAT(Tresci(ZachowaneWersje(Baza())), ElementsAre("po zabiciu", "nowsza"));
    EXPECT_THAT(skrypt.Bledy(), IsEmpty());
}

TEST_F(ZachowaneBazy, DrugaNazwaTegoSamegoPlikuZdjetaGdyZastapienieNieNastapilo) {
    testy::ZapiszPlik(Baza(), "stara baza");
    struct stat przed{};
    ASSERT_EQ(stat(Baza().c_str(), &przed), 0);
    const TKatalogDocelowy katalog(FKatalog.Sciezka());
    {
        TZachowanieBazy zachowanie(katalog, "FIRMA.fdb", 2);
        ASSERT_FALSE(zachowanie.Zachowana().empty());
        struct stat zachowana{};
        ASSERT_EQ(stat(zachowanie.Zachowana().c_str(), &zachowana), 0);
        // The same file under a second name: nothing was copied.
        EXPECT_EQ(zachowana.st_ino, przed.st_ino);
    }
    EXPECT_THAT(ZachowaneWersje(Baza()), IsEmpty());
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(FKatalog.Sciezka()), {}), 1);
    {
        TZachowanieBazy nic(katalog, "FIRMA.fdb", 0);
        EXPECT_TRUE(nic.Zachowana().empty());
        nic.Zatwierdz();
    }
    EXPECT_THAT(ZachowaneWersje(Baza()), IsEmpty());
    {
        TZachowanieBazy zachowanie(katalog, "FIRMA.fdb", 2);
        ASSERT_EQ(unlink(Baza().c_str()), 0);  // the replace's rename takes the old name away
        testy::ZapiszPlik(Baza(), "nowa baza");
        zachowanie.Zatwierdz();
    }
    ASSERT_EQ(ZachowaneWersje(Baza()).size(), 1u);
    EXPECT_EQ(testy::CzytajPlik(ZachowaneWersje(Baza())[0]), "stara baza");
    {
        // The file was replaced, yet the replace reported a failure: the kept
        // name is the old version's only one, stays, and counts.
        TZachowanieBazy zachowanie(katalog, "FIRMA.fdb", 2);
        ASSERT_EQ(unlink(Baza().c_str()), 0);
        testy::ZapiszPlik(Baza(), "najnowsza baza");
    }
    EXPECT_THAT(Tresci(ZachowaneWersje(Baza())), ElementsAre("nowa baza", "stara baza"));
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
    testy::TKatalogProgramuNaCzas katalogProgramu(program.Sciezka());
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
