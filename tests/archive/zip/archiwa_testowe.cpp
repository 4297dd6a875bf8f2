/*
 * Builds the test inputs for the ZIP readers. Little-endian writers feed ZbudujZip, which lays out
 * the local records with their data, then the central directory, then the end records. Deflate and
 * Crc32 wrap zlib. Shrink and Implode encode through TBity, which packs bits least significant
 * first and must be finished with Koniec to flush a partial byte. TKoderShrink mirrors the
 * decoder's string table, so its codes, width increases and partial clears match what a decoder
 * rebuilds.
 */
#include "archiwa_testowe.h"

#include <zlib.h>

#include <algorithm>
#include <array>
#include <map>
#include <memory>
#include <stdexcept>

namespace ramvel::testy {
namespace {

// Writes the low 16 bits low byte first; higher bits of v are dropped, so Dopisz32 and Dopisz64
// split their values before calling it.
void Dopisz16(std::string& s, uint32_t v) {
    s += static_cast<char>(v & 0xFF);
    s += static_cast<char>((v >> 8) & 0xFF);
}
void Dopisz32(std::string& s, uint32_t v) {
    Dopisz16(s, v & 0xFFFF);
    Dopisz16(s, v >> 16);
}
void Dopisz64(std::string& s, uint64_t v) {
    Dopisz32(s, static_cast<uint32_t>(v));
    Dopisz32(s, static_cast<uint32_t>(v >> 32));
}
// The 32-bit field of a value that a ZIP64 entry keeps in its extra field.
uint32_t Pole32(bool zip64, uint64_t v) { return zip64 ? 0xFFFFFFFF : static_cast<uint32_t>(v); }

// Bits least significant first, as ZIP packs them.
class TBity {
public:
    // Appends the low `ile` bits of wartosc, lowest first, filling each byte from bit 0 upward;
    // e.g. Dopisz(5, 3) then Dopisz(1, 1) leaves the pending byte at 0b1101 = 13 with FLiczba 4.
    void Dopisz(uint32_t wartosc, unsigned ile) {
        for (unsigned i = 0; i < ile; ++i) {
            FBajt |= ((wartosc >> i) & 1u) << FLiczba;
            if (++FLiczba == 8) {
                FWynik += static_cast<char>(FBajt);
                FBajt = 0;
                FLiczba = 0;
            }
        }
    }
    // A code whose most significant bit goes first.
    void DopiszKod(uint32_t kod, unsigned dlugosc) {
        // DopiszKod(6, 3) sends 1, 1, 0 in that order, which lands in the pending byte as 0b011.
        for (unsigned i = dlugosc; i-- > 0;)
            Dopisz((kod >> i) & 1u, 1);
    }
    // A partial byte goes out with its unused high bits zero; the bytes already written stay in
    // FWynik.
    std::string Koniec() {
        if (FLiczba)
            FWynik += static_cast<char>(FBajt);
        FLiczba = 0;
        FBajt = 0;
        return FWynik;
    }
    // Appending whole bytes here is only in step with the bit stream while FLiczba is 0, as in
    // Implode before its first bit.
    std::string& Bajty() { return FWynik; }

private:
    // Finished bytes; FBajt is the byte being filled and FLiczba counts its used bits, 0 to 7.
    std::string FWynik;
    uint32_t FBajt = 0;
    unsigned FLiczba = 0;
};

}  // namespace

// crc32 started from 0 gives the checksum the headers store.
uint32_t Crc32(const std::string& dane) {
    return static_cast<uint32_t>(
        crc32(0, reinterpret_cast<const Bytef*>(dane.data()), static_cast<uInt>(dane.size())));
}

std::string Deflate(const std::string& dane) {
    z_stream z{};
    // Negative window bits make zlib write raw deflate, with no zlib header or trailer, as ZIP
    // stores method 8.
    if (deflateInit2(&z, 9, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY) != Z_OK)
        throw std::runtime_error("deflateInit2");
    // deflateBound is large enough for one Z_FINISH call to finish, so any result other than
    // Z_STREAM_END is treated as failure.
    std::string wynik(deflateBound(&z, dane.size()), '\0');
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(dane.data()));
    z.avail_in = static_cast<uInt>(dane.size());
    z.next_out = reinterpret_cast<Bytef*>(wynik.data());
    z.avail_out = static_cast<uInt>(wynik.size());
    if (deflate(&z, Z_FINISH) != Z_STREAM_END)
        throw std::runtime_error("deflate");
    // Cuts the unused rest of the bound.
    wynik.resize(z.total_out);
    deflateEnd(&z);
    return wynik;
}

