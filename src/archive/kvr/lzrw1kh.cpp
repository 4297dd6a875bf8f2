#include "archive/kvr/lzrw1kh.h"

#include <array>
#include <bit>
#include <cstring>

namespace ramvel {
namespace {

// Format notes:
// - Byte 0 is the form: 0x80 means the rest is the piece as it is (the coder
//   falls back to it when coding does not pay); any other value is a coded block.
// - A coded block has a big-endian control word at bytes 1-2; its bits, from the
//   top, say for the next 16 items whether each is a literal (0) or a copy/run
//   (1). The next control word stands right before the 17th item. The coder
//   writes a control word only when an item follows, so a block never ends with
//   one; the last word's spare bits are zero and are not read.
// - A copy is two bytes: a 12-bit offset (1..4,095 back) and a 4-bit length - 3.
//   Offset 0 marks a run instead: 12 bits of count - 16 and the byte to repeat.
// - Copies go byte by byte in increasing order: a length above the offset
//   repeats the last `offset` bytes, which is how short patterns are coded.
constexpr uint8_t kFormaKopia = 0x80;
constexpr size_t kDlugoscKopiiMin = 3;
constexpr size_t kDlugoscRunuMin = 16;
constexpr unsigned kElementowWSlowie = 16;

// The control word is kept with its bits reversed, the next item in bit 0, and
// a sentinel bit above the items still to come: the word is used up when only
// the sentinel is left, and count-trailing-zeros finds the next copy (or the
// sentinel) without a shift that depends on the item before.
constexpr uint32_t kWartownik = uint32_t{1} << kElementowWSlowie;
constexpr uint32_t kSlowoZuzyte = 1;

constexpr std::array<uint8_t, 256> kOdwrocone = [] {
    std::array<uint8_t, 256> t{};
    for (unsigned b = 0; b < 256; ++b)
        for (unsigned i = 0; i < 8; ++i)
            if (b & (1u << i))
                t[b] |= static_cast<uint8_t>(0x80u >> i);
    return t;
}();

// The control word at `p` (two bytes), reversed, with the sentinel.
inline uint32_t SlowoSterujace(const uint8_t* p) {
    return kOdwrocone[p[0]] | (uint32_t{kOdwrocone[p[1]]} << 8) | kWartownik;
}

// The wide moves copy this many bytes at once; the buffer's slack above a piece
// (kRozmiarBuforaBloku - kRozmiarKawalka) takes the overrun.
constexpr size_t kSzerokosc = 16;
constexpr size_t kDlugoscKopiiMax = 18;
// What a copy of the fast path may write: three moves of 8 bytes.
constexpr size_t kZapisKopiiMax = 24;
static_assert(kRozmiarBuforaBloku - kRozmiarKawalka >= kSzerokosc);

// A whole control word goes through the fast path only when none of its 16
// items can reach the block's end (4 bytes an item at most, and the wide move
// of literals reads 16 more) nor the piece's end (18 bytes an item at most);
// then it needs no bound checks but those of copies and runs themselves.
constexpr size_t kZapasWejscia = 4 * kElementowWSlowie + kSzerokosc;
constexpr size_t kZapasWyjscia = kDlugoscKopiiMax * kElementowWSlowie;
static_assert(kRozmiarKawalka - kZapasWyjscia + (kElementowWSlowie - 1) * kDlugoscKopiiMax + kZapisKopiiMax <=
              kRozmiarBuforaBloku);

inline void Przenies16(uint8_t* cel, const uint8_t* zrodlo) { std::memcpy(cel, zrodlo, kSzerokosc); }
inline void Przenies8(uint8_t* cel, const uint8_t* zrodlo) { std::memcpy(cel, zrodlo, 8); }

// For an offset below 8: the smallest multiple of it that is 8 or more. Bytes
// that far back repeat the same pattern, and they lie before an 8-byte move.
constexpr std::array<uint8_t, 8> kOkres = {0, 8, 8, 9, 8, 10, 12, 14};

// A copy of up to 18 bytes from `odstep` back, with the result of a copy one
// byte at a time. A move of n bytes gives that result whenever n is at most
// the offset: what it reads was written before. Writes 24 bytes whatever the
// length; the caller's bounds allow for it.
inline void Kopiuj(uint8_t* cel, size_t odstep) {
    const uint8_t* z = cel - odstep;
    if (odstep >= kSzerokosc) {
        Przenies16(cel, z);
        Przenies8(cel + 16, z + 16);
    } else if (odstep >= 8) {
        Przenies8(cel, z);
        Przenies8(cel + 8, z + 8);
        Przenies8(cel + 16, z + 16);
    } else {
        // The first 8 bytes one by one lay the pattern down; the rest comes
        // from a whole number of periods back, at least 8 bytes away.
        for (size_t i = 0; i < 8; ++i)
            cel[i] = z[i];
        const size_t okres = kOkres[odstep];
        Przenies8(cel + 8, cel + 8 - okres);
        Przenies8(cel + 16, cel + 16 - okres);
    }
}

}  // namespace

int Lzrw1KHDecompress(const uint8_t* zrodlo, uint8_t* cel, uint16_t dlugosc) {
    const size_t dl = dlugosc;  // bytes of the block: nothing at or past it is read
    if (dl <= 1)
        return 0;
    if (zrodlo[0] == kFormaKopia) {
        if (dl - 1 > kRozmiarKawalka)
            return kLzrwZaDuzo;
        std::memcpy(cel, zrodlo + 1, dl - 1);
        return static_cast<int>(dl - 1);
    }
    if (dl < 3)
        return kLzrwUcietyBlok;  // the first control word is cut

    size_t we = 3;  // read position in the block
    size_t wy = 0;  // bytes decoded so far
    uint32_t slowo = SlowoSterujace(zrodlo + 1);  // the items still to come, see kWartownik

    for (;;) {
        if (slowo == kSlowoZuzyte) {
            if (we >= dl)
                return static_cast<int>(wy);
            if (dl - we < 2)
                return kLzrwUcietyBlok;
            slowo = SlowoSterujace(zrodlo + we);
            we += 2;
            if (we >= dl)
                return kLzrwUcietyBlok;  // a control word with no item after it
        }

        if (slowo >= kWartownik && dl - we >= kZapasWejscia && kRozmiarKawalka - wy >= kZapasWyjscia) {
            // A whole word at full speed. Each turn takes the literals before
            // the next copy in one wide move (none, or up to 16), then the
            // copy; the sentinel ends the word as a copy at position 16 would.
            unsigned zrobione = 0;  // items of this word already decoded
            for (;;) {
                const auto nastepna = static_cast<unsigned>(std::countr_zero(slowo));
                const size_t literaly = nastepna - zrobione;
                Przenies16(cel + wy, zrodlo + we);
                we += literaly;
                wy += literaly;
                if (nastepna == kElementowWSlowie) {
                    slowo = kSlowoZuzyte;
                    break;
                }
                slowo &= slowo - 1;
                zrobione = nastepna + 1;
                const size_t para = (size_t{zrodlo[we]} << 8) | zrodlo[we + 1];
                const size_t odstep = para >> 4;
                if (odstep == 0) {
                    // A run: the only item that may fill the piece, so the room
                    // the word was let in with is checked again after it.
                    const size_t ile = (((para & 0xFF) << 8) | zrodlo[we + 2]) + kDlugoscRunuMin;
                    if (ile > kRozmiarKawalka - wy)
                        return kLzrwZaDuzo;
                    std::memset(cel + wy, zrodlo[we + 3], ile);
                    we += 4;
                    wy += ile;
                    if (kRozmiarKawalka - wy < kZapasWyjscia) {
                        slowo >>= zrobione;  // the rest of the word, one item at a time
                        break;
                    }
                    continue;
                }
                if (odstep > wy)
                    return kLzrwPrzedPoczatkiem;
                Kopiuj(cel + wy, odstep);
                we += 2;
                wy += (para & 0x0F) + kDlugoscKopiiMin;
            }
            continue;
        }

        // One item at a time, with every bound checked: near the ends of the
        // block and of the piece, and for the rest of a word after a run.
        if (we >= dl)
            return static_cast<int>(wy);
        if ((slowo & 1) == 0) {
            if (wy >= kRozmiarKawalka)
                return kLzrwZaDuzo;
            cel[wy++] = zrodlo[we++];
        } else {
            if (dl - we < 2)
                return kLzrwUcietyBlok;
            const size_t odstep = (size_t{zrodlo[we]} << 4) | (zrodlo[we + 1] >> 4);
            if (odstep != 0) {
                const size_t ile = (zrodlo[we + 1] & 0x0F) + kDlugoscKopiiMin;
                if (odstep > wy)
                    return kLzrwPrzedPoczatkiem;
                if (ile > kRozmiarKawalka - wy)
                    return kLzrwZaDuzo;
                for (size_t i = 0; i < ile; ++i, ++wy)
                    cel[wy] = cel[wy - odstep];
                we += 2;
            } else {
                if (dl - we < 4)
                    return kLzrwUcietyBlok;
                const size_t ile = ((size_t{zrodlo[we + 1]} << 8) | zrodlo[we + 2]) + kDlugoscRunuMin;
                if (ile > kRozmiarKawalka - wy)
                    return kLzrwZaDuzo;
                std::memset(cel + wy, zrodlo[we + 3], ile);
                we += 4;
                wy += ile;
            }
        }
        slowo >>= 1;
    }
}

}  // namespace ramvel
