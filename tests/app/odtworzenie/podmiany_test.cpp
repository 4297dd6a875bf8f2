// A member of the server's group swaps the directories it may write (Temp,
// Temp/Baza, the destination and its levels, the check's working directory)
// for links into a directory only root may touch, at named moments of a
// restore or a check run by root: what the run writes goes where it was
// opened, never where the link leads, and nothing outside the installation
// changes. The moments come from the run itself (PunktKontrolny), so every
// case swaps at exactly one point.
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <sstream>

#include "app/forma_glowna.h"
#include "app/konsola/ramvel_konsola.h"
#include "odtworzenie/przebieg_odtworzenia.h"
#include "platform/punkty_kontrolne.h"

namespace ramvel::testy {
namespace {

namespace fs = std::filesystem;

// A directory outside the installation that only root may enter, with a
// database file of root's in it.
class TChroniony {
public:
    TChroniony() {
        chmod(FKatalog.Sciezka().c_str(), 0700);
        ZapiszPlik(FKatalog / "FIRMA.fdb", "baza roota");
        chmod((FKatalog / "FIRMA.fdb").c_str(), 0600);
        FPrzed = Zawartosc(FKatalog.Sciezka());
        FWlasciciel = Wlasciciel(FKatalog / "FIRMA.fdb");
    }
    const std::string& Sciezka() const { return FKatalog.Sciezka(); }
    // Nothing was added, changed, linked elsewhere or given other rights.
    void SprawdzNietkniety() const {
        EXPECT_EQ(Zawartosc(FKatalog.Sciezka()), FPrzed);
        struct stat s{};
        ASSERT_EQ(lstat((FKatalog / "FIRMA.fdb").c_str(), &s), 0);
        EXPECT_EQ(s.st_nlink, 1u);
        EXPECT_EQ(s.st_mode & 07777, 0600u);
        EXPECT_EQ(s.st_uid, FWlasciciel.Uzytkownik);
        EXPECT_EQ(s.st_gid, FWlasciciel.Grupa);
        EXPECT_EQ(Wlasciciel(FKatalog.Sciezka()).Prawa, 0700u);
    }

private:
    TKatalogTymczasowy FKatalog;
    std::map<std::string, std::string> FPrzed;
    TWlasciciel FWlasciciel{};
};

// The swap: the directory moved aside and a link to `cel` in its place; and
// back again, so that the run (and the next case) may end as it would.
void Podmien(const std::string& katalog, const std::string& cel) {
    ASSERT_TRUE(fs::is_directory(fs::symlink_status(katalog))) << katalog;
    fs::rename(katalog, katalog + ".odsuniety");
    fs::create_directory_symlink(cel, katalog);
}
void Przywroc(const std::string& katalog) {
    if (!fs::is_symlink(katalog))
        return;
    fs::remove(katalog);
    fs::rename(katalog + ".odsuniety", katalog);
}

// Installs the moments for one test and takes them away at its end.
class TMomenty {
public:
    explicit TMomenty(std::function<void(std::string_view)> punkt) {
        FPoprzedni = UstawPunktKontrolny([this, punkt = std::move(punkt)](std::string_view moment) {
            FWidziane.emplace_back(moment);
            punkt(moment);
        });
    }
    ~TMomenty() { UstawPunktKontrolny(FPoprzedni); }
    bool Widziany(const std::string& moment) const {
        return std::find(FWidziane.begin(), FWidziane.end(), moment) != FWidziane.end();
    }

private:
    TPunktKontrolny FPoprzedni;
    std::vector<std::string> FWidziane;
};

class Podmiany : public Odtworzenie {
protected:
    void SetUp() override {
        Odtworzenie::SetUp();
        if (geteuid() != 0)
            GTEST_SKIP() << "podmiany katalogów mają sens, gdy odtwarza root";
    }
};

struct TPrzypadekPodmiany {
    const char* Opis;
    const char* Moment;     // when the directory is swapped
    const char* Katalog;    // which, in the program directory
    const char* Powrot;     // when it is put back ('' at the end of the run)
    bool InneMiejsce;       // the destination is "inne/cel" rather than "Firmy"
};

// At each moment the swapped directory leads into the root-only one; the run
// ends with the verdict it would have had without the swap, the restored
// database in the directory the run opened, and the root-only directory as
// it was.
TEST_F(Podmiany, KatalogPodmienionyWTrakcieNieProwadziPozaInstalacje) {
    const TPrzypadekPodmiany przypadki[] = {
        {"Temp/Baza przed rozpakowaniem", "odtworzenie:katalogi-otwarte", "Temp/Baza", "odtworzenie:rozpakowano",
         false},
        {"Temp przed rozpakowaniem", "odtworzenie:katalogi-otwarte", "Temp", "odtworzenie:rozpakowano", false},
        {"Temp/Baza po odtworzeniu przez serwer", "odtworzenie:po-serwerze", "Temp/Baza", "", false},
        {"BAZA tuż przed zastąpieniem", "kopia:przed-zastapieniem", "BAZA", "", false},
        {"podkatalog miejsca docelowego", "odtworzenie:po-serwerze", "inne", "", true},
        {"podkatalog miejsca docelowego tuż przed zastąpieniem", "kopia:przed-zastapieniem", "inne/cel", "", true},
    };
    ZapiszKopie(Program().Arch(1), {}, ZipKopii({{"FIRMA.gbk", KopiaBazyFirmy()}}));
    BezZachowanychWersji();
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.Opis);
        TChroniony chroniony;
        // A new database each time, which the server may open afterwards
        // (it takes the destination's group).
        fs::remove(Baza("FIRMA.fdb"));
        std::string inneMiejsce;
        if (p.InneMiejsce) {
            inneMiejsce = Program() / "inne/cel";
            fs::create_directories(inneMiejsce);
            UdostepnijSerwerowi(inneMiejsce);
        }
        // Where the database must arrive: the destination the run opened,
        // wherever its name was moved.
        std::string cel = p.InneMiejsce ? inneMiejsce : FProgram->Baza();
        const std::string podmieniany = Program() / p.Katalog;
        if (podmieniany == FProgram->Baza() || (p.InneMiejsce && cel.rfind(podmieniany, 0) == 0))
            cel = podmieniany + ".odsuniety" + cel.substr(podmieniany.size());
        if (!fs::exists(podmieniany))
            fs::create_directories(podmieniany);