// Local records and central headers go into separate strings. Each central header needs its
// entry's offset, which is the size of `lokalne` before the entry is appended. Offsets count from
// the start of `lokalne`, so prepending `przedrostek` at the end leaves every stored offset
// unchanged.
std::string ZbudujZip(const std::vector<TWpisTestowy>& wpisy, const std::string& przedrostek) {
    std::string lokalne, katalog;
    bool zip64 = false;
    for (const auto& w : wpisy) {
        // Given compressed bytes take precedence; otherwise method 8 is deflated here and any
        // other method stores Dane as it is.
        const std::string spakowane =
            w.Spakowane ? *w.Spakowane : w.Metoda == 8 ? Deflate(w.Dane) : w.Dane;
        const uint32_t crc = w.Crc ? *w.Crc : Crc32(w.Dane);
        // Bit 3 is forced on for OpisPoDanych and kept from Flagi otherwise; both headers get the
        // same flags.
        const uint16_t flagi = static_cast<uint16_t>(w.Flagi | (w.OpisPoDanych ? 0x0008 : 0));
        const uint64_t pozycja = lokalne.size();
        // Once any entry is ZIP64, the archive ends with the ZIP64 end record and its locator.
        zip64 = zip64 || w.Zip64;
        const uint16_t wersja = w.Zip64 ? 45 : 20;
        std::string dodatkoweLokalne, dodatkoweKatalogu;
        // The local extra field holds both sizes, zeros when a descriptor follows. The central one
        // adds the local offset, matching the three central fields set to 0xFFFFFFFF.
        if (w.Zip64) {
            Dopisz16(dodatkoweLokalne, 0x0001);
            Dopisz16(dodatkoweLokalne, 16);
            Dopisz64(dodatkoweLokalne, w.OpisPoDanych ? 0 : w.Dane.size());
            Dopisz64(dodatkoweLokalne, w.OpisPoDanych ? 0 : spakowane.size());
            Dopisz16(dodatkoweKatalogu, 0x0001);
            Dopisz16(dodatkoweKatalogu, 24);
            Dopisz64(dodatkoweKatalogu, w.Dane.size());
            Dopisz64(dodatkoweKatalogu, spakowane.size());
            Dopisz64(dodatkoweKatalogu, pozycja);
        }
        Dopisz32(lokalne, 0x04034B50);
        Dopisz16(lokalne, wersja);
        Dopisz16(lokalne, flagi);
        Dopisz16(lokalne, w.Metoda);
        Dopisz32(lokalne, w.CzasDos);
        // With a descriptor, the CRC is zero. The sizes are zero too, except in ZIP64, where they
        // stay 0xFFFFFFFF and point the reader to an extra field that itself holds zeros.
        Dopisz32(lokalne, w.OpisPoDanych ? 0 : crc);
        Dopisz32(lokalne, w.OpisPoDanych && !w.Zip64 ? 0 : Pole32(w.Zip64, spakowane.size()));
        Dopisz32(lokalne, w.OpisPoDanych && !w.Zip64 ? 0 : Pole32(w.Zip64, w.Dane.size()));
        Dopisz16(lokalne, static_cast<uint32_t>(w.Nazwa.size()));
        Dopisz16(lokalne, static_cast<uint32_t>(dodatkoweLokalne.size()));
        lokalne += w.Nazwa + dodatkoweLokalne + spakowane;
        // The descriptor is a signature, the CRC, then the compressed and uncompressed sizes, with
        // 8 bytes each for ZIP64.
        if (w.OpisPoDanych) {
            Dopisz32(lokalne, 0x08074B50);
            Dopisz32(lokalne, crc);
            if (w.Zip64) {
                Dopisz64(lokalne, spakowane.size());
                Dopisz64(lokalne, w.Dane.size());
            } else {
                Dopisz32(lokalne, static_cast<uint32_t>(spakowane.size()));
                Dopisz32(lokalne, static_cast<uint32_t>(w.Dane.size()));
            }
        }
        Dopisz32(katalog, 0x02014B50);
        // Host in the high byte, version in the low; e.g. System 3 with version 20 gives 0x0314.
        Dopisz16(katalog, static_cast<uint32_t>(w.System) << 8 | wersja);
        Dopisz16(katalog, wersja);
        Dopisz16(katalog, flagi);
        Dopisz16(katalog, w.Metoda);
        Dopisz32(katalog, w.CzasDos);
        Dopisz32(katalog, crc);
        Dopisz32(katalog, Pole32(w.Zip64, spakowane.size()));
        Dopisz32(katalog, Pole32(w.Zip64, w.Dane.size()));
        Dopisz16(katalog, static_cast<uint32_t>(w.Nazwa.size()));
        Dopisz16(katalog, static_cast<uint32_t>(dodatkoweKatalogu.size()));
        // Comment length, starting disk and internal attributes are all zero.
        Dopisz16(katalog, 0);
        Dopisz16(katalog, 0);
        Dopisz16(katalog, 0);
        Dopisz32(katalog, w.AtrybutyZewnetrzne);
        Dopisz32(katalog, Pole32(w.Zip64, pozycja));
        katalog += w.Nazwa + dodatkoweKatalogu;
    }
    std::string koniec;
    if (zip64) {
        // The ZIP64 end record starts right after the central directory; the locator below points
        // to it.
        const uint64_t pozycjaRekordu = lokalne.size() + katalog.size();
        Dopisz32(koniec, 0x06064B50);
        // Bytes after this size field: 2+2+4+4+8+8+8+8 = 44 for the fixed part.
        Dopisz64(koniec, 44);
        Dopisz16(koniec, 45);
        Dopisz16(koniec, 45);
        Dopisz32(koniec, 0);
        Dopisz32(koniec, 0);
        Dopisz64(koniec, wpisy.size());
        Dopisz64(koniec, wpisy.size());
        Dopisz64(koniec, katalog.size());
        Dopisz64(koniec, lokalne.size());
        Dopisz32(koniec, 0x07064B50);
        Dopisz32(koniec, 0);
        Dopisz64(koniec, pozycjaRekordu);
        Dopisz32(koniec, 1);
    }
    // The classic end record always closes the archive; in ZIP64 its counts, size and offset are
    // saturated and the real values come from the record above.
    Dopisz32(koniec, 0x06054B50);
    Dopisz16(koniec, 0);
    Dopisz16(koniec, 0);
    Dopisz16(koniec, zip64 ? 0xFFFF : static_cast<uint32_t>(wpisy.size()));
    Dopisz16(koniec, zip64 ? 0xFFFF : static_cast<uint32_t>(wpisy.size()));
    Dopisz32(koniec, Pole32(zip64, katalog.size()));
    Dopisz32(koniec, Pole32(zip64, lokalne.size()));
    Dopisz16(koniec, 0);
    return przedrostek + lokalne + katalog + koniec;
}

