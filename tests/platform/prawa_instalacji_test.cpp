// What Ramvel gives the directories and files it leaves in an installation:
// the group and the group's rights, never anything for others, and from a
// member who does not own an entry, no change at all where none is needed.
#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "platform/pliki_bez_dowiazan.h"
#include "platform/prawa_instalacji.h"
#include "wspolne/testy.h"

namespace ramvel {
namespace {

struct TStan {
    gid_t Grupa;
    mode_t Prawa;
};

TStan Stan(const std::string& sciezka) {
    struct stat s{};
    EXPECT_EQ(lstat(sciezka.c_str(), &s), 0) << sciezka;
    return {s.st_gid, static_cast<mode_t>(s.st_mode & 07777)};
}

void Ustaw(const std::string& sciezka, gid_t grupa, mode_t prawa) {
    ASSERT_EQ(chown(sciezka.c_str(), static_cast<uid_t>(-1), grupa), 0) << sciezka;
    ASSERT_EQ(chmod(sciezka.c_str(), prawa), 0) << sciezka;
}

class PrawaInstalacji : public testing::Test {
protected:
    void SetUp() override {
        const group* serwera = getgrnam(kGrupaSerwera);
        const passwd* nikt = getpwnam("nobody");
        if (geteuid() != 0 || !serwera || !nikt)
            GTEST_SKIP() << "wymaga roota, grupy " << kGrupaSerwera << " i użytkownika nobody";
        FGrupa = serwera->gr_gid;
        FNikt = nikt->pw_uid;
    }
    testy::TKatalogTymczasowy FKatalog;
    gid_t FGrupa = 0;
    uid_t FNikt = 0;
};

TEST_F(PrawaInstalacji, KatalogRoboczyDlaGrupyINikogoWiecej) {
    const struct {
        const char* Opis;
        mode_t Prawa;
    } przypadki[] = {
        {"nowy, jak go daje mkdir roota", 0755},
        {"otwarty dla wszystkich", 0777},
        {"prywatny (mkdtemp)", 0700},
        {"już właściwy", 02770},
    };
    for (const auto& p : przypadki) {
        const std::string katalog = FKatalog / "Temp";
        std::filesystem::remove_all(katalog);
        std::filesystem::create_directory(katalog);
        Ustaw(katalog, 0, p.Prawa);
        const TDeskryptor opis = OtworzKatalog(katalog);
        ASSERT_TRUE(opis.Otwarty());
        EXPECT_EQ(UdostepnijKatalogGrupie(opis.Fd(), FGrupa), 0) << p.Opis;
        const TStan po = Stan(katalog);
        EXPECT_EQ(po.Grupa, FGrupa) << p.Opis;
        EXPECT_EQ(po.Prawa, kPrawaKataloguGrupy) << p.Opis;
    }
}

TEST_F(PrawaInstalacji, PlikJakKatalogIBazaDlaSerwera) {
    const std::string wspolny = FKatalog / "wspolny";  // the installation's: the group writes
    const std::string prywatny = FKatalog / "prywatny";  // a user's own: only they write
    std::filesystem::create_directory(wspolny);
    std::filesystem::create_directory(prywatny);
    Ustaw(wspolny, FGrupa, 02770);
    Ustaw(prywatny, 0, 0755);
    const struct {
        const char* Opis;
        std::string Katalog;
        bool Baza;
        mode_t Przed;
        TStan Oczekiwany;
    } przypadki[] = {
        {"dziennik we wspólnym", wspolny, false, 0644, {FGrupa, 0660}},
        {"dziennik czytelny dla wszystkich", wspolny, false, 0666, {FGrupa, 0660}},
        {"ustawienia w katalogu jednego użytkownika: bez zmian", prywatny, false, 0644, {0, 0644}},
        {"baza we wspólnym", wspolny, true, 0600, {FGrupa, 0660}},
        // The server opens it through the group whatever the directory.
        {"baza w prywatnym", prywatny, true, 0644, {0, 0660}},
    };
    for (const auto& p : przypadki) {
        const std::string plik = p.Katalog + "/plik";
        testy::ZapiszPlik(plik, "dane");
        Ustaw(plik, 0, p.Przed);
        const TDeskryptor katalog = OtworzKatalog(p.Katalog);
        const TDeskryptor otwarty(open(plik.c_str(), O_RDONLY | O_CLOEXEC));
        ASSERT_TRUE(katalog.Otwarty() && otwarty.Otwarty());
        EXPECT_EQ(p.Baza ? UstawPrawaNowejBazy(otwarty.Fd(), katalog.Fd())
                         : UdostepnijPlikJakKatalog(otwarty.Fd(), katalog.Fd()),
                  0)
            << p.Opis;
        const TStan po = Stan(plik);
        EXPECT_EQ(po.Grupa, p.Oczekiwany.Grupa) << p.Opis;
        EXPECT_EQ(po.Prawa, p.Oczekiwany.Prawa) << p.Opis;
    }
}

TEST_F(PrawaInstalacji, ZastepujacyPlikBierzePrawaPoprzedniego) {
    const std::string katalog = FKatalog / "program";
    std::filesystem::create_directory(katalog);
    Ustaw(katalog, FGrupa, 02775);
    const std::string stary = katalog + "/ramvel.ini";
    const std::string nowy = katalog + "/ramvel.ini.nowy";
    testy::ZapiszPlik(stary, "a");
    Ustaw(stary, FGrupa, 0660);
    testy::ZapiszPlik(nowy, "b");
    Ustaw(nowy, 0, 0644);
    struct stat poprzedni{};
    ASSERT_EQ(stat(stary.c_str(), &poprzedni), 0);
    const TDeskryptor otwartyKatalog = OtworzKatalog(katalog);
    const TDeskryptor otwarty(open(nowy.c_str(), O_RDONLY | O_CLOEXEC));
    EXPECT_EQ(PrawaZastepujacegoPliku(otwarty.Fd(), otwartyKatalog.Fd(), &poprzedni), 0);
    EXPECT_EQ(Stan(nowy).Grupa, FGrupa);
    EXPECT_EQ(Stan(nowy).Prawa, 0660u);
    // No file before: as any file the directory holds for the group.
    Ustaw(nowy, 0, 0644);
    EXPECT_EQ(PrawaZastepujacegoPliku(otwarty.Fd(), otwartyKatalog.Fd(), nullptr), 0);
    EXPECT_EQ(Stan(nowy).Prawa, 0660u);
}

// Another member reaches the working directory the first one made: where it
// is right, nothing is attempted; where it is not, the failure is returned,
// not hidden, and the entry is left as it was.
TEST_F(PrawaInstalacji, CzlonekNieWlascicielNicNieZmienia) {
    const std::string wlasciwy = FKatalog / "wlasciwy";
    const std::string zly = FKatalog / "zly";
    std::filesystem::create_directory(wlasciwy);
    std::filesystem::create_directory(zly);
    Ustaw(wlasciwy, FGrupa, 02770);
    Ustaw(zly, FGrupa, 0775);
    const std::string wynik = testy::WykonajJako(FNikt, FGrupa, {FGrupa}, [&] {
        const TDeskryptor a = OtworzKatalog(wlasciwy);
        const TDeskryptor b = OtworzKatalog(zly);
        return std::to_string(UdostepnijKatalogGrupie(a.Fd(), FGrupa)) + " " +
               std::to_string(UdostepnijKatalogGrupie(b.Fd(), FGrupa));
    });
    EXPECT_EQ(wynik, "0 " + std::to_string(EPERM));
    EXPECT_EQ(Stan(zly).Prawa, 0775u);
}

TEST_F(PrawaInstalacji, GrupaRoboczaToGrupaKataloguProgramuGdySerwerWNiej) {
    struct stat program{};
    program.st_gid = FGrupa;
    EXPECT_EQ(GrupaRobocza(program), FGrupa);
    EXPECT_TRUE(SerwerWGrupie(FGrupa));
    // root's group: the server is no member, so its own group serves.
    program.st_gid = 0;
    EXPECT_FALSE(SerwerWGrupie(0));
    EXPECT_EQ(GrupaRobocza(program), FGrupa);
}

}  // namespace
}  // namespace ramvel
