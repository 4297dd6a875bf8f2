#pragma once
// The extraction's result codes, what each failure does to the run, and the
// statuses of its progress reports. Their numbers are what the caller, the
// report record and the progress window see; Liczba gives them where a code
// leaves the extractor.
#include <cstdint>

namespace ramvel {

enum class KodZip : int32_t {
    Sukces = 0,
    BladCrc = -1,               // the data's CRC-32 differs
    BladZapisu = -2,            // the target cannot be created or written
    BladCzytania = -3,          // the archive cannot be read, or its data ends early
    BladFormatu = -4,           // bad local header or corrupt compressed data
    Rezygnacja = -5,            // the user stopped the extraction
    NieobslugiwanaMetoda = -6,  // a compression method we do not decode
    Zakodowany = -7,            // the entry is encrypted
    Zablokowany = -8,           // another extraction is running
    BladKatalogu = -9,          // the central directory cannot be used
    KoniecPozycji = -10,        // no more central directory entries
    BladDostepu = -11,          // the archive cannot be opened or read
    NieJestZip = -12,           // the file is not a ZIP archive
    BladOtwarcia = -14,         // the archive cannot be opened for an entry
    BrakMiejsca = -15,          // the target's file system is full
    BladKrytyczny = -100,       // what the callback gets for a fatal error
    ZlyParametr = -500,         // archive path or target directory missing
};

// What a failure does: an entry's own failure is reported and the other
// entries go on; any other ends the extraction with that code.
enum class WagaZip { Brak, PomijaPozycje, KonczyRozpakowanie };

constexpr WagaZip Waga(KodZip kod) {
    switch (kod) {
        case KodZip::Sukces: return WagaZip::Brak;
        case KodZip::BladCrc: return WagaZip::PomijaPozycje;
        case KodZip::BladZapisu: return WagaZip::PomijaPozycje;
        case KodZip::BladCzytania: return WagaZip::KonczyRozpakowanie;
        case KodZip::BladFormatu: return WagaZip::KonczyRozpakowanie;
        case KodZip::Rezygnacja: return WagaZip::KonczyRozpakowanie;
        case KodZip::NieobslugiwanaMetoda: return WagaZip::PomijaPozycje;
        case KodZip::Zakodowany: return WagaZip::PomijaPozycje;
        case KodZip::Zablokowany: return WagaZip::KonczyRozpakowanie;
        case KodZip::BladKatalogu: return WagaZip::KonczyRozpakowanie;
        case KodZip::KoniecPozycji: return WagaZip::KonczyRozpakowanie;
        case KodZip::BladDostepu: return WagaZip::KonczyRozpakowanie;
        case KodZip::NieJestZip: return WagaZip::KonczyRozpakowanie;
        case KodZip::BladOtwarcia: return WagaZip::KonczyRozpakowanie;
        // Every entry after it would fail the same way.
        case KodZip::BrakMiejsca: return WagaZip::KonczyRozpakowanie;
        case KodZip::BladKrytyczny: return WagaZip::KonczyRozpakowanie;
        case KodZip::ZlyParametr: return WagaZip::KonczyRozpakowanie;
    }
    return WagaZip::KonczyRozpakowanie;
}

// The codes that say the archive itself is damaged or cut short (or is no
// archive at all), rather than the target, the user or the method.
constexpr bool UszkodzoneArchiwum(KodZip kod) {
    switch (kod) {
        case KodZip::BladCrc:
        case KodZip::BladCzytania:
        case KodZip::BladFormatu:
        case KodZip::BladKatalogu:
        case KodZip::KoniecPozycji:
        case KodZip::NieJestZip: return true;
        default: return false;
    }
}

enum class RaportZip : int32_t {
    Poczatek = -1004,     // before the first entry: the archive's totals
    Pozycja = -1000,      // an entry starts
    Blok = -1001,         // a block was written; the value is its size
    Sukces = -1002,       // the entry was extracted and its CRC verified
    BladPozycji = -1003,  // the entry failed (value: its code); the others go on
    Koniec = -1005,       // after the last entry: the totals processed
};

constexpr int32_t Liczba(KodZip kod) { return static_cast<int32_t>(kod); }
constexpr int32_t Liczba(RaportZip status) { return static_cast<int32_t>(status); }

}  // namespace ramvel