        TMomenty momenty([&](std::string_view moment) {
            if (moment == p.Moment)
                Podmien(podmieniany, chroniony.Sciezka());
            if (moment == p.Powrot) {
                chroniony.SprawdzNietkniety();
                Przywroc(podmieniany);
            }
        });
        FGlowna.reset();
        ASSERT_NO_FATAL_FAILURE(Start(kKopiaAutomatyczna));
        FSkrypt.Info(kUdane);
        EXPECT_TRUE(Odtworz(inneMiejsce));
        EXPECT_TRUE(momenty.Widziany(p.Moment));
        chroniony.SprawdzNietkniety();
        EXPECT_THAT(Wiersze(cel + "/FIRMA.fdb", "select TRESC from DANE"), testing::ElementsAre(kDaneFirmy));
        Przywroc(podmieniany);
        fs::remove_all(podmieniany + ".odsuniety");
        fs::remove_all(Program() / "inne");
    }
}

// The check's own working directory, swapped after it was made and after
// the unpacking: the check's verdict stands, the root-only directory is as
// it was, and no working directory stays behind.
TEST_F(Podmiany, KatalogSprawdzeniaPodmienionyNieProwadziPozaInstalacje) {
    ZapiszKopie(Program().Arch(1), {}, ZipKopii({{"FIRMA.gbk", KopiaBazyFirmy()}}));
    for (const char* moment : {"sprawdzenie:katalog-otwarty", "sprawdzenie:rozpakowano"}) {
        SCOPED_TRACE(moment);
        TChroniony chroniony;
        std::string baza;
        TMomenty momenty([&](std::string_view m) {
            if (m == "sprawdzenie:katalog-otwarty") {
                for (const auto& wpis : fs::directory_iterator(Program().Katalog()))
                    if (wpis.path().filename().string().rfind(".sprawdzenie-", 0) == 0)
                        baza = (wpis.path() / "Baza").string();
            }
            if (m == moment)
                Podmien(baza, chroniony.Sciezka());
            if (m == "sprawdzenie:rozpakowano" && std::string(moment) != m) {
                chroniony.SprawdzNietkniety();
                Przywroc(baza);
            }
        });
        TOpcjeKonsoli opcje;
        opcje.Zrodlo = "automatyczna";
        opcje.Sprawdz = true;
        opcje.Firma = "FIRMA";
        std::istringstream wejscie;
        std::ostringstream wyjscie;
        const int wynik = UruchomWKonsoli(opcje, wejscie, wyjscie);
        ASSERT_FALSE(baza.empty());
        chroniony.SprawdzNietkniety();
        // Put back before the server's work, the check goes on as if
        // nothing happened; swapped after the unpacking and left so, the
        // server would work elsewhere, so the check ends as not done (3)
        // rather than with a verdict on a good backup.
        if (std::string(moment) == "sprawdzenie:katalog-otwarty") {
            EXPECT_EQ(wynik, 0) << wyjscie.str();
        } else {
            EXPECT_EQ(wynik, 3) << wyjscie.str();
            EXPECT_THAT(wyjscie.str(), testing::HasSubstr("Sprawdzenie kopii nie zostało dokończone: katalog roboczy"));
            EXPECT_THAT(wyjscie.str(), testing::Not(testing::HasSubstr("Kopia jest niepoprawna")));
        }
        Przywroc(baza);
        fs::remove_all(baza + ".odsuniety");
        fs::remove_all(fs::path(baza).parent_path());
    }
}