namespace {

// Marks a code with no entry in FPrefiks, and "no previous code" in Koduj.
constexpr uint16_t Wolny = 0xFFFF;

// The encoder's copy of the decoder's table: kept in step by applying the
// same entering and clearing rules.
class TKoderShrink {
public:
    // Codes 0 to 255 are literals, where Pierwszy stops. Code 256 is left for commands. Codes 257
    // to 8191 queue as free codes in ascending order, filling the 13-bit code space.
    explicit TKoderShrink(TTrybShrink tryb) : FTryb(tryb) {
        for (unsigned k = 0; k < 8192; ++k)
            FPrefiks[k] = k < 256 ? static_cast<uint16_t>(k) : Wolny;
        for (unsigned k = 257; k < 8192; ++k)
            FKolejka.push_back(static_cast<uint16_t>(k));
    }

    // Greedy LZW: biezacy grows while the table holds (biezacy, next byte); otherwise it is sent
    // and restarts from that byte. The pass at i == size sends the last code, and empty input
    // gives an empty stream. For "aaa" in classic mode, 97 is sent and 257 = ("a", 'a') entered,
    // then 257 is sent: a code the decoder has not yet completed.
    std::string Koduj(const std::string& dane) {
        if (dane.empty())
            return {};
        uint16_t biezacy = static_cast<uint8_t>(dane[0]);
        uint16_t poprzedni = Wolny;
        for (size_t i = 1; i <= dane.size(); ++i) {
            if (i < dane.size()) {
                const uint8_t c = static_cast<uint8_t>(dane[i]);
                const auto znaleziony = FSlownik.find({biezacy, c});
                if (znaleziony != FSlownik.end()) {
                    biezacy = znaleziony->second;
                    continue;
                }
                Wyslij(biezacy);
                if (FTryb == TTrybShrink::KlasyczneLzw) {
                    Wpisz(biezacy, c);
                } else {
                    // Clearing mode enters the previous code plus the first byte of the current
                    // one, which is the string a decoder can complete on reading the current code.
                    if (poprzedni != Wolny)
                        Wpisz(poprzedni, Pierwszy(biezacy));
                    poprzedni = biezacy;
                    // The encoder frees the same codes with its own clear right after sending
                    // command 256, 2, so both tables stay alike.
                    if (FNastepny == FKolejka.size()) {
                        Wyslij(256);
                        Wyslij(2);
                        CzyscCzesciowo();
                        ++FCzyszczen;
                    }
                }
                biezacy = c;
            } else {
                Wyslij(biezacy);
            }
        }
        return FBity.Koniec();
    }

