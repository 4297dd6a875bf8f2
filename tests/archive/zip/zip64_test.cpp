// ZIP64: archives whose entry sizes, header offsets and directory records
// live in the ZIP64 fields, as archivers write them for files and archives of
// 4 GB and more (and `zip -fz` for any size); what is damaged in them is
// refused before a byte is written; and a full target disk is told as such.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <zlib.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "archive/zip/kody_zip.h"
#include "archive/zip/rozpakuj_archiwum.h"
#include "archive/zip/zrodlo_zip.h"
#include "archiwa_testowe.h"
#include "wspolne/testy.h"
#include "zapis_raportow.h"

namespace ramvel::testy {
namespace {

namespace fs = std::filesystem;

std::string Tekst(size_t dlugosc) {
    std::string wynik;
    for (uint32_t x = 7; wynik.size() < dlugosc;) {
        x = x * 1103515245u + 12345u;
        wynik += "kontrahent 2024 faktura nr "[(x >> 16) % 27];
    }
    return wynik;
}

// Every regular file under `katalog`, by relative path, with its bytes.
std::map<std::string, std::string> Pliki(const std::string& katalog) {
    std::map<std::string, std::string> wynik;
    for (const auto& wpis : fs::recursive_directory_iterator(katalog))
        if (wpis.is_regular_file())
            wynik[fs::relative(wpis.path(), katalog).string()] = CzytajPlik(wpis.path().string());
    return wynik;
}

TEST(Zip64, ArchiwaZPolamiZip64) {
    const std::string duzy = Tekst(70000);
    struct TPrzypadek {
        const char* Opis;
        std::vector<TWpisTestowy> Wpisy;
        std::string Przedrostek;
    };
    const TPrzypadek przypadki[] = {
        {"bez kompresji", {{.Nazwa = "a.gbk", .Dane = duzy, .Zip64 = true}}, ""},
        {"deflate", {{.Nazwa = "a.gbk", .Dane = duzy, .Metoda = 8, .Zip64 = true}}, ""},
        {"opis po danych z rozmiarami 8-bajtowymi",
         {{.Nazwa = "a.gbk", .Dane = duzy, .Metoda = 8, .OpisPoDanych = true, .Zip64 = true}},
         ""},
        {"zwykłe i ZIP64 w jednym archiwum",
         {{.Nazwa = "dane/"}, {.Nazwa = "dane/a.gbk", .Dane = duzy, .Metoda = 8, .Zip64 = true},
          {.Nazwa = "dane/b.txt", .Dane = "mały"}},
         ""},
        // The locator then points in front of the record by the stub's length.
        {"za nagłówkiem samorozpakowującym",
         {{.Nazwa = "a.gbk", .Dane = duzy, .Metoda = 8, .Zip64 = true}},
         std::string(3000, 'M')},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.Opis);
        TKatalogTymczasowy katalog;
        const std::string archiwum = katalog / "kopia.zip";
        ZapiszPlik(archiwum, ZbudujZip(p.Wpisy, p.Przedrostek));
        std::map<std::string, std::string> oczekiwane;
        int64_t suma = 0;
        for (const auto& w : p.Wpisy) {
            if (w.Nazwa.back() != '/')
                oczekiwane[w.Nazwa] = w.Dane;
            suma += static_cast<int64_t>(w.Dane.size());
        }
        EXPECT_EQ(RozmiarPoRozpakowaniu(archiwum), suma);
        TZapisRaportow raporty;
        EXPECT_EQ(RozpakujArchiwum(archiwum, katalog / "cel", "*.*", raporty.Proc()),
                  static_cast<int32_t>(p.Wpisy.size()));
        EXPECT_EQ(Pliki(katalog / "cel"), oczekiwane);
        EXPECT_EQ(raporty.Raporty().front().Raport.Rozmiar, suma);
    }
}

// A marker in a 32-bit field without the value behind it, or ZIP64 records
// that do not hold together: the archive is refused before anything is written.
TEST(Zip64, UszkodzoneRekordyOdrzuconePrzedZapisem) {
    const std::string dobre =
        ZbudujZip({{.Nazwa = "a.gbk", .Dane = Tekst(5000), .Metoda = 8, .Zip64 = true}});
    // The central header's extra field 0x0001 (24 bytes), and the local one (16).
    const std::string poleKatalogu("\x01\x00\x18\x00", 4), poleLokalne("\x01\x00\x10\x00", 4);
    const size_t katalogowe = dobre.find(poleKatalogu), lokalne = dobre.find(poleLokalne);
    ASSERT_NE(katalogowe, std::string::npos);
    ASSERT_NE(lokalne, std::string::npos);
    const size_t lokalizator = dobre.size() - 22 - 20, rekord64 = lokalizator - 56;

    std::string bezPolaKatalogu = dobre;
    bezPolaKatalogu[katalogowe] = '\x99';
    std::string krotkiePoleKatalogu = dobre;
    krotkiePoleKatalogu[katalogowe + 2] = 16;  // room for the sizes, not for the offset
    std::string bezPolaLokalnego = dobre;
    bezPolaLokalnego[lokalne] = '\x99';
    std::string polePozaObszarem = dobre;
    polePozaObszarem[lokalne + 2] = '\x40';  // longer than the extra area
    std::string lokalizatorDonikad = dobre;
    std::memset(&lokalizatorDonikad[lokalizator + 8], 0x7F, 8);
    lokalizatorDonikad[rekord64] = 'X';  // and no record right in front of it either
    std::string wiecejWpisow = dobre;
    wiecejWpisow[rekord64 + 32] = 2;  // the record counts two entries, the directory holds one
    std::string pozycjaPozaPlikiem = dobre;
    std::memset(&pozycjaPozaPlikiem[katalogowe + 4 + 16], 0x7F, 8);

    struct TPrzypadek {
        const char* Opis;
        std::string Bajty;
        int32_t Wynik;
    };
    const TPrzypadek przypadki[] = {
        {"znacznik bez pola 0x0001 w katalogu", bezPolaKatalogu, Liczba(KodZip::BladKatalogu)},
        {"pole 0x0001 katalogu za krótkie", krotkiePoleKatalogu, Liczba(KodZip::BladKatalogu)},
        {"znacznik bez pola 0x0001 w nagłówku lokalnym", bezPolaLokalnego, Liczba(KodZip::BladFormatu)},
        {"pole dłuższe niż obszar pól dodatkowych", polePozaObszarem, Liczba(KodZip::BladFormatu)},
        {"lokalizator wskazuje poza rekord ZIP64", lokalizatorDonikad, Liczba(KodZip::BladKatalogu)},
        {"rekord ZIP64 liczy więcej wpisów niż katalog", wiecejWpisow, Liczba(KodZip::BladKatalogu)},
        {"nagłówek lokalny za końcem pliku", pozycjaPozaPlikiem, Liczba(KodZip::BladCzytania)},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.Opis);
        TKatalogTymczasowy katalog;
        ZapiszPlik(katalog / "kopia.zip", p.Bajty);
        EXPECT_EQ(RozpakujArchiwum(katalog / "kopia.zip", katalog / "cel", "*.*", nullptr), p.Wynik);
        EXPECT_FALSE(fs::exists(katalog / "cel/a.gbk"));
    }
}

