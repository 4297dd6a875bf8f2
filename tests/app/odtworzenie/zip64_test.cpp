// A backup that the zip program wrote with ZIP64 records (-fz, as archivers
// write them for large companies) restores like any other: into "Firmy",
// streamed (sizes after the data) as well as from a file.
#include <cstdlib>
#include <filesystem>

#include "app/forma_glowna.h"
#include "odtworzenie/przebieg_odtworzenia.h"

namespace ramvel::testy {
namespace {

using testing::ElementsAre;

class OdtworzenieZip64 : public Odtworzenie, public testing::WithParamInterface<const char*> {};

TEST_P(OdtworzenieZip64, KopiaZPolamiZip64Odtworzona) {
    RAMVEL_WYMAGAJ_PROGRAMU("zip");
    TKatalogTymczasowy zrodlo;
    ZapiszPlik(zrodlo / "FIRMA.gbk", KopiaBazyFirmy());
    const std::string polecenie = "cd '" + zrodlo.Sciezka() + "' && " + GetParam();
    ASSERT_EQ(std::system(polecenie.c_str()), 0) << polecenie;
    ZapiszKopie(Program().Arch(1), {}, CzytajPlik(zrodlo / "a.zip"));
    ASSERT_NO_FATAL_FAILURE(Start(kKopiaAutomatyczna));
    FSkrypt.Info(kUdane);
    EXPECT_TRUE(Odtworz());
    EXPECT_THAT(Wiersze(Baza("FIRMA.fdb"), "select TRESC from DANE"), ElementsAre(kDaneFirmy));
    SprawdzPrzyciski();
}

INSTANTIATE_TEST_SUITE_P(Odtworzenie, OdtworzenieZip64,
                         testing::Values("zip -q -fz a.zip FIRMA.gbk", "zip -q -fz - FIRMA.gbk | cat > a.zip"),
                         [](const testing::TestParamInfo<const char*>& info) {
                             return info.index == 0 ? std::string("ZPliku") : std::string("Strumieniem");
                         });

}  // namespace
}  // namespace ramvel::testy