    // FSzerokosc only grows, so it is the widest width reached.
    TPrzebiegShrink Przebieg() const { return {FSzerokosc, FCzyszczen}; }

private:
    // Walks prefixes back to the literal that starts the string; every entered code's prefix is an
    // entered code or a literal.
    uint8_t Pierwszy(uint16_t kod) const {
        while (kod >= 256)
            kod = FPrefiks[kod];
        return static_cast<uint8_t>(kod);
    }

    void Wyslij(uint16_t kod) {
        // Commands go out at the current width; a code that does not fit
        // first widens the codes.
        while (kod >= (1u << FSzerokosc)) {
            // For code 600 at width 9, this sends 256 and 1 as 9-bit values, then 600 goes out in
            // 10 bits.
            FBity.Dopisz(256, FSzerokosc);
            FBity.Dopisz(1, FSzerokosc);
            ++FSzerokosc;
        }
        FBity.Dopisz(kod, FSzerokosc);
    }

    void Wpisz(uint16_t prefiks, uint8_t bajt) {
        // With the queue used up nothing is entered, which is how classic mode stops growing once
        // the table is full.
        if (FNastepny == FKolejka.size())
            return;
        const uint16_t kod = FKolejka[FNastepny++];
        FPrefiks[kod] = prefiks;
        FBajt[kod] = bajt;
        FSlownik[{prefiks, bajt}] = kod;
    }

    // Frees every code above 256 that is not a prefix of another entry; codes still used as
    // prefixes survive. Freed codes return to the queue in ascending order.
    void CzyscCzesciowo() {
        std::array<bool, 8192> prefiks{};
        for (unsigned k = 257; k < 8192; ++k)
            if (FPrefiks[k] != Wolny)
                prefiks[FPrefiks[k]] = true;
        FKolejka.clear();
        FNastepny = 0;
        for (unsigned k = 257; k < 8192; ++k)
            if (!prefiks[k]) {
                if (FPrefiks[k] != Wolny) {
                    const auto it = FSlownik.find({FPrefiks[k], FBajt[k]});
                    // The pair may now map to a later code with the same string, and that mapping
                    // must stay.
                    if (it != FSlownik.end() && it->second == k)
                        FSlownik.erase(it);
                }
                FPrefiks[k] = Wolny;
                FKolejka.push_back(static_cast<uint16_t>(k));
            }
    }

    TTrybShrink FTryb;
    TBity FBity;
    unsigned FSzerokosc = 9;
    int FCzyszczen = 0;
    std::array<uint16_t, 8192> FPrefiks{};
    std::array<uint8_t, 8192> FBajt{};
    // Free codes in the order they will be entered; FNastepny is the next one to take.
    std::vector<uint16_t> FKolejka;
    size_t FNastepny = 0;
    std::map<std::pair<uint16_t, uint8_t>, uint16_t> FSlownik;
};

// A flat tree of `symboli` symbols, each with a code of `dlugosc` bits, in the
// stored form: a count byte, then bytes of 16 symbols each.
void DrzewoPlaskie(std::string& wynik, unsigned symboli, unsigned dlugosc) {
    // The count byte is the number of stored bytes minus one, and each stored byte describes 16
    // symbols of dlugosc bits. For 64 symbols of 6 bits, that is a count of 3 followed by four
    // such bytes.
    const unsigned bajtow = symboli / 16;
    wynik += static_cast<char>(bajtow - 1);
    for (unsigned i = 0; i < bajtow; ++i)
        wynik += static_cast<char>(0xF0 | (dlugosc - 1));
}

}  // namespace

