// The tool's ZIP commands: what they print and the exit code.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sstream>

#include "archive/narzedzie/narzedzie_zip.h"
#include "archiwa_testowe.h"
#include "wspolne/testy.h"

namespace ramvel::testy {
namespace {

TEST(ZipNarzedzie, ListaTestIRozpakowanie) {
    TKatalogTymczasowy katalog;
    // The .dat suffix shows that the commands judge the file by its content, not by its extension.
    const std::string archiwum = katalog / "kopia.dat";  // recognised by content, not by name
    // Three entries share one DOS time: a directory, 5000 deflated bytes, and a stored entry whose
    // recorded CRC of 7 cannot match its data.
    ZapiszPlik(archiwum, ZbudujZip({
        {.Nazwa = "dane/", .CzasDos = 0x58A95C21},
        {.Nazwa = "dane/firma.gbk", .Dane = std::string(5000, 'f'), .Metoda = 8, .CzasDos = 0x58A95C21},
        {.Nazwa = "zly.txt", .Dane = "treść", .Crc = 7, .CzasDos = 0x58A95C21},
    }));
    std::ostringstream lista;
    // The listing does not fail on the bad CRC; it still returns 0.
    EXPECT_EQ(ZipLista(archiwum, lista), 0);
    EXPECT_THAT(lista.str(), testing::HasSubstr("Deflated"));
    // The DOS time is printed as date and minutes, followed by two spaces and the name.
    EXPECT_THAT(lista.str(), testing::HasSubstr("2024-05-09 11:33  dane/firma.gbk\n"));
    EXPECT_THAT(lista.str(), testing::HasSubstr("Pozycji: 3"));

    std::ostringstream test;
    // The exit code is 1 once any entry fails. Each entry gets a line, and the error count
    // follows.
    EXPECT_EQ(ZipTestuj(archiwum, test), 1);
    EXPECT_EQ(test.str(), "dane/: OK\ndane/firma.gbk: OK\nzly.txt: Błąd sumy CRC\nPozycji z błędami: 1.\n");

    std::ostringstream rozpakowanie;
    // With false, successful entries are not printed; only the failing entry and the summary
    // appear. The count of 2 includes the directory entry.
    EXPECT_EQ(ZipRozpakuj(archiwum, katalog / "cel", rozpakowanie, false), 1);
    EXPECT_EQ(rozpakowanie.str(), "zly.txt: Błąd sumy CRC\nWypakowano plików: 2, nie wypakowano: 1.\n");
    EXPECT_EQ(CzytajPlik(katalog / "cel/dane/firma.gbk"), std::string(5000, 'f'));
}

TEST(ZipNarzedzie, NiepowodzenieCalosci) {
    TKatalogTymczasowy katalog;
    ZapiszPlik(katalog / "tekst.zip", "to nie jest archiwum");
    std::ostringstream wyjscie;
    EXPECT_EQ(ZipRozpakuj(katalog / "tekst.zip", katalog / "cel", wyjscie), 1);
    // The general failure line comes first, then the text of the code that stopped the run.
    EXPECT_EQ(wyjscie.str(), "Wypakowanie plików zakończone niepowodzeniem.\nZbiór nie jest poprawnym archiwum ZIP\n");
    std::ostringstream test;
    EXPECT_EQ(ZipTestuj(katalog / "tekst.zip", test), 1);
    std::ostringstream lista;
    // A missing file gets the same message as a file that is not a ZIP.
    EXPECT_EQ(ZipLista(katalog / "brak.zip", lista), 1);
    EXPECT_EQ(lista.str(), "Zbiór nie jest poprawnym archiwum ZIP\n");
}

TEST(ZipNarzedzie, UdaneRozpakowanie) {
    TKatalogTymczasowy katalog;
    ZapiszPlik(katalog / "a.zip", ZbudujZip({{.Nazwa = "a/b.txt", .Dane = "b"}}));
    std::ostringstream wyjscie;
    EXPECT_EQ(ZipRozpakuj(katalog / "a.zip", katalog / "cel", wyjscie), 0);
    // With the default last argument, each extracted entry is printed, indented by two spaces.
    EXPECT_EQ(wyjscie.str(), "  a/b.txt\nWypakowano plików: 1.\n");
}

}  // namespace
}  // namespace ramvel::testy
