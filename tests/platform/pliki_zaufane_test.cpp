// The files of an installation a run believes: what a hostile member of the
// group can put at their names (a link to a root-only file, a FIFO, a file of
// their own, a second name of another file) is refused without hanging, and
// the shared settings are rewritten in place, never replaced, and never when
// they do not read as settings.
#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/bledy.h"
#include "platform/plik_ini.h"
#include "platform/pliki_zaufane.h"
#include "wspolne/testy.h"

namespace ramvel {
namespace {

using ::testing::HasSubstr;

class PlikiZaufane : public testing::Test {
protected:
    void SetUp() override {
        // getpwnam's answer lives until its next call: each is copied at once.
        const group* serwera = getgrnam("firebird");
        const passwd* nikt = getpwnam("nobody");
        FNikt = nikt ? nikt->pw_uid : 0;
        const passwd* inny = getpwnam("daemon");
        FInny = inny ? inny->pw_uid : 0;
        if (geteuid() != 0 || !serwera || !nikt || !inny)
            GTEST_SKIP() << "wymaga roota, grupy firebird i użytkowników nobody i daemon";
        FGrupa = serwera->gr_gid;
        // Reachable by nobody, wherever the temporary directory lies.
        ASSERT_EQ(chmod(FKatalog.Sciezka().c_str(), 0755), 0);
        FProgram = FKatalog / "program";
        std::filesystem::create_directory(FProgram);
        testy::ZapiszPlik(FKatalog / "tajny", "root:$6$tylko-dla-roota:19000:0:99999:7:::\n");
        ASSERT_EQ(chmod((FKatalog / "tajny").c_str(), 0600), 0);
    }

    // The program directory as the installation lays it out: root's, of
    // group firebird, with the given mode.
    void Uklad(mode_t prawa) {
        ASSERT_EQ(chown(FProgram.c_str(), 0, FGrupa), 0);
        ASSERT_EQ(chmod(FProgram.c_str(), prawa), 0);
    }

    std::string W(const std::string& nazwa) const { return FProgram + "/" + nazwa; }