std::string Shrink(const std::string& dane, TTrybShrink tryb, TPrzebiegShrink* przebieg) {
    // The tables take about 40 KB in arrays, so the encoder is allocated rather than put on the
    // stack.
    auto koder = std::make_unique<TKoderShrink>(tryb);
    std::string wynik = koder->Koduj(dane);
    if (przebieg)
        *przebieg = koder->Przebieg();
    return wynik;
}

// Flag bit 2 adds a literal tree and raises the shortest match to 3. Bit 1 gives 7 raw distance
// bits and an 8 KB window, where the default is 6 bits and 4 KB. The trees go first as whole
// bytes, then the bit stream.
std::string Implode(const std::string& dane, uint16_t flagi, bool odZera) {
    const bool literaly = (flagi & 4) != 0;
    const unsigned bityNiskie = (flagi & 2) ? 7 : 6;
    const size_t okno = size_t{1} << (bityNiskie + 6);
    const unsigned najkrotsze = literaly ? 3 : 2;
    // A length above the shortest is a 6-bit code, and 63 there adds an extra byte; e.g. 3 + 63 +
    // 255 = 321 with the literal tree.
    const size_t najdluzsze = najkrotsze + 63 + 255;
    TBity bity;
    if (literaly)
        DrzewoPlaskie(bity.Bajty(), 256, 8);
    DrzewoPlaskie(bity.Bajty(), 64, 6);
    DrzewoPlaskie(bity.Bajty(), 64, 6);
    // With every code of one length the canonical code of a symbol is the
    // symbol itself, and the stored code its complement.
    const auto kod = [&](unsigned symbol, unsigned dlugosc) { bity.DopiszKod(~symbol & ((1u << dlugosc) - 1), dlugosc); };
    const auto bajt = [&](size_t pozycja, size_t odleglosc) -> int {
        // Bytes before the start read as zero; only odZera lets a match reach them.
        return pozycja >= odleglosc ? static_cast<uint8_t>(dane[pozycja - odleglosc]) : 0;
    };
    for (size_t i = 0; i < dane.size();) {
        size_t najlepszaDlugosc = 0, najlepszaOdleglosc = 0;
        const size_t zasieg = odZera ? okno : std::min(okno, i);
        // Every distance is tried, and the first one with the longest match wins, so ties go to
        // the nearest. Matches may run into the bytes being coded.
        for (size_t odleglosc = 1; odleglosc <= zasieg; ++odleglosc) {
            size_t dlugosc = 0;
            while (i + dlugosc < dane.size() && dlugosc < najdluzsze &&
                   bajt(i + dlugosc, odleglosc) == static_cast<uint8_t>(dane[i + dlugosc]))
                ++dlugosc;
            if (dlugosc > najlepszaDlugosc) {
                najlepszaDlugosc = dlugosc;
                najlepszaOdleglosc = odleglosc;
            }
        }
        if (najlepszaDlugosc >= najkrotsze) {
            // Bit 0 marks a match. With flags 0, length 70 at distance 100 gives d = 99: 35 as 6
            // raw bits, 1 through the distance tree, then l = 68 as code 63 plus an extra byte of
            // 5.
            bity.Dopisz(0, 1);
            const size_t d = najlepszaOdleglosc - 1;
            bity.Dopisz(static_cast<uint32_t>(d & ((1u << bityNiskie) - 1)), bityNiskie);
            kod(static_cast<unsigned>(d >> bityNiskie), 6);
            const size_t l = najlepszaDlugosc - najkrotsze;
            kod(static_cast<unsigned>(std::min<size_t>(l, 63)), 6);
            if (l >= 63)
                bity.Dopisz(static_cast<uint32_t>(l - 63), 8);
            i += najlepszaDlugosc;
        } else {
            // Bit 1 marks a literal, coded through the literal tree when there is one and
            // otherwise sent as 8 raw bits.
            bity.Dopisz(1, 1);
            if (literaly)
                kod(static_cast<uint8_t>(dane[i]), 8);
            else
                bity.Dopisz(static_cast<uint8_t>(dane[i]), 8);
            ++i;
        }
    }
    return bity.Koniec();
}

}  // namespace ramvel::testy
