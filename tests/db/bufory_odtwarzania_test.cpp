// The restore's page cache: what a backup's head says of its database's cache,
// and how large a cache a backup of a given size is restored with.
#include <gtest/gtest.h>

#include <unistd.h>

#include <optional>
#include <string>

#include "db/bufory_odtwarzania.h"
#include "db/kv_restore.h"
#include "wspolne/testy.h"

namespace ramvel {
namespace {

using namespace std::string_literals;

std::string Atrybut(uint8_t pozycja, const std::string& wartosc) {
    return std::string(1, static_cast<char>(pozycja)) + static_cast<char>(wartosc.size()) + wartosc;
}
std::string LE32(uint32_t v) {
    return {static_cast<char>(v & 0xFF), static_cast<char>((v >> 8) & 0xFF), static_cast<char>((v >> 16) & 0xFF),
            static_cast<char>(v >> 24)};
}

// As gbak of Firebird 3 starts a backup: its own record, the physical record
// with dialect, page size, sweep interval, forced writes, [page buffers,]
// file name, and the logical record's first attribute.
const std::string kPoczatekRekorduBazy = "\x01"s + Atrybut(7, "SQL$364");

std::string Kopia(const std::string& bufory, const std::string& dodatkowyAtrybutKopii = "") {
    const std::string kopia = "\x00"s + Atrybut(2, LE32(10)) + Atrybut(4, LE32(1)) + Atrybut(5, LE32(1)) +
                              Atrybut(6, LE32(0x40000)) + Atrybut(8, LE32(1)) + Atrybut(7, "localhost:/d/F.gdb") +
                              Atrybut(1, "Sat Dec 12 14:23:00 2026") + dodatkowyAtrybutKopii + "\x00"s;
    const std::string fizyczny = "\x0E"s + Atrybut(14, LE32(3)) + Atrybut(5, LE32(8192)) + Atrybut(8, LE32(20000)) +
                                 Atrybut(12, LE32(1)) + bufory + Atrybut(1, "localhost:/d/F.gdb") + "\x00"s;
    return kopia + fizyczny + kPoczatekRekorduBazy;
}

TEST(BuforyStronWKopii, GlowyKopii) {
    const struct {
        const char* opis;
        std::string glowa;
        std::optional<uint32_t> bufory;
    } przypadki[] = {
        {"bufory zapisane", Kopia(Atrybut(13, LE32(3000))), 3000},
        {"bez buforów: domyślne serwera", Kopia(""), 0},
        {"liczba jednobajtowa", Kopia(Atrybut(13, "\x50")), 0x50},
        {"baza do zapisu", Kopia(Atrybut(13, LE32(3000)) + Atrybut(15, LE32(0))), 3000},
        {"baza tylko do odczytu", Kopia(Atrybut(13, LE32(3000)) + Atrybut(15, LE32(1))), std::nullopt},
        {"bufory puste", Kopia(Atrybut(13, "")), std::nullopt},
        {"bufory na pięciu bajtach", Kopia(Atrybut(13, LE32(3000) + "\x00"s)), std::nullopt},
        {"kopia zaszyfrowana", Kopia("", Atrybut(12, "AES")), std::nullopt},
        {"kopia ze strumieniem skompresowanym", Kopia("", Atrybut(10, LE32(1))), std::nullopt},
        {"inny pierwszy rekord", "\x01"s + Kopia("").substr(1), std::nullopt},
        {"bez rekordu fizycznego (stary serwer)",
         "\x00"s + Atrybut(2, LE32(4)) + "\x00"s + "\x01"s + Atrybut(5, LE32(4096)) + "\x00"s, std::nullopt},
        {"po rekordzie fizycznym nie rekord bazy", Kopia("").substr(0, Kopia("").size() - kPoczatekRekorduBazy.size()) + "\x02"s,
         std::nullopt},
        {"długość poza plikiem", "\x00"s + "\x02\xFF"s + LE32(10), std::nullopt},
        {"pusty plik", "", std::nullopt},
        {"rekord bez końca", "\x00"s + std::string(200, '\x01'), std::nullopt},
    };
    for (const auto& p : przypadki)
        EXPECT_EQ(BuforyStronWKopii(p.glowa), p.bufory) << p.opis;
}

// Every head cut short of the logical record's type byte is not understood.
TEST(BuforyStronWKopii, UcietaGlowa) {
    const std::string glowa = Kopia(Atrybut(13, LE32(3000)));
    const size_t potrzebne = glowa.size() - kPoczatekRekorduBazy.size() + 1;
    ASSERT_EQ(BuforyStronWKopii(glowa.substr(0, potrzebne)), 3000u);
    for (size_t dlugosc = 0; dlugosc < potrzebne; ++dlugosc)
        EXPECT_EQ(BuforyStronWKopii(glowa.substr(0, dlugosc)), std::nullopt) << dlugosc;
}

TEST(BuforyDoOdtwarzania, RozmiarKopiiStronaIPamiec) {
    constexpr uint64_t MB = 1 << 20;
    const struct {
        uint64_t kopia;
        int32_t strona;
        uint64_t pamiec;
        int32_t bufory;
    } przypadki[] = {
        {1 * MB, 8192, 16384 * MB, 0},            // the default cache does
        {16 * MB, 8192, 16384 * MB, 4096},        // the smallest worth a change
        {100 * MB, 8192, 16384 * MB, 25600},      // twice the backup
        {1024 * MB, 8192, 16384 * MB, 50000},     // the most pages
        {1024 * MB, 16384, 16384 * MB, 32768},    // 512 MB
        {100 * MB, 8192, 1024 * MB, 16384},       // an eighth of the memory
        {100 * MB, 8192, 128 * MB, 0},            // too little memory to gain
        {100 * MB, 0, 16384 * MB, 0},             // no page size
    };
    for (const auto& p : przypadki)
        EXPECT_EQ(BuforyDoOdtwarzania(p.kopia, p.strona, p.pamiec), p.bufory)
            << p.kopia / MB << " MB, strona " << p.strona << ", pamięć " << p.pamiec / MB << " MB";
}

// The file behind it: a large backup gets a cache and its own value, which the
// restore sequence takes; a small one, a head not understood, a link or a
// directory keep the default cache.
TEST(BuforyDlaKopii, PlikKopii) {
    testy::TKatalogTymczasowy katalog;
    const auto plik = [&](const std::string& nazwa, const std::string& glowa, off_t rozmiar) {
        testy::ZapiszPlik(katalog / nazwa, glowa);
        EXPECT_EQ(truncate((katalog / nazwa).c_str(), rozmiar), 0);
        return katalog / nazwa;
    };
    const std::string duza = plik("DUZA.gbk", Kopia(Atrybut(13, LE32(3000))), 100 << 20);
    const auto bufory = BuforyDlaKopii(duza, 8192);
    ASSERT_TRUE(bufory.has_value());
    EXPECT_GE(bufory->Podczas, 4096);
    EXPECT_EQ(bufory->WKopii, 3000u);
    // The restore sequence takes both.
    const TkvRestore odtworzenie = OdtworzenieKopiiBazy(katalog.Sciezka(), "DUZA.gbk", "DUZA.fdb");
    EXPECT_EQ(odtworzenie.BuforyOdtwarzania, bufory->Podczas);
    EXPECT_EQ(odtworzenie.BuforyStronBazy, 3000u);
    EXPECT_EQ(OdtworzenieKopiiBazy(katalog.Sciezka(), "BRAK.gbk", "BRAK.fdb").BuforyOdtwarzania, 0);

    ASSERT_EQ(symlink(duza.c_str(), (katalog / "LINK.gbk").c_str()), 0);
    for (const std::string& inna : {plik("MALA.gbk", Kopia(""), 1 << 20), plik("OBCA.gbk", "PK\x03\x04", 100 << 20),
                                    katalog / "LINK.gbk", katalog.Sciezka(), katalog / "BRAK.gbk"})
        EXPECT_FALSE(BuforyDlaKopii(inna, 8192).has_value()) << inna;
}

}  // namespace
}  // namespace ramvel
