/*
 * Computes the SHA-256 digest of a byte string and returns it as 64 lower-case hex digits. TStale
 * derives the round constants and initial state once. Sha256Hex feeds each whole 64-byte block of
 * the input to Blok in place. It then pads a copy of the leftover bytes into one or two final
 * blocks and hashes those too.
 */
#include "sha256.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>

namespace ramvel::testy {
namespace {

// Right rotation; the callers pass n from 2 to 25, so neither shift reaches 32.
uint32_t Obrot(uint32_t x, int n) { return (x >> n) | (x << (32 - n)); }

// The round constants and the initial state are the first 32 fraction bits of
// the cube roots of the first 64 primes and of the square roots of the first
// 8; computed rather than transcribed.
struct TStale {
    std::array<uint32_t, 64> K{};
    std::array<uint32_t, 8> H{};
    TStale() {
        int znalezione = 0;
        // Trial division up to the square root finds each prime in turn until 64 are found.
        for (int n = 2; znalezione < 64; ++n) {
            bool pierwsza = true;
            for (int d = 2; d * d <= n; ++d)
                pierwsza = pierwsza && n % d != 0;
            if (!pierwsza)
                continue;
            const long double szescienny = std::cbrt(static_cast<long double>(n));
            // The fractional part times 2^32, truncated, keeps its first 32 bits.
            K[znalezione] = static_cast<uint32_t>((szescienny - std::floor(szescienny)) * 4294967296.0L);
            if (znalezione < 8) {
                const long double kwadratowy = std::sqrt(static_cast<long double>(n));
                H[znalezione] = static_cast<uint32_t>((kwadratowy - std::floor(kwadratowy)) * 4294967296.0L);
            }
            ++znalezione;
        }
    }
};

void Blok(std::array<uint32_t, 8>& h, const uint8_t* p, const std::array<uint32_t, 64>& k) {
    uint32_t w[64];
    // Input bytes are read as big-endian 32-bit words.
    for (int i = 0; i < 16; ++i)
        w[i] = (uint32_t{p[4 * i]} << 24) | (uint32_t{p[4 * i + 1]} << 16) | (uint32_t{p[4 * i + 2]} << 8) | p[4 * i + 3];
    for (int i = 16; i < 64; ++i) {
        const uint32_t s0 = Obrot(w[i - 15], 7) ^ Obrot(w[i - 15], 18) ^ (w[i - 15] >> 3);
        const uint32_t s1 = Obrot(w[i - 2], 17) ^ Obrot(w[i - 2], 19) ^ (w[i - 2] >> 10);
        w[i] = w[i - 16] + s0 + w[i - 7] + s1;
    }
    uint32_t a = h[0], b = h[1], c = h[2], d = h[3], e = h[4], f = h[5], g = h[6], hh = h[7];
    for (int i = 0; i < 64; ++i) {
        const uint32_t t1 = hh + (Obrot(e, 6) ^ Obrot(e, 11) ^ Obrot(e, 25)) + ((e & f) ^ (~e & g)) + k[i] + w[i];
        const uint32_t t2 = (Obrot(a, 2) ^ Obrot(a, 13) ^ Obrot(a, 22)) + ((a & b) ^ (a & c) ^ (b & c));
        hh = g; g = f; f = e; e = d + t1; d = c; c = b; b = a; a = t1 + t2;
    }
    // The block's result is added to the incoming state, not substituted for it.
    h[0] += a; h[1] += b; h[2] += c; h[3] += d; h[4] += e; h[5] += f; h[6] += g; h[7] += hh;
}

}  // namespace

std::string Sha256Hex(std::string_view dane) {
    // Built once, on the first call.
    static const TStale stale;
    std::array<uint32_t, 8> h = stale.H;
    // The tail past the last whole block; e.g. 70 bytes leave 6 here after one block.
    std::string reszta(dane.substr(dane.size() / 64 * 64));
    for (size_t i = 0; i + 64 <= dane.size(); i += 64)
        Blok(h, reinterpret_cast<const uint8_t*>(dane.data()) + i, stale.K);
    const uint64_t bity = static_cast<uint64_t>(dane.size()) * 8;
    reszta += '\x80';
    // Padding stops 8 bytes short of a block boundary: a 3-byte tail becomes 56 bytes, then 64. A
    // 56-byte tail grows to 120, then 128, making two blocks.
    while (reszta.size() % 64 != 56)
        reszta += '\0';
    for (int i = 7; i >= 0; --i)
        reszta += static_cast<char>(bity >> (8 * i));
    for (size_t i = 0; i < reszta.size(); i += 64)
        Blok(h, reinterpret_cast<const uint8_t*>(reszta.data()) + i, stale.K);
    std::string wynik;
    char cyfry[9];
    for (const uint32_t slowo : h) {
        // %08x keeps leading zeros, so each word gives exactly 8 digits.
        std::snprintf(cyfry, sizeof cyfry, "%08x", slowo);
        wynik += cyfry;
    }
    return wynik;
}

}  // namespace ramvel::testy
