// What a restore checks before it touches anything: no other restore on the
// same program directory, and working directories that are not links.
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>

#include <cerrno>
#include <filesystem>

#include "app/blokada_odtwarzania.h"
#include "app/zachowane_bazy.h"
#include "files/sciezki.h"
#include "platform/srodowisko.h"
#include "app/forma_glowna.h"
#include "odtworzenie/przebieg_odtworzenia.h"
#include "platform/pliki_bez_dowiazan.h"

namespace ramvel::testy {
namespace {

namespace fs = std::filesystem;

// Whether some open file description holds the lock of directory `katalog`.
bool BlokadaZajeta(const std::string& katalog) {
    const TDeskryptor opis(open(katalog.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    return opis.Otwarty() && flock(opis.Fd(), LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK;
}

// Another restore or take-back (another process, or another window) holding
// the lock of `katalog`, as it takes it: a read-only descriptor of the
// directory, so that it needs no right to write anything.
class TInnaBlokada {
public:
    explicit TInnaBlokada(const std::string& katalog)
        : FOpis(open(katalog.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)) {
        EXPECT_EQ(flock(FOpis.Fd(), LOCK_EX | LOCK_NB), 0) << katalog;
    }

private:
    TDeskryptor FOpis;
};

// A backup of FIRMA, a database of the installation it would replace (no
// version kept, so that the verdict is the plain one), and the catalogue.
class Wylacznosc : public Odtworzenie {
protected:
    void BazaDoZastapienia(const std::string& tresc) {
        ZapiszKopie(Program().Arch(1), {}, ZipKopii({{"FIRMA.gbk", KopiaBazyFirmy()}}));
        BezZachowanychWersji();
        ZapiszPlik(Baza("FIRMA.fdb"), tresc);
        ASSERT_EQ(chown(Baza("FIRMA.fdb").c_str(), static_cast<uid_t>(-1), GrupaFirebird()), 0);
        ASSERT_EQ(chmod(Baza("FIRMA.fdb").c_str(), 0660), 0);
        ASSERT_NO_FATAL_FAILURE(Start(kKopiaAutomatyczna));
    }
};

const char* const kPoczekaj = "^Poczekaj na jego zakończenie i spróbuj ponownie. Niczego nie zmieniono.";

std::string ZajetyProgram(const std::string& program) {
    return "W katalogu programu \"" + program + "\" trwa już odtwarzanie z kopii albo cofnięcie odtworzenia." +
           kPoczekaj;
}

TEST_F(Odtworzenie, DrugieOdtwarzanieWTymSamymKataloguProgramuJestOdrzucane) {
    ZapiszKopie(Program().Arch(1) + "/2008_10", {},
                ZipKopii({{"FIRMA.gbk", KopiaBazyFirmy()}, {"FIRMA.ini", OpisKopii({})}}));
    ASSERT_NO_FATAL_FAILURE(Start(kKopiaAutomatyczna));
    const auto baza = Zawartosc(FProgram->Baza());
    const bool bylTemp = fs::exists(Program() / "Temp");
    {
        const TInnaBlokada inna(Program().Katalog());
        FSkrypt.Blad(ZajetyProgram(Program().Katalog()));
        EXPECT_FALSE(Odtworz());
        EXPECT_EQ(Zawartosc(FProgram->Baza()), baza);
        EXPECT_EQ(fs::exists(Program() / "Temp"), bylTemp);
        // Browsing the catalogue meanwhile takes no lock.
        FGlowna.reset();
        ASSERT_NO_FATAL_FAILURE(Start(kKopiaAutomatyczna));
    }
    // Held from "Odtwórz" until the work has ended: a verdict left open
    // stops nobody.
    FSkrypt.Info(kUdane).Potem([this] {
        EXPECT_FALSE(BlokadaZajeta(Program().Katalog()));
        EXPECT_FALSE(BlokadaZajeta(FProgram->Baza()));
    });
    EXPECT_TRUE(Odtworz());
    EXPECT_FALSE(BlokadaZajeta(Program().Katalog()));
    EXPECT_FALSE(BlokadaZajeta(FProgram->Baza()));
    // The lock left no file behind.
    EXPECT_FALSE(fs::exists(Program() / ".ramvel-odtwarzanie.blokada"));
    EXPECT_THAT(Wiersze(Baza("FIRMA.fdb"), "select TRESC from DANE"), testing::ElementsAre(kDaneFirmy));
}

// A working directory replaced by a link (or a file) stops the restore before
// anything is emptied, created or given to the server's group; what the link
// leads to keeps its files and its mode.
TEST_F(Odtworzenie, KatalogRoboczyKtoryNieJestKatalogiemZatrzymujeOdtwarzanie) {
    ZapiszKopie(Program().Arch(1), {}, ZipKopii({{"FIRMA.gbk", KopiaBazyFirmy()}}));
    const std::string gdzieIndziej = Program() / "gdzie_indziej";
    const struct {
        const char* Opis;
        const char* Sciezka;  // in the program directory
        bool Dowiazanie;      // else a plain file
        const char* Powod;
    } przypadki[] = {
        {"Temp jest dowiązaniem", "Temp", true, "jest dowiązaniem symbolicznym, a nie katalogiem"},
        {"Temp/Baza jest dowiązaniem", "Temp/Baza", true, "jest dowiązaniem symbolicznym, a nie katalogiem"},
        {"Temp jest plikiem", "Temp", false, "nie jest katalogiem"},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.Opis);
        fs::remove_all(Program() / "Temp");
        fs::remove_all(gdzieIndziej);
        fs::create_directories(gdzieIndziej + "/Baza");
        ZapiszPlik(gdzieIndziej + "/Baza/cenny.fdb", "cudze dane");
        chmod(gdzieIndziej.c_str(), 0750);
        const std::string sciezka = Program() / p.Sciezka;
        fs::create_directories(fs::path(sciezka).parent_path());
        if (p.Dowiazanie)
            fs::create_directory_symlink(gdzieIndziej, sciezka);
        else
            ZapiszPlik(sciezka, "plik");
        const auto baza = Zawartosc(FProgram->Baza());
        const TWlasciciel przed = Wlasciciel(gdzieIndziej);

        FGlowna.reset();
        ASSERT_NO_FATAL_FAILURE(Start(kKopiaAutomatyczna));
        FSkrypt.Blad("Katalog roboczy \"" + sciezka + "\" " + p.Powod +
                     ".^Odtwarzanie przerwano, zanim cokolwiek zostało zmienione. Usuń \"" + sciezka +
                     "\" i spróbuj ponownie.");
        EXPECT_FALSE(Odtworz());
        EXPECT_EQ(CzytajPlik(gdzieIndziej + "/Baza/cenny.fdb"), "cudze dane");
        const TWlasciciel po = Wlasciciel(gdzieIndziej);
        EXPECT_EQ(po.Prawa, przed.Prawa);
        EXPECT_EQ(po.Grupa, przed.Grupa);
        EXPECT_EQ(Zawartosc(FProgram->Baza()), baza);
        EXPECT_FALSE(BlokadaZajeta(Program().Katalog()));
    }
}

// Two program directories sharing one database directory (DATABASE_DIR of
// baza.set): while a restore of the other one holds that directory, this one
// is refused before anything is unpacked; and this one holds it from
// "Odtwórz" on, so that its overwrite question is answered while nobody else
// may replace the database.
TEST_F(Wylacznosc, WspolnyKatalogBazBlokujeOdtwarzanieZInnegoKataloguProgramu) {
    ASSERT_NO_FATAL_FAILURE(BazaDoZastapienia("baza innego katalogu programu"));
    const auto baza = Zawartosc(FProgram->Baza());
    {
        const TInnaBlokada inna(FProgram->Baza());
        FSkrypt.Blad("Bazy danych w katalogu \"" + FProgram->Baza() +
                     "\" zmienia już inne odtwarzanie z kopii albo cofnięcie odtworzenia, być może z innego "
                     "katalogu programu o tym samym katalogu baz." + kPoczekaj);
        EXPECT_FALSE(Odtworz());
        EXPECT_EQ(Zawartosc(FProgram->Baza()), baza);
        // Its own program directory is free again: nothing half-taken stays.
        EXPECT_FALSE(BlokadaZajeta(Program().Katalog()));
    }
    FGlowna.reset();
    ASSERT_NO_FATAL_FAILURE(Start(kKopiaAutomatyczna));
    FSkrypt.Pytanie(Ostrzezenie("FIRMA"), "&Tak")
        .Potem([this] { EXPECT_TRUE(BlokadaZajeta(FProgram->Baza())); })
        .Info(kUdane);
    EXPECT_TRUE(Odtworz());
    EXPECT_THAT(Wiersze(Baza("FIRMA.fdb"), "select TRESC from DANE"), testing::ElementsAre(kDaneFirmy));
}

// Nothing of a restore or a take-back outlives its work: while the verdict
// waits for OK, the lock of both directories is free, the run's record gone
// and the log line written, so that another restore may start meanwhile.
TEST_F(Wylacznosc, WerdyktNieTrzymaBlokady) {
    ASSERT_NO_FATAL_FAILURE(BazaDoZastapienia("stara baza"));
    const auto wolne = [this](const char* czynnosc) {
        EXPECT_FALSE(BlokadaZajeta(Program().Katalog())) << czynnosc;
        EXPECT_FALSE(BlokadaZajeta(FProgram->Baza())) << czynnosc;
        EXPECT_FALSE(fs::exists(Program() / ".ramvel-odtwarzanie.stan")) << czynnosc;
        const std::vector<std::string> linie = FProgram->LinieDziennika();
        ASSERT_FALSE(linie.empty()) << czynnosc;
        EXPECT_THAT(linie.back(), testing::HasSubstr(czynnosc));
        EXPECT_THAT(linie.back(), testing::HasSubstr("wynik=poprawnie"));
    };
    FSkrypt.Pytanie(Ostrzezenie("FIRMA"), "&Tak").Info(kUdane).Potem([&] { wolne("odtworzenie"); });
    EXPECT_TRUE(Odtworz());

    // A version kept by hand, for the take-back to put back.
    {
        TZachowanieBazy zachowanie(TKatalogDocelowy(FProgram->Baza()), "FIRMA.fdb", 2);
        ZapiszPlik(Baza("nowa.fdb"), "baza po odtworzeniu");
        fs::rename(Baza("nowa.fdb"), Baza("FIRMA.fdb"));
        zachowanie.Zatwierdz();
    }
    const std::string zachowana = ZachowaneWersje(Baza("FIRMA.fdb")).at(0);
    FSkrypt.Info("Przywrócono wersję pliku FIRMA.fdb sprzed odtworzenia (" + NazwaPliku(zachowana) + ").")
        .Potem([&] { wolne("cofnięcie"); });
    TWidokZapisujacy widok;
    TGlowna druga(widok, UstawieniaProgramu());
    EXPECT_TRUE(druga.CofnijOdtworzenie("FIRMA"));
    EXPECT_EQ(FProgram->LinieDziennika().size(), 2u);
}

// A take-back asked for while a restore runs (the terminal's --cofnij, or the
// window's button of another session) is refused with a message and changes
// nothing; the restore goes on to its own verdict.
TEST_F(Wylacznosc, CofniecieWTrakcieOdtwarzaniaJestOdrzucane) {
    ASSERT_NO_FATAL_FAILURE(BazaDoZastapienia("stara baza"));
    std::map<std::string, std::string> wTrakcie;
    TWidokZapisujacy widok;
    FSkrypt.Pytanie(Ostrzezenie("FIRMA"), "&Tak")
        .Potem([&] {
            wTrakcie = Zawartosc(FProgram->Baza());
            TGlowna druga(widok, UstawieniaProgramu());
            EXPECT_FALSE(druga.CofnijOdtworzenie("FIRMA"));
            EXPECT_EQ(Zawartosc(FProgram->Baza()), wTrakcie);
        })
        .Blad(ZajetyProgram(Program().Katalog()))
        .Info(kUdane);
    EXPECT_TRUE(Odtworz());
    EXPECT_THAT(Wiersze(Baza("FIRMA.fdb"), "select TRESC from DANE"), testing::ElementsAre(kDaneFirmy));
}

}  // namespace
}  // namespace ramvel::testy