// Archives that the zip program writes with ZIP64 records for every entry
// (-fz), from files and streamed to its output (sizes in a data descriptor).
TEST(Zip64, ArchiwaProgramuZip) {
    RAMVEL_WYMAGAJ_PROGRAMU("zip");
    TKatalogTymczasowy katalog;
    fs::create_directories(katalog / "zrodlo/dane");
    const std::string duzy = Tekst(300000);
    ZapiszPlik(katalog / "zrodlo/FIRMA.gbk", duzy);
    ZapiszPlik(katalog / "zrodlo/dane/opis.txt", "opis kopii");
    ZapiszPlik(katalog / "zrodlo/pusty", "");
    const std::string zrodlo = "cd '" + katalog.Sciezka() + "/zrodlo' && ";
    struct TPrzypadek {
        const char* Opis;
        std::string Polecenie;
        std::map<std::string, std::string> Pliki;
    };
    const TPrzypadek przypadki[] = {
        {"pliki i katalogi", zrodlo + "zip -q -r -fz ../a.zip FIRMA.gbk dane pusty",
         {{"FIRMA.gbk", duzy}, {"dane/opis.txt", "opis kopii"}, {"pusty", ""}}},
        {"bez kompresji", zrodlo + "zip -q -0 -fz ../a.zip FIRMA.gbk", {{"FIRMA.gbk", duzy}}},
        {"strumieniem na wyjście", zrodlo + "zip -q -fz - FIRMA.gbk | cat > ../a.zip", {{"FIRMA.gbk", duzy}}},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.Opis);
        fs::remove_all(katalog / "a.zip");
        fs::remove_all(katalog / "cel");
        ASSERT_EQ(std::system(p.Polecenie.c_str()), 0) << p.Polecenie;
        TZapisRaportow raporty;
        EXPECT_GT(RozpakujArchiwum(katalog / "a.zip", katalog / "cel", "*.*", raporty.Proc()), 0);
        EXPECT_EQ(Pliki(katalog / "cel"), p.Pliki);
        for (const auto& [nazwa, wynik] : raporty.Wyniki())
            EXPECT_EQ(wynik, Liczba(RaportZip::Sukces)) << nazwa;
    }
}

