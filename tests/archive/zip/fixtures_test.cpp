// Archives made by other programs extract byte for byte; the manifest beside
// them holds every entry's method, sizes and content hash.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "archive/zip/kody_zip.h"
#include "archive/zip/rozpakuj_archiwum.h"
#include "sha256.h"
#include "wspolne/testy.h"
#include "zapis_raportow.h"

namespace ramvel::testy {
namespace {

// One manifest row as the tests use it: the entry's stored name, its method word, the leading hex
// of its content hash, and its uncompressed size.
struct TWierszManifestu {
    std::string Wpis, Metoda, Sha;
    int64_t Rozmiar = 0;
};

// Rows grouped by archive, in the order the manifest lists them (central
// directory order).
std::map<std::string, std::vector<TWierszManifestu>> CzytajManifest(const std::string& katalog) {
    // If the manifest cannot be opened, every getline fails and the map stays empty; the caller's
    // size assertion then reports it.
    std::ifstream plik(katalog + "/MANIFEST.tsv");
    std::map<std::string, std::vector<TWierszManifestu>> wynik;
    std::string linia;
    // The first line is a header and is thrown away.
    std::getline(plik, linia);
    while (std::getline(plik, linia)) {
        std::vector<std::string> pola;
        std::stringstream strumien(linia);
        for (std::string pole; std::getline(strumien, pole, '\t');)
            pola.push_back(pole);
        // Short or blank rows are skipped, so the indexing below never runs past the end.
        if (pola.size() < 8)
            continue;
        // Columns 0, 1, 2, 5 and 7 hold archive, entry, method, size and hash; the others are not
        // read. stoll throws on a size column that is not a number, and that fails the test.
        wynik[pola[0]].push_back({pola[1], pola[2], pola[7], std::stoll(pola[5])});
    }
    return wynik;
}

// What the manifest's row says the extraction must give.
int32_t OczekiwanyWynik(const std::string& archiwum, const TWierszManifestu& wiersz) {
    // -6 and -7 are the numbers the code table test pins to NieobslugiwanaMetoda and Zakodowany.
    // The method check comes first, so a tokenized entry inside sc-zipcrypto.zip still expects -6.
    if (wiersz.Metoda == "tokenized")
        return -6;
    if (archiwum == "sc-zipcrypto.zip")
        return -7;
    return Liczba(RaportZip::Sukces);
}

TEST(ZipFixtures, KazdaPozycjaJakWManifescie) {
    const std::string katalog = KatalogFixtures("zip");
    RAMVEL_WYMAGAJ_FIXTURES(katalog);
    const auto manifest = CzytajManifest(katalog);
    // At least 14 archives must be listed, so an empty or cut manifest is not taken for a pass.
    ASSERT_GE(manifest.size(), 14u);
    for (const auto& [archiwum, wiersze] : manifest) {
        SCOPED_TRACE(archiwum);
        TKatalogTymczasowy cel;
        TZapisRaportow raporty;
        int oczekiwanychSukcesow = 0;
        // Each true comparison adds one, so the sum is the number of entries expected to extract.
        // The call's return value is checked against it.
        for (const auto& w : wiersze)
            oczekiwanychSukcesow += OczekiwanyWynik(archiwum, w) == Liczba(RaportZip::Sukces);
        EXPECT_EQ(RozpakujArchiwum(katalog + "/" + archiwum, cel.Sciezka(), "*.*", raporty.Proc()),
                  oczekiwanychSukcesow);
        const auto wyniki = raporty.Wyniki();
        // Results are matched to rows by position, so the manifest must list entries in the order
        // extraction reports them.
        ASSERT_EQ(wyniki.size(), wiersze.size());
        for (size_t i = 0; i < wiersze.size(); ++i) {
            SCOPED_TRACE(wiersze[i].Wpis);
            const auto& [sciezka, wynik] = wyniki[i];
            EXPECT_EQ(wynik, OczekiwanyWynik(archiwum, wiersze[i]));
            if (wynik != Liczba(RaportZip::Sukces)) {
                // A failed entry must leave nothing at its path, not even a partial file.
                EXPECT_FALSE(std::filesystem::exists(sciezka));
            } else if (wiersze[i].Sha == "-") {
                // A "-" in the hash column marks a directory entry, which must exist as a
                // directory.
                EXPECT_TRUE(std::filesystem::is_directory(sciezka));
            } else {
                const std::string tresc = CzytajPlik(sciezka);
                EXPECT_EQ(static_cast<int64_t>(tresc.size()), wiersze[i].Rozmiar);
                // The manifest stores only the first 16 hex digits of the SHA-256, so only that
                // prefix is compared.
                EXPECT_EQ(Sha256Hex(tresc).substr(0, 16), wiersze[i].Sha);
            }
        }
    }
}

// The test mode decodes the same entries and writes nothing.
TEST(ZipFixtures, TestBezZapisuZgadzaSieZRozpakowaniem) {
    const std::string katalog = KatalogFixtures("zip");
    RAMVEL_WYMAGAJ_FIXTURES(katalog);
    for (const auto& [archiwum, wiersze] : CzytajManifest(katalog)) {
        SCOPED_TRACE(archiwum);
        int oczekiwanychSukcesow = 0;
        for (const auto& w : wiersze)
            oczekiwanychSukcesow += OczekiwanyWynik(archiwum, w) == Liczba(RaportZip::Sukces);
        const auto zrodlo = TZrodloPliku::Otworz(katalog + "/" + archiwum);
        ASSERT_TRUE(zrodlo);
        TKatalogTymczasowy cel;
        // The trailing true selects the mode that decodes and checks without writing, here with no
        // report procedure. Its count must equal what a full extraction would give.
        EXPECT_EQ(RozpakujArchiwum(*zrodlo, archiwum, cel.Sciezka(), "*.*", nullptr, true), oczekiwanychSukcesow);
        // The target must still be empty afterwards.
        EXPECT_TRUE(std::filesystem::is_empty(cel.Sciezka()));
    }
}

TEST(Sha256, ZnaneSkroty) {
    // These are whole digests of the empty string, "abc" and a million 'a' characters, so the hash
    // behind the manifest checks is itself checked.
    EXPECT_EQ(Sha256Hex(""), "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
    EXPECT_EQ(Sha256Hex("abc"), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
    EXPECT_EQ(Sha256Hex(std::string(1000000, 'a')),
              "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0");
}

}  // namespace
}  // namespace ramvel::testy
