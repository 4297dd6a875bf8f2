/*
 * Reads the KVR archive format field by field over the volume stream of TCzytnikArchiwum. The
 * header comes first, and it also fixes whether entries carry dates. For each entry the caller
 * then reads the size, the name and date, the blocks, and the end marker; a false from
 * CzytajRozmiar ends the loop. Every short read becomes EUszkodzoneArchiwum through Niekompletne,
 * and FNazwaWpisu lets each message name the entry being read.
 */
#include "archive/kvr/czytnik_kvr.h"

#include <cstring>

#include "archive/kvr/lzrw1kh.h"
#include "platform/cp1250.h"

namespace ramvel {
namespace {

// Format notes: every integer is little-endian. The header is "K#V#R" and five
// version bytes. An entry is size (int32), name length (int32), the name, the
// DOS date (uint32, only in archives with dates), blocks of a uint16 stored
// length and the payload, and a uint16 end marker 0. A size of 0 in place of
// an entry ends the archive.
constexpr uint8_t kSygnatura[5] = {'K', '#', 'V', '#', 'R'};

// Assembles the four bytes as unsigned before the cast, so FF FF FF FF gives -1 without shifting
// into a sign bit.
int32_t Int32(const uint8_t* b) {
    return static_cast<int32_t>(uint32_t{b[0]} | (uint32_t{b[1]} << 8) | (uint32_t{b[2]} << 16) |
                                (uint32_t{b[3]} << 24));
}

}  // namespace

// Newer as soon as one position's byte is above ours: "@110@" is newer because position 2 holds
// '1' over '0'.
bool WersjaNowsza(const uint8_t wersja[5]) {
    for (int i = 0; i < 5; ++i)
        if (wersja[i] > static_cast<uint8_t>(kWersjaKvr[i]))
            return true;
    return false;
}

// Dates only when no position is below ours: "@101@" itself has dates, while "@100@" (position 3,
// '0' under '1') has none.
bool WersjaZDatami(const uint8_t wersja[5]) {
    for (int i = 0; i < 5; ++i)
        if (wersja[i] < static_cast<uint8_t>(kWersjaKvr[i]))
            return false;
    return true;
}

// Any shortfall, even one byte, is raised as an incomplete archive; a partial read never returns.
void TCzytnikKvr::Czytaj(uint8_t* bufor, size_t ile) {
    if (FArchiwum.CzytajZArchiwum(bufor, ile) != ile)
        Niekompletne();
}

// CzytajRozmiar empties FNazwaWpisu, so a failure in a size field is described as in the file's
// header.
std::string TCzytnikKvr::OpisWpisu() const {
    return FNazwaWpisu.empty() ? std::string("w nagłówku pliku") : "w pliku \"" + FNazwaWpisu + "\"";
}

void TCzytnikKvr::Niekompletne() {
    const std::string archiwum = "Archiwum \"" + FArchiwum.NazwaArchiwum() + "\"";
    // Reaching the volume limit is told apart from a volume that is missing or cut short.
    if (FArchiwum.LimitPaczek())
        throw EUszkodzoneArchiwum(archiwum + " jest uszkodzone: ma więcej niż 101 paczek.");
    throw EUszkodzoneArchiwum(archiwum + " jest niekompletne: kończy się " + OpisWpisu() + ". Brak paczki \"" +
                              FArchiwum.BrakujacaPaczka() + "\" albo archiwum zostało ucięte.");
}

TNaglowekKvr TCzytnikKvr::SprawdzNaglowek() {
    uint8_t naglowek[10];
    const size_t n = FArchiwum.CzytajZArchiwum(naglowek, sizeof naglowek);
    // Fewer than 5 bytes, or another signature, is no KVR archive. The right signature with only 5
    // to 9 bytes counts the same, since the version is cut.
    if (n < 5 || std::memcmp(naglowek, kSygnatura, 5) != 0 || n < sizeof naglowek)
        return TNaglowekKvr::ZlaSygnatura;
    if (WersjaNowsza(naglowek + 5))
        return TNaglowekKvr::NowszaWersja;
    // Set only on a usable header; CzytajNazwe reads a date field by it for every entry, so the
    // header must be checked first.
    FZDatami = WersjaZDatami(naglowek + 5);
    return TNaglowekKvr::Poprawny;
}

const char* const kBladZakonczeniaPliku = "Błąd odczytu zakończenia pliku.";
const char* const kInnyRozmiarPoDekompresji = "Rozmiar pliku po dekompresji jest różny od rozmiaru przed kompresją.";

EUszkodzoneArchiwum UszkodzonyKoniecWpisu(const std::string& archiwum, const std::string& nazwa) {
    return EUszkodzoneArchiwum(std::string(kBladZakonczeniaPliku) + " Archiwum \"" + archiwum +
                               "\" jest uszkodzone: błąd odczytu zakończenia pliku \"" + nazwa + "\".");
}

EUszkodzoneArchiwum UszkodzonyRozmiarWpisu(const std::string& archiwum, const std::string& nazwa, int64_t razem,
                                          int32_t rozmiar) {
    return EUszkodzoneArchiwum(std::string(kInnyRozmiarPoDekompresji) + " Archiwum \"" + archiwum +
                               "\" jest uszkodzone: plik \"" + nazwa +
                               "\" ma po dekompresji " + std::to_string(razem) + " bajtów zamiast " +
                               std::to_string(rozmiar) + ".");
}

bool TCzytnikKvr::CzytajRozmiar(int32_t& rozmiar) {
    // Cleared first, so a failure here is not blamed on the previous entry.
    FNazwaWpisu.clear();
    uint8_t pole[4];
    const size_t n = FArchiwum.CzytajZArchiwum(pole, sizeof pole);
    // An empty stream before any entry falls through to Niekompletne; only after an entry does
    // exhaustion mean a clean end.
    if (n == 0 && FByloWpisu) {
        // Exhausted right after an end marker: a valid end, unless a volume
        // of the set is missing here and later ones lie beside it.
        const std::string zaLuka = FArchiwum.LimitPaczek() ? std::string() : FArchiwum.PaczkaZaLuka();
        if (!zaLuka.empty())
            throw EUszkodzoneArchiwum("Archiwum \"" + FArchiwum.NazwaArchiwum() + "\" jest niekompletne: brak paczki \"" +
                                      FArchiwum.BrakujacaPaczka() + "\", choć jest paczka \"" + zaLuka + "\".");
        return false;
    }
    // One to three bytes of a size field mean an archive cut inside it.
    if (n != sizeof pole)
        Niekompletne();
    rozmiar = Int32(pole);
    FByloWpisu = true;
    // A stored 0 is the terminator; negative sizes are returned to the caller as entries.
    return rozmiar != 0;
}

void TCzytnikKvr::CzytajNazwe(TWpisKvr& wpis) {
    uint8_t pole[4];
    Czytaj(pole, sizeof pole);
    const int32_t dlugosc = Int32(pole);
    // Checked before the read, so the 256-byte buffer below holds any accepted name; 0 and
    // negative lengths are damage too.
    if (dlugosc < 1 || dlugosc > kMaksDlugoscNazwy)
        throw EUszkodzoneArchiwum("Archiwum \"" + FArchiwum.NazwaArchiwum() +
                                  "\" jest uszkodzone: nieprawidłowa długość nazwy pliku (" +
                                  std::to_string(dlugosc) + ").");
    uint8_t nazwa[kMaksDlugoscNazwy];
    Czytaj(nazwa, static_cast<size_t>(dlugosc));
    wpis.Nazwa.assign(reinterpret_cast<const char*>(nazwa), static_cast<size_t>(dlugosc));
    // The UTF-8 copy serves the messages only; wpis.Nazwa keeps the stored Windows-1250 bytes.
    FNazwaWpisu = Cp1250NaUtf8(wpis.Nazwa);
    wpis.MaDate = FZDatami;
    // Reset, so an entry of an archive without dates never carries a date left in wpis from an
    // earlier entry.
    wpis.DataDos = 0;
    if (FZDatami) {
        Czytaj(pole, sizeof pole);
        wpis.DataDos = static_cast<uint32_t>(Int32(pole));
    }
}

size_t TCzytnikKvr::CzytajBlok(uint8_t* zakodowany, uint8_t* zdekodowany, uint16_t& dlugoscZapisana) {
    uint8_t pole[2];
    Czytaj(pole, sizeof pole);
    dlugoscZapisana = static_cast<uint16_t>(pole[0] | (pole[1] << 8));
    // The stored length must fit the encoded buffer before Czytaj fills it.
    if (dlugoscZapisana > kRozmiarBuforaBloku)
        throw EUszkodzoneArchiwum("Archiwum \"" + FArchiwum.NazwaArchiwum() +
                                  "\" jest uszkodzone: nieprawidłowa długość bloku (" +
                                  std::to_string(dlugoscZapisana) + ") " + OpisWpisu() + ".");
    Czytaj(zakodowany, dlugoscZapisana);
    // A negative result is a decoder error; a block of 0 or 1 bytes decodes to 0 bytes.
    const int wynik = Lzrw1KHDecompress(zakodowany, zdekodowany, dlugoscZapisana);
    if (wynik < 0)
        throw EUszkodzoneArchiwum("Archiwum \"" + FArchiwum.NazwaArchiwum() +
                                  "\" jest uszkodzone: błędny blok danych " + OpisWpisu() + ".");
    return static_cast<size_t>(wynik);
}

bool TCzytnikKvr::CzytajZnacznikKonca() {
    uint8_t pole[2];
    Czytaj(pole, sizeof pole);
    // Any other pair, such as 00 01, gives false.
    return pole[0] == 0 && pole[1] == 0;
}

}  // namespace ramvel
