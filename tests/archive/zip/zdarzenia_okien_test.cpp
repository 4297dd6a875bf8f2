// The restore and the command-line tool hand the extractor their front end's
// turns and stop key: Escape (or Ctrl+C) pressed while an entry is decoded
// stops the extraction, and the key is watched only while it runs.
#include <gtest/gtest.h>

#include <filesystem>

#include "archive/zdarzenia_zip_okien.h"
#include "archive/zip/kody_zip.h"
#include "archive/zip/unzip_int.h"
#include "archiwa_testowe.h"
#include "ui/zdarzenia_okien.h"
#include "wspolne/testy.h"

namespace ramvel::testy {
namespace {

// The front end in use for the test's lifetime: presses the stop key at the
// given look and counts the window's turns.
class TFrontTestowy : public IZdarzeniaOkien {
public:
    explicit TFrontTestowy(int naKtorymPytaniu) : FNaKtorym(naKtorymPytaniu) {
        FPoprzedni = UstawZdarzeniaOkien(this);
    }
    ~TFrontTestowy() override { UstawZdarzeniaOkien(FPoprzedni); }
    void Rozpocznij() override { ++Rozpoczete; }
    void Zakoncz() override { ++Zakonczone; }
    void PrzetworzZdarzenia() override { ++Przetworzen; }
    bool PrzerwanieWcisniete() override {
        ++Pytan;
        return Rozpoczete > Zakonczone && Pytan == FNaKtorym;
    }
    int Rozpoczete = 0, Zakonczone = 0, Przetworzen = 0, Pytan = 0;

private:
    int FNaKtorym;
    IZdarzeniaOkien* FPoprzedni;
};

TEST(ZipZdarzeniaOkien, KlawiszFrontuZatrzymujeRozpakowanie) {
    TKatalogTymczasowy katalog;
    const std::string archiwum = katalog / "kopia.zip";
    std::string dane(1 << 18, '\0');
    uint32_t x = 11;
    for (auto& c : dane) {
        x = x * 1664525u + 1013904223u;
        c = static_cast<char>(x >> 24);
    }
    ZapiszPlik(archiwum, ZbudujZip({{.Nazwa = "duzy.gbk", .Dane = dane, .Metoda = 8}}));
    TFrontTestowy front(10);
    TZdarzeniaZipOkien zdarzenia;
    TUnzipInt unzip;
    unzip.UstawArchiwum(archiwum);
    unzip.UstawKatalogDocelowy(katalog / "cel");
    unzip.UstawZdarzenia(&zdarzenia);
    EXPECT_EQ(unzip.Rozpakuj(), Liczba(KodZip::Rezygnacja));
    EXPECT_EQ(front.Pytan, 10);
    EXPECT_GE(front.Przetworzen, 10);
    EXPECT_EQ(front.Rozpoczete, 1);
    EXPECT_EQ(front.Zakonczone, 1);
    EXPECT_FALSE(std::filesystem::exists(katalog / "cel/duzy.gbk"));
}

}  // namespace
}  // namespace ramvel::testy
