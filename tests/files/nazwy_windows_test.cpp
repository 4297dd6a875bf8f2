// The one rule for names: an entry found regardless of letter case (Polish
// letters included), the exact spelling first, then the smallest name; the
// name as given when there is none.
#include <filesystem>
#include <gtest/gtest.h>

#include "files/nazwy_windows.h"
#include "files/sciezki.h"
#include "wspolne/testy.h"

namespace ramvel {
namespace {

namespace fs = std::filesystem;

TEST(NazwyWindows, WpisBezWzgleduNaWielkoscLiter) {
    testy::TKatalogTymczasowy katalog;
    for (const char* plik : {"FIRMA.GBK", "Stolarnia.fdb", "STOLARNIA.fdb", "stolarnia.FDB", "ŁÓDŹ.ini", "kopia"})
        testy::ZapiszPlik(katalog / plik, "x");
    for (const char* podkatalog : {"KOPIA", "Arch01", "ARCH01", "firma.gbk.d"})
        fs::create_directory(katalog / podkatalog);
    fs::create_symlink(katalog / "FIRMA.GBK", katalog / "dowiazanie.gbk");

    struct {
        const char* Nazwa;
        TRodzajWpisu Rodzaj;
        const char* Wynik;  // nullptr: none
    } const przypadki[] = {
        {"firma.gbk", TRodzajWpisu::Plik, "FIRMA.GBK"},
        {"FIRMA.GBK", TRodzajWpisu::Plik, "FIRMA.GBK"},
        // Exact spelling first, else the smallest byte for byte.
        {"Stolarnia.fdb", TRodzajWpisu::Plik, "Stolarnia.fdb"},
        {"STOLARNIA.FDB", TRodzajWpisu::Plik, "STOLARNIA.fdb"},
        {"stolarnia.Fdb", TRodzajWpisu::Plik, "STOLARNIA.fdb"},
        {"łódź.INI", TRodzajWpisu::Plik, "ŁÓDŹ.ini"},
        {"lodz.ini", TRodzajWpisu::Plik, nullptr},
        {"DOWIAZANIE.GBK", TRodzajWpisu::Plik, "dowiazanie.gbk"},
        // Files and directories are looked up apart.
        {"Kopia", TRodzajWpisu::Katalog, "KOPIA"},
        {"Kopia", TRodzajWpisu::Plik, "kopia"},
        {"arch01", TRodzajWpisu::Katalog, "ARCH01"},
        {"Arch01", TRodzajWpisu::Katalog, "Arch01"},
        {"arch01", TRodzajWpisu::Plik, nullptr},
        {"FIRMA.GBK.D", TRodzajWpisu::Plik, nullptr},
        {"Arch02", TRodzajWpisu::Katalog, nullptr},
        // Nothing but a name of this directory.
        {"", TRodzajWpisu::Plik, nullptr},
        {".", TRodzajWpisu::Katalog, nullptr},
        {"..", TRodzajWpisu::Katalog, nullptr},
        {"kopia/../FIRMA.GBK", TRodzajWpisu::Plik, nullptr},
    };
    for (const auto& p : przypadki) {
        const auto wpis = ZnajdzWpis(katalog.Sciezka(), p.Nazwa, p.Rodzaj);
        if (p.Wynik) {
            EXPECT_EQ(wpis, std::optional<std::string>(p.Wynik)) << p.Nazwa;
            EXPECT_EQ(SciezkaWKatalogu(katalog.Sciezka(), p.Nazwa, p.Rodzaj), katalog / p.Wynik) << p.Nazwa;
        } else {
            EXPECT_EQ(wpis, std::nullopt) << p.Nazwa;
            EXPECT_EQ(NazwaWKatalogu(katalog.Sciezka(), p.Nazwa, p.Rodzaj), p.Nazwa) << p.Nazwa;
        }
    }
    EXPECT_EQ(ZnajdzWpis(katalog / "nie-ma", "FIRMA.GBK"), std::nullopt);
    EXPECT_EQ(NazwaWKatalogu(katalog / "nie-ma", "FIRMA.gbk"), "FIRMA.gbk");
    EXPECT_EQ(ZnajdzPlikBezWielkosciLiter(katalog / "Firma.Gbk"), katalog / "FIRMA.GBK");
    EXPECT_EQ(ZnajdzPlikBezWielkosciLiter(katalog / "KOPIA/FIRMA.GBK"), std::nullopt);
}

}  // namespace
}  // namespace ramvel
