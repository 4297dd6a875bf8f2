// What a restore checks before it touches anything: no other restore on the
// same program directory, and working directories that are not links.
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>

#include <cerrno>
#include <filesystem>

#include "app/blokada_odtwarzania.h"
#include "app/forma_glowna.h"
#include "odtworzenie/przebieg_odtworzenia.h"
#include "platform/pliki_bez_dowiazan.h"

namespace ramvel::testy {
namespace {

namespace fs = std::filesystem;

// Whether some open file description holds the program directory's lock.
bool BlokadaZajeta() {
    const TDeskryptor plik(open(PlikBlokadyOdtwarzania().c_str(), O_RDONLY | O_CLOEXEC));
    return plik.Otwarty() && flock(plik.Fd(), LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK;
}

TEST_F(Odtworzenie, DrugieOdtwarzanieWTymSamymKataloguProgramuJestOdrzucane) {
    ZapiszKopie(Program().Arch(1) + "/2008_10", {},
                ZipKopii({{"FIRMA.gbk", KopiaBazyFirmy()}, {"FIRMA.ini", OpisKopii({})}}));
    ASSERT_NO_FATAL_FAILURE(Start(kKopiaAutomatyczna));
    const auto baza = Zawartosc(FProgram->Baza());
    const bool bylTemp = fs::exists(Program() / "Temp");
    {
        // Another restore (another process, or another window) holds the lock.
        const TDeskryptor inny(open(PlikBlokadyOdtwarzania().c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0660));
        ASSERT_EQ(flock(inny.Fd(), LOCK_EX | LOCK_NB), 0);
        FSkrypt.Blad("W katalogu programu \"" + Program().Katalog() +
                     "\" trwa już odtwarzanie z kopii.^Poczekaj na jego zakończenie i spróbuj ponownie. "
                     "Niczego nie zmieniono.");
        EXPECT_FALSE(Odtworz());
        EXPECT_EQ(Zawartosc(FProgram->Baza()), baza);
        EXPECT_EQ(fs::exists(Program() / "Temp"), bylTemp);
        // Browsing the catalogue meanwhile takes no lock.
        FGlowna.reset();
        ASSERT_NO_FATAL_FAILURE(Start(kKopiaAutomatyczna));
    }
    // Held from "Odtwórz" until after the verdict, and free again then.
    FSkrypt.Potem([] { EXPECT_TRUE(BlokadaZajeta()); }).Info(kUdane);
    EXPECT_TRUE(Odtworz());
    EXPECT_FALSE(BlokadaZajeta());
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
        EXPECT_FALSE(BlokadaZajeta());
    }
}

}  // namespace
}  // namespace ramvel::testy