// Bytes of an archive beyond 8 GB that take no memory: what the test builds,
// with a run of zeros after its first `FPoczatek.size()` bytes.
class TZrodloZZerami : public IZrodloZip {
public:
    TZrodloZZerami(std::string poczatek, uint64_t zera, std::string koniec)
        : FPoczatek(std::move(poczatek)), FZera(zera), FKoniec(std::move(koniec)) {}
    uint64_t Rozmiar() const override { return FPoczatek.size() + FZera + FKoniec.size(); }
    int64_t Czytaj(uint64_t pozycja, uint8_t* bufor, size_t ile) override {
        if (pozycja >= Rozmiar())
            return 0;
        ile = static_cast<size_t>(std::min<uint64_t>(ile, Rozmiar() - pozycja));
        for (size_t i = 0; i < ile;) {
            const uint64_t p = pozycja + i;
            size_t n;
            if (p < FPoczatek.size()) {
                n = std::min<size_t>(ile - i, FPoczatek.size() - p);
                std::memcpy(bufor + i, FPoczatek.data() + p, n);
            } else if (p < FPoczatek.size() + FZera) {
                n = static_cast<size_t>(std::min<uint64_t>(ile - i, FPoczatek.size() + FZera - p));
                std::memset(bufor + i, 0, n);
            } else {
                const size_t k = static_cast<size_t>(p - FPoczatek.size() - FZera);
                n = std::min<size_t>(ile - i, FKoniec.size() - k);
                std::memcpy(bufor + i, FKoniec.data() + k, n);
            }
            i += n;
        }
        return static_cast<int64_t>(ile);
    }

private:
    std::string FPoczatek;
    uint64_t FZera;
    std::string FKoniec;
};

// Little-endian fields, each a value and its width in bytes.
void Pola(std::string& s, std::initializer_list<std::pair<uint64_t, int>> pola) {
    for (const auto& [wartosc, bajtow] : pola)
        for (int i = 0; i < bajtow; ++i)
            s += static_cast<char>((wartosc >> (8 * i)) & 0xFF);
}

// A local header of version 45, stored, with the DOS time the other tests use.
std::string NaglowekLokalny(uint32_t crc, uint32_t spakowany, uint32_t rozmiar, const std::string& nazwa,
                            const std::string& dodatkowe) {
    std::string naglowek;
    Pola(naglowek, {{0x04034B50, 4}, {45, 2}, {0, 2}, {0, 2}, {0x5A2E6A10, 4}, {crc, 4}, {spakowany, 4},
                    {rozmiar, 4}, {nazwa.size(), 2}, {dodatkowe.size(), 2}});
    return naglowek + nazwa + dodatkowe;
}

