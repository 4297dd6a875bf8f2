/*
 * Tests KatalogiZrodla, which turns a source choice (0 diskette, 1 automatic, 2 other location),
 * the program directory and a typed path into directories to scan, plus a TStanZrodla.
 * TProgramZeStacja provides a temporary program directory whose ramvel.ini maps A: to its "stacja"
 * subdirectory. Each test queues the expected dialogs on a TSkrypt and finally expects its Bledy
 * to be empty.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>

#include "app/zrodla_kopii.h"
#include "platform/srodowisko.h"
#include "ui/skrypt/skrypt.h"
#include "wspolne/testy.h"

namespace ramvel {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

const char* const kPytanieODyskietke = "Włóż dyskietkę. Czy kontynuować?";

// A program directory whose settings put drive A: at <katalog>/stacja.
class TProgramZeStacja {
public:
    // ramvel.ini is written before the switch, so the settings are in place when the directory
    // becomes the program's. The destructor body runs before FKatalog is destroyed, so the old
    // directory is restored while the temporary one still exists.
    TProgramZeStacja() : FPoprzedni(KatalogProgramu()) {
        testy::ZapiszPlik(FKatalog / "ramvel.ini", "[NAPEDY]\r\nA=" + Stacja() + "\r\n");
        UstawKatalogProgramu(FKatalog.Sciezka());
    }
    ~TProgramZeStacja() { UstawKatalogProgramu(FPoprzedni); }
    std::string Katalog() const { return FKatalog.Sciezka(); }
    std::string Stacja() const { return FKatalog / "stacja"; }

private:
    testy::TKatalogTymczasowy FKatalog;
    std::string FPoprzedni;
};

TEST(KatalogiZrodla, AutomatyczneToDwadzieściaKatalogówArch) {
    TSkrypt skrypt;
    // The automatic source is Kopia/Arch01 to Kopia/Arch20 with two-digit numbers, 20 directories
    // in the Gotowe state.
    const auto zrodlo = KatalogiZrodla(1, "/opt/mp", "/inne");
    EXPECT_EQ(zrodlo.Stan, TStanZrodla::Gotowe);
    ASSERT_EQ(zrodlo.Katalogi.size(), 20u);
    EXPECT_EQ(zrodlo.Katalogi[0], "/opt/mp/Kopia/Arch01");
    EXPECT_EQ(zrodlo.Katalogi[8], "/opt/mp/Kopia/Arch09");
    EXPECT_EQ(zrodlo.Katalogi[9], "/opt/mp/Kopia/Arch10");
    EXPECT_EQ(zrodlo.Katalogi[19], "/opt/mp/Kopia/Arch20");
    EXPECT_THAT(skrypt.Bledy(), IsEmpty());
}

// The folders as Windows tools left them, in any letter case, are the ones scanned.
TEST(KatalogiZrodla, FolderyKopiiWDowolnejWielkosciLiter) {
    testy::TKatalogTymczasowy program;
    // Existing folders are matched without regard to case, so kopia/ARCH01 is used as spelled. Of
    // arch02 and Arch02 the test expects Arch02, and the missing Arch03 keeps the default spelling
    // under "kopia".
    std::filesystem::create_directories(program / "kopia/ARCH01");
    std::filesystem::create_directories(program / "kopia/arch02");
    std::filesystem::create_directories(program / "kopia/Arch02");
    TSkrypt skrypt;
    const auto katalogi = KatalogiZrodla(1, program.Sciezka(), "").Katalogi;
    ASSERT_EQ(katalogi.size(), 20u);
    EXPECT_EQ(katalogi[0], program / "kopia/ARCH01");
    EXPECT_EQ(katalogi[1], program / "kopia/Arch02");
    EXPECT_EQ(katalogi[2], program / "kopia/Arch03");
    EXPECT_THAT(skrypt.Bledy(), IsEmpty());
}

TEST(KatalogiZrodla, InnaLokalizacja) {
    TProgramZeStacja program;
    TSkrypt skrypt;
    // An absolute path is used as given.
    EXPECT_THAT(KatalogiZrodla(2, program.Katalog(), "/kopie").Katalogi, ElementsAre("/kopie"));
    // The Windows habit of naming the diskette by its letter.
    EXPECT_THAT(KatalogiZrodla(2, program.Katalog(), "a:\\kopie").Katalogi, ElementsAre(program.Stacja() + "/kopie"));
    // A relative path is resolved against the current working directory.
    EXPECT_THAT(KatalogiZrodla(2, program.Katalog(), "kopie").Katalogi,
                ElementsAre(std::filesystem::current_path().string() + "/kopie"));
    skrypt.Info("Podaj katalog źródłowy.");
    // An empty path asks for a directory and returns BrakKatalogu with no directories.
    const auto pusta = KatalogiZrodla(2, program.Katalog(), "");
    EXPECT_EQ(pusta.Stan, TStanZrodla::BrakKatalogu);
    EXPECT_THAT(pusta.Katalogi, IsEmpty());
    EXPECT_THAT(skrypt.Bledy(), IsEmpty());
}

TEST(KatalogiZrodla, DyskietkaObecnaBezPytania) {
    TProgramZeStacja program;
    // The medium counts as present when the drive's directory exists, so no question is asked.
    std::filesystem::create_directory(program.Stacja());
    TSkrypt skrypt;
    const auto zrodlo = KatalogiZrodla(0, program.Katalog(), "");
    EXPECT_EQ(zrodlo.Stan, TStanZrodla::Gotowe);
    EXPECT_THAT(zrodlo.Katalogi, ElementsAre(program.Stacja()));
    EXPECT_THAT(skrypt.Bledy(), IsEmpty());
}

TEST(KatalogiZrodla, PytaODyskietkęAżJestNośnik) {
    TProgramZeStacja program;
    TSkrypt skrypt;
    // The directory appears only after the second "Tak", so the question is asked twice before the
    // medium is found.
    skrypt.Pytanie(kPytanieODyskietke, "&Tak").Pytanie(kPytanieODyskietke, "&Tak").Potem([&] {
        std::filesystem::create_directory(program.Stacja());
    });
    const auto zrodlo = KatalogiZrodla(0, program.Katalog(), "");
    EXPECT_EQ(zrodlo.Stan, TStanZrodla::Gotowe);
    EXPECT_THAT(zrodlo.Katalogi, ElementsAre(program.Stacja()));
    EXPECT_THAT(skrypt.Bledy(), IsEmpty());
}

TEST(KatalogiZrodla, NieKończyPytanie) {
    TProgramZeStacja program;
    TSkrypt skrypt;
    // "Nie" on the third question returns Rezygnacja with no directories.
    skrypt.Pytanie(kPytanieODyskietke, "&Tak").Pytanie(kPytanieODyskietke, "&Tak").Pytanie(kPytanieODyskietke, "&Nie");
    const auto zrodlo = KatalogiZrodla(0, program.Katalog(), "");
    EXPECT_EQ(zrodlo.Stan, TStanZrodla::Rezygnacja);
    EXPECT_THAT(zrodlo.Katalogi, IsEmpty());
    EXPECT_THAT(skrypt.Bledy(), IsEmpty());
}

}  // namespace
}  // namespace ramvel
