// The caller's stop key, the window's turns between blocks, and the marker
// that refuses a second extraction started from inside the first.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>

#include "archive/zip/blokada_zip.h"
#include "archive/zip/kody_zip.h"
#include "archive/zip/rozpakuj_archiwum.h"
#include "archive/zip/unzip_int.h"
#include "archive/zip/zdarzenia_zip.h"
#include "archiwa_testowe.h"
#include "wspolne/testy.h"
#include "zapis_raportow.h"

namespace ramvel::testy {
namespace {

namespace fs = std::filesystem;

// Presses the stop key at the given sample and counts the window's turns.
class TZdarzeniaTestowe : public IZdarzeniaZip {
public:
    // naKtorymPytaniu is the 1-based number of the PrzerwanieWcisniete call that answers true;
    // every other call answers false.
    explicit TZdarzeniaTestowe(int naKtorymPytaniu) : FNaKtorym(naKtorymPytaniu) {}
    // Rozpocznij and Zakoncz move one counter, so a balanced run brings it back to 0.
    void Rozpocznij() override { ++FRozpoczete; }
    void Zakoncz() override { --FRozpoczete; }
    void PrzetworzZdarzenia() override { ++Przetworzen; }
    bool PrzerwanieWcisniete() override {
        ++Pytan;
        // The key is pressed only once: after the chosen call, Pytan only grows past FNaKtorym.
        return Pytan == FNaKtorym;
    }
    int Przetworzen = 0, Pytan = 0;
    int Rozpoczete() const { return FRozpoczete; }

private:
    int FNaKtorym;
    int FRozpoczete = 0;
};

// The bytes are deterministic noise from a linear congruential step seeded with 7, so every run
// builds the same archive.
std::string Losowe(size_t dlugosc) {
    std::string wynik(dlugosc, '\0');
    uint32_t x = 7;
    for (auto& c : wynik) {
        x = x * 1664525u + 1013904223u;
        // Only the top 8 bits are kept, because the low bits of such a generator repeat in short
        // cycles.
        c = static_cast<char>(x >> 24);
    }
    return wynik;
}

TEST(ZipPrzerwanie, EscapeKonczyIUsuwaCzesciowyPlik) {
    TKatalogTymczasowy katalog;
    const std::string archiwum = katalog / "kopia.zip";
    // Random data stays as large deflated: 1 MB is 256 input blocks, and the
    // percent moves at nearly each of them.
    ZapiszPlik(archiwum, ZbudujZip({{.Nazwa = "pierwszy.txt", .Dane = "gotowy"},
                                    {.Nazwa = "duzy.gbk", .Dane = Losowe(1 << 20), .Metoda = 8},
                                    {.Nazwa = "ostatni.txt", .Dane = "nigdy"}}));
    const std::string cel = katalog / "cel";
    // The key answers true on its 40th query, well inside the 1 MB entry.
    TZdarzeniaTestowe zdarzenia(40);
    TZapisRaportow raporty;
    TUnzipInt unzip;
    unzip.UstawArchiwum(archiwum);
    unzip.UstawKatalogDocelowy(cel);
    unzip.UstawRaport(raporty.Proc());
    unzip.UstawZdarzenia(&zdarzenia);
    // The return value is the number of Rezygnacja, not a count of extracted entries.
    EXPECT_EQ(unzip.Rozpakuj(), Liczba(KodZip::Rezygnacja));
    // After the key is pressed, it is not queried again.
    EXPECT_EQ(zdarzenia.Pytan, 40);
    // The window processes events more often than the key is queried.
    EXPECT_GT(zdarzenia.Przetworzen, 40);
    EXPECT_EQ(zdarzenia.Rozpoczete(), 0) << "the stop key is watched only while extracting";
    ASSERT_FALSE(raporty.Raporty().empty());
    // The closing report carries BladKrytyczny as its value and the stop reason as its status.
    EXPECT_EQ(raporty.Raporty().back().Wartosc, Liczba(KodZip::BladKrytyczny));
    EXPECT_EQ(raporty.Raporty().back().Raport.Status, Liczba(KodZip::Rezygnacja));
    // The entry finished before the stop stays on disk. The interrupted file is removed, and the
    // entry after it is never started.
    EXPECT_EQ(CzytajPlik(cel + "/pierwszy.txt"), "gotowy");
    EXPECT_FALSE(fs::exists(cel + "/duzy.gbk"));
    EXPECT_FALSE(fs::exists(cel + "/ostatni.txt"));
}

TEST(ZipPrzerwanie, DrugieRozpakowanieZWnetrzaPierwszegoOdrzucone) {
    TKatalogTymczasowy katalog;
    const std::string archiwum = katalog / "kopia.zip";
    ZapiszPlik(archiwum, ZbudujZip({{.Nazwa = "a.txt", .Dane = "aaaa"}, {.Nazwa = "b.txt", .Dane = "bbbb"}}));
    int32_t wewnetrzny = 0;
    TZapisRaportow wewnetrzneRaporty;
    TUnzipInt zewnetrzny;
    zewnetrzny.UstawArchiwum(archiwum);
    zewnetrzny.UstawKatalogDocelowy(katalog / "zewnatrz");
    // The callback starts a second extraction of the same archive on the first block report only.
    // The wewnetrzny guard stops further tries once the inner run has returned a nonzero result.
    zewnetrzny.UstawRaport([&](int32_t, TRaportZip& raport) {
        if (raport.Status != Liczba(RaportZip::Blok) || wewnetrzny != 0)
            return;
        TUnzipInt drugi;
        drugi.UstawArchiwum(archiwum);
        drugi.UstawKatalogDocelowy(katalog / "wewnatrz");
        drugi.UstawRaport(wewnetrzneRaporty.Proc());
        // This runs while the outer extraction still holds the busy marker.
        wewnetrzny = drugi.Rozpakuj();
    });
    // The refused inner run does not disturb the outer one, which still writes both entries.
    EXPECT_EQ(zewnetrzny.Rozpakuj(), 2);
    EXPECT_EQ(wewnetrzny, Liczba(KodZip::Zablokowany));
    EXPECT_EQ(wewnetrzneRaporty.Raporty().back().Raport.Status, Liczba(KodZip::Zablokowany));
    // The refused run creates nothing.
    EXPECT_FALSE(fs::exists(katalog / "wewnatrz/a.txt"));
    EXPECT_EQ(CzytajPlik(katalog / "zewnatrz/b.txt"), "bbbb");
}

TEST(ZipPrzerwanie, ZnacznikZajetosciPorzuconyPo30Sekundach) {
    // Each case takes the marker at tick 0, optionally records processing at tick 1000, then tries
    // to take it again at Teraz. Zajety says whether that second try succeeds.
    struct TPrzypadek {
        const char* Opis;
        bool Przetwarzal;   // the holder processed messages at tick 1000
        uint32_t Teraz;
        bool Zajety;
    };
    // Without a processing tick the marker is never given up. With one at 1000, tick 31000 is
    // exactly 30000 ms later and the marker is still held, while 31001 and 41000 are past the
    // limit.
    const TPrzypadek przypadki[] = {
        {"bez przetwarzania nigdy porzucony", false, 1000000, false},
        {"po 30000 ms jeszcze zajęty", true, 31000, false},
        {"po 30001 ms porzucony", true, 31001, true},
        {"licznik przekręcony", true, 1000 + 40000, true},
    };
    for (const auto& p : przypadki) {
        TBlokadaZip blokada;
        ASSERT_TRUE(blokada.Zajmij(0));
        if (p.Przetwarzal)
            blokada.Przetworzono(1000);
        EXPECT_EQ(blokada.Zajmij(p.Teraz), p.Zajety) << p.Opis;
        // After Zwolnij the marker can be taken again.
        blokada.Zwolnij();
        EXPECT_TRUE(blokada.Zajmij(p.Teraz)) << p.Opis;
    }
    TBlokadaZip przekrecony;
    przekrecony.Zajmij(0);
    przekrecony.Przetworzono(0xFFFFFF00u);
    // Ticks are unsigned 32-bit: 0x100 minus 0xFFFFFF00 wraps to 0x200, which is 512 ms, far below
    // 30000, so the marker stays held.
    EXPECT_FALSE(przekrecony.Zajmij(0x00000100u)) << "512 ms across the wrap";
}

}  // namespace
}  // namespace ramvel::testy