// A stored entry of more than 4 GiB of zeros, and a second entry whose local
// header lies beyond 4 GiB: every size and offset is in the ZIP64 fields.
TEST(Zip64, PozycjaPonad4GBIPrzesuniecieZaGranica) {
    constexpr uint64_t kRozmiar = (uint64_t{1} << 32) + 65536 + 5;
    const std::vector<uint8_t> megabajt(1 << 20, 0);
    uLong crc = 0;
    const uLong crcMegabajta = crc32(0, megabajt.data(), static_cast<uInt>(megabajt.size()));
    for (uint64_t i = 0; i < kRozmiar >> 20; ++i)
        crc = crc32_combine(crc, crcMegabajta, static_cast<z_off_t>(megabajt.size()));
    crc = crc32(crc, megabajt.data(), static_cast<uInt>(kRozmiar & 0xFFFFF));

    const std::string dane2 = "koniec";
    std::string dodatkowe1, dodatkowe2;
    Pola(dodatkowe1, {{1, 2}, {16, 2}, {kRozmiar, 8}, {kRozmiar, 8}});
    const std::string poczatek = NaglowekLokalny(static_cast<uint32_t>(crc), 0xFFFFFFFF, 0xFFFFFFFF, "a.gbk",
                                                 dodatkowe1);
    const uint64_t pozycja2 = poczatek.size() + kRozmiar;
    std::string koniec = NaglowekLokalny(Crc32(dane2), 6, 6, "b.txt", "") + dane2;
    const uint64_t pozycjaKatalogu = pozycja2 + koniec.size();
    // Only the offset is marked: only the offset is in the field.
    Pola(dodatkowe2, {{1, 2}, {8, 2}, {pozycja2, 8}});
    std::string katalog;
    const auto naglowekKatalogu = [&](uint32_t crcWpisu, uint32_t spakowany, uint32_t rozmiar, uint32_t pozycja,
                                      const std::string& nazwa, const std::string& dodatkowe) {
        // Comment length, disk, internal and external attributes: zeros.
        Pola(katalog, {{0x02014B50, 4}, {45, 2}, {45, 2}, {0, 2}, {0, 2}, {0x5A2E6A10, 4}, {crcWpisu, 4},
                       {spakowany, 4}, {rozmiar, 4}, {nazwa.size(), 2}, {dodatkowe.size(), 2}, {0, 6}, {0, 4},
                       {pozycja, 4}});
        katalog += nazwa + dodatkowe;
    };
    naglowekKatalogu(static_cast<uint32_t>(crc), 0xFFFFFFFF, 0xFFFFFFFF, 0, "a.gbk", dodatkowe1);
    naglowekKatalogu(Crc32(dane2), 6, 6, 0xFFFFFFFF, "b.txt", dodatkowe2);
    koniec += katalog;
    const uint64_t pozycjaRekordu = pozycjaKatalogu + katalog.size();
    // The ZIP64 end record, its locator, and the end record full of markers.
    Pola(koniec, {{0x06064B50, 4}, {44, 8}, {45, 2}, {45, 2}, {0, 8}, {2, 8}, {2, 8}, {katalog.size(), 8},
                  {pozycjaKatalogu, 8}});
    Pola(koniec, {{0x07064B50, 4}, {0, 4}, {pozycjaRekordu, 8}, {1, 4}});
    Pola(koniec, {{0x06054B50, 4}, {0, 4}, {0xFFFF, 2}, {0xFFFF, 2}, {0xFFFFFFFF, 4}, {0xFFFFFFFF, 4}, {0, 2}});

    TZrodloZZerami zrodlo(poczatek, kRozmiar, koniec);
    EXPECT_EQ(RozmiarPoRozpakowaniu(zrodlo), static_cast<int64_t>(kRozmiar + dane2.size()));
    TZapisRaportow raporty;
    const auto start = std::chrono::steady_clock::now();
    // Checked, not written: 4 GiB of zeros need no disk to prove the reading.
    EXPECT_EQ(RozpakujArchiwum(zrodlo, "wielkie.zip", "/nieistniejacy-cel", "*.*", raporty.Proc(), true), 2);
    const auto sekundy = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    using P = std::pair<std::string, int32_t>;
    EXPECT_THAT(raporty.Wyniki(), testing::ElementsAre(P{"/nieistniejacy-cel/a.gbk", Liczba(RaportZip::Sukces)},
                                                       P{"/nieistniejacy-cel/b.txt", Liczba(RaportZip::Sukces)}));
    RecordProperty("sekundy", std::to_string(sekundy));
}

// A target file system that fills up: the entry's partial file goes, and the
// extraction ends at once with BrakMiejsca rather than failing every later
// entry as a write error.
TEST(Zip64, PelnyDyskKonczyRozpakowanie) {
    TKatalogTymczasowy katalog;
    fs::create_directories(katalog / "cel");
    TMalySystemPlikow maly(katalog / "cel", 256 * 1024);
    RAMVEL_WYMAGAJ_MONTOWANIA(maly);
    ZapiszPlik(katalog / "kopia.zip", ZbudujZip({{.Nazwa = "a.gbk", .Dane = Tekst(600000), .Metoda = 8},
                                                 {.Nazwa = "b.gbk", .Dane = "b"}}));
    TZapisRaportow raporty;
    EXPECT_EQ(RozpakujArchiwum(katalog / "kopia.zip", katalog / "cel", "*.*", raporty.Proc()),
              Liczba(KodZip::BrakMiejsca));
    using P = std::pair<std::string, int32_t>;
    EXPECT_THAT(raporty.Wyniki(), testing::ElementsAre(P{katalog / "cel/a.gbk", Liczba(KodZip::BrakMiejsca)}));
    EXPECT_TRUE(fs::is_empty(katalog / "cel"));
}

}  // namespace
}  // namespace ramvel::testy