TOpcjeKonsoli OpcjeOdtworzenia() {
    TOpcjeKonsoli opcje;
    opcje.Zrodlo = "automatyczna";
    opcje.Firma = "FIRMA";
    opcje.Cel = "firmy";
    opcje.Akceptuj = true;
    return opcje;
}

int OdtworzWKonsoli(std::string& wyjscie) {
    std::istringstream we("t\n");
    std::ostringstream wy;
    const int wynik = UruchomWKonsoli(OpcjeOdtworzenia(), we, wy);
    wyjscie = wy.str();
    return wynik;
}

// baza.set the group may write, rewritten by a member to name the database
// directory of another installation, one the member cannot even enter:
// root's restore refuses it before anything is unpacked, and that directory
// stays as it was. With baza.set as installed, the same layout (3775, the
// group's) restores.
TEST_F(Podmiany, BazaSetNieProwadziDoCudzejInstalacji) {
    ZapiszKopie(Program().Arch(1), {}, ZipKopii({{"FIRMA.gbk", KopiaBazyFirmy()}}));
    BezZachowanychWersji();
    ASSERT_EQ(chown(Program().Katalog().c_str(), 0, GrupaFirebird()), 0);
    ASSERT_EQ(chmod(Program().Katalog().c_str(), 03775), 0);
    const std::string bazaSet = Program() / "baza.set";
    const std::string zainstalowany = CzytajPlik(bazaSet);
    TChroniony chroniony;
    // Shared with the group, as the product may share it: a member rewrites it.
    ASSERT_EQ(chown(bazaSet.c_str(), 0, GrupaFirebird()), 0);
    ASSERT_EQ(chmod(bazaSet.c_str(), 0664), 0);
    ZapiszPlik(bazaSet, "[MAIN]\r\nREMOTE=0\r\nDATABASE_DIR=" + chroniony.Sciezka() +
                            "\r\nDATABASE_FILE_EXT=.fdb\r\n");
    std::string wyjscie;
    EXPECT_NE(OdtworzWKonsoli(wyjscie), 0) << wyjscie;
    EXPECT_THAT(wyjscie, testing::HasSubstr("Katalog baz danych " + chroniony.Sciezka() + " (DATABASE_DIR w pliku " +
                                            bazaSet + ") nie należy do tej instalacji"));
    EXPECT_THAT(wyjscie, testing::Not(testing::HasSubstr(kUdane)));
    chroniony.SprawdzNietkniety();

    ZapiszPlik(bazaSet, zainstalowany);
    EXPECT_EQ(OdtworzWKonsoli(wyjscie), 0) << wyjscie;
    EXPECT_THAT(Wiersze(Baza("FIRMA.fdb"), "select TRESC from DANE"), testing::ElementsAre(kDaneFirmy));
}

// BAZA swapped for a link to a directory only root may enter, right after
// the server's restore: the registration attaches by path, so it is refused
// before it attaches, nothing is registered in either system database, and
// the root-only directory stays as it was.
TEST_F(Podmiany, RejestracjaNieIdzieZaPodmienionymKatalogiem) {
    ZapiszKopie(Program().Arch(1), {}, ZipKopii({{"FIRMA.gbk", KopiaBazyFirmy()}}));
    BezZachowanychWersji();
    TChroniony chroniony;
    const std::string baza = FProgram->Baza();
    TMomenty momenty([&](std::string_view moment) {
        if (moment == "po-odtworzeniu")
            Podmien(baza, chroniony.Sciezka());
    });
    std::string wyjscie;
    const int wynik = OdtworzWKonsoli(wyjscie);
    EXPECT_TRUE(momenty.Widziany("po-odtworzeniu"));
    Przywroc(baza);
    EXPECT_NE(wynik, 0) << wyjscie;
    EXPECT_THAT(wyjscie, testing::HasSubstr("Katalog docelowy " + baza + " został podmieniony"));
    EXPECT_THAT(wyjscie, testing::Not(testing::HasSubstr(kUdane)));
    chroniony.SprawdzNietkniety();
    EXPECT_FALSE(fs::exists(Baza("FIRMA.fdb")));
    EXPECT_THAT(Wiersze(Baza("systemkv.fdb"), "select IDENTYFIKATOR from FIRMA where IDENTYFIKATOR = 'FIRMA'"),
                testing::IsEmpty());
}

}  // namespace
}  // namespace ramvel::testy