    testy::TKatalogTymczasowy FKatalog;
    std::string FProgram;
    gid_t FGrupa = 0;
    uid_t FNikt = 0;
    uid_t FInny = 0;
};

// What stands at the name, and the verdict for root (installation owner
// root). Each case is planted afresh.
TEST_F(PlikiZaufane, RootUzywaTylkoPlikowKtorychNiktInnyNiePodlozyl) {
    enum TCo { Zwykly, Dowiazanie, Fifo, CudzyPlik, DlaWszystkich, DrugaNazwa, Brak };
    const struct {
        const char* Opis;
        mode_t Katalog;
        TCo Co;
        const char* Powod;  // '' when usable
    } przypadki[] = {
        {"plik roota w katalogu ze sticky", 03775, Zwykly, ""},
        {"plik roota w dawnym układzie", 02775, Zwykly, ""},
        {"dowiązanie do pliku roota", 03775, Dowiazanie, "jest dowiązaniem symbolicznym"},
        {"kolejka FIFO", 03775, Fifo, "jest kolejką FIFO"},
        {"plik członka grupy", 02775, CudzyPlik, "należy do użytkownika daemon"},
        {"plik, który każdy może zmieniać", 03775, DlaWszystkich, "może go zmieniać każdy użytkownik"},
        {"druga nazwa pliku roota", 03775, DrugaNazwa, "więcej niż jedną nazwę"},
        {"katalog, w którym każdy zastępuje pliki", 0777, Zwykly, "każdy może zastępować pliki"},
        {"nic", 03775, Brak, ""},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.Opis);
        std::filesystem::remove_all(FProgram);
        std::filesystem::create_directory(FProgram);
        Uklad(p.Katalog);
        const std::string plik = W("ramvel.ini");
        switch (p.Co) {
            case Dowiazanie: std::filesystem::create_symlink(FKatalog / "tajny", plik); break;
            case Fifo: ASSERT_EQ(mkfifo(plik.c_str(), 0666), 0); break;
            case Brak: break;
            default: testy::ZapiszPlik(plik, "[USTAWIENIA]\r\nRodzOdtwarz=1\r\n");
        }
        if (p.Co == CudzyPlik) {
            ASSERT_EQ(chown(plik.c_str(), FInny, FGrupa), 0);
        }
        if (p.Co == DlaWszystkich) {
            ASSERT_EQ(chmod(plik.c_str(), 0666), 0);
        }
        if (p.Co == DrugaNazwa) {
            ASSERT_EQ(link(plik.c_str(), W("inna-nazwa").c_str()), 0);
        }

        for (const TDostepZaufany dostep : {TDostepZaufany::Odczyt, TDostepZaufany::Dopisywanie}) {
            const auto poczatek = std::chrono::steady_clock::now();
            TOcenaPliku ocena;
            const TDeskryptor opis = OtworzZaufany(plik, 0, dostep, ocena);
            // A FIFO with no writer would block an open or a read for ever.
            EXPECT_LT(std::chrono::steady_clock::now() - poczatek, std::chrono::seconds(2));
            if (p.Co == Brak) {
                EXPECT_EQ(ocena.Blad, ENOENT);
                EXPECT_FALSE(opis.Otwarty());
                continue;
            }
            EXPECT_EQ(opis.Otwarty(), std::string(p.Powod).empty());
            EXPECT_EQ(ocena.Uzywalny(), opis.Otwarty());
            if (opis.Otwarty()) {
                EXPECT_EQ(ocena.KatalogBezT, p.Katalog == 02775);
                continue;
            }
            const std::string komunikat = ocena.Komunikat(plik);
            EXPECT_THAT(komunikat, HasSubstr("Program nie użył pliku " + plik));
            EXPECT_THAT(komunikat, HasSubstr(p.Powod));
            EXPECT_THAT(komunikat, HasSubstr("wykonaj jako root: "));
        }
        std::string tresc;
        TOcenaPliku ocena;
        CzytajZaufany(plik, 0, 4096, tresc, ocena);
        EXPECT_THAT(tresc, ::testing::Not(HasSubstr("tylko-dla-roota")));
    }
}

// A member trusts root, the installation's owner and themselves; not
// another member.
TEST_F(PlikiZaufane, CzlonekNieUfaPlikomInnegoCzlonka) {
    Uklad(03775);
    const struct {
        const char* Nazwa;
        uid_t Wlasciciel;
        bool Uzywalny;
    } przypadki[] = {{"roota", 0, true}, {"wlasny", FNikt, true}, {"innego", FInny, false}};
    for (const auto& p : przypadki) {
        testy::ZapiszPlik(W(p.Nazwa), "x=1\n");
        ASSERT_EQ(chown(W(p.Nazwa).c_str(), p.Wlasciciel, FGrupa), 0);
        ASSERT_EQ(chmod(W(p.Nazwa).c_str(), 0640), 0);
    }
    for (const auto& p : przypadki) {
        const std::string plik = W(p.Nazwa);
        const std::string wynik = testy::WykonajJako(FNikt, FGrupa, {FGrupa}, [&plik] {
            TOcenaPliku ocena;
            const TDeskryptor opis = OtworzZaufany(plik, 0, TDostepZaufany::Odczyt, ocena);
            return opis.Otwarty() ? std::string("tak") : "nie: " + ocena.Powod;
        });
        EXPECT_EQ(wynik.rfind(p.Uzywalny ? "tak" : "nie: należy do użytkownika daemon", 0), 0u)
            << p.Nazwa << ": " << wynik;
    }
}

// The shared settings: a member's save rewrites root's file in place (it
// stays root's, the same inode, in a directory where the member could not
// replace it anyway); a link or something that is no settings file at the
// name is refused and left byte for byte as it was.
TEST_F(PlikiZaufane, UstawieniaZmienianeWMiejscuINigdyPrzezDowiazanie) {
    Uklad(03775);
    const std::string plik = W("ramvel.ini");
    testy::ZapiszPlik(plik, "; ustawienia\r\n[USTAWIENIA]\r\nRodzOdtwarz=1\r\n");
    ASSERT_EQ(chown(plik.c_str(), 0, FGrupa), 0);
    ASSERT_EQ(chmod(plik.c_str(), 0660), 0);
    struct stat przed{};
    ASSERT_EQ(stat(plik.c_str(), &przed), 0);
    const std::string wynik = testy::WykonajJako(FNikt, FGrupa, {FGrupa}, [&plik] {
        try {
            TPlikIni ini = TPlikIni::Instalacji(plik, 0);
            ini.Zapisz("USTAWIENIA", "RodzOdtwarz", "2");
            return ini.CzytajTekst("USTAWIENIA", "RodzOdtwarz");
        } catch (const EBlad& blad) {
            return std::string(blad.what());
        }
    });
    EXPECT_EQ(wynik, "2");
    struct stat po{};
    ASSERT_EQ(stat(plik.c_str(), &po), 0);
    EXPECT_EQ(po.st_ino, przed.st_ino);
    EXPECT_EQ(po.st_uid, 0u);
    EXPECT_EQ(testy::CzytajPlik(plik), "; ustawienia\r\n[USTAWIENIA]\r\nRodzOdtwarz=2\r\n");

    const struct {
        const char* Opis;
        bool Dowiazanie;
        const char* Komunikat;
    } odrzucone[] = {
        {"dowiązanie do pliku roota", true, "jest dowiązaniem symbolicznym"},
        {"plik roota, który nie jest plikiem ustawień", false, "nie jest plikiem ustawień"},
    };
    for (const auto& p : odrzucone) {
        SCOPED_TRACE(p.Opis);
        std::filesystem::remove(plik);
        if (p.Dowiazanie)
            std::filesystem::create_symlink(FKatalog / "tajny", plik);
        else
            std::filesystem::copy_file(FKatalog / "tajny", plik);
        TPlikIni ini = TPlikIni::Instalacji(plik, 0);
        try {
            ini.CzytajTekst("USTAWIENIA", "RodzOdtwarz");
            ADD_FAILURE() << "odczytano";
        } catch (const EBlad& blad) {
            EXPECT_THAT(blad.what(), HasSubstr(p.Komunikat));
        }
        EXPECT_THROW(ini.Zapisz("USTAWIENIA", "RodzOdtwarz", "1"), EBlad);
        EXPECT_EQ(testy::CzytajPlik(FKatalog / "tajny"), "root:$6$tylko-dla-roota:19000:0:99999:7:::\n");
        if (!p.Dowiazanie) {
            EXPECT_EQ(testy::CzytajPlik(plik), "root:$6$tylko-dla-roota:19000:0:99999:7:::\n");
        }
        EXPECT_EQ(p.Dowiazanie, std::filesystem::is_symlink(plik));
    }
}

TEST(PlikIniWyglad, PlikUstawienTylkoZSekcjiKomentarzyIPar) {
    using namespace std::string_literals;
    const struct {
        std::string Bajty;
        bool Ustawienia;
    } przypadki[] = {
        {"", true},
        {"; komentarz\r\n\r\n[MAIN]\r\nREMOTE=0\r\n", true},
        {"# komentarz\n[USTAWIENIA]\nPathInnaLokal = C:\\Kopia\n", true},
        {"root:$6$abc:19000:0:99999:7:::\n", false},
        {"[MAIN]\nREMOTE=0\nto nie jest para\n", false},
        {"[MAIN]\nREMOTE=0\0\n"s, false},
    };
    for (const auto& p : przypadki)
        EXPECT_EQ(WygladaJakPlikIni(p.Bajty), p.Ustawienia) << p.Bajty;
}

}  // namespace
}  // namespace ramvel
