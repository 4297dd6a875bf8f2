// The reader of a backup's head over any bytes. Every input must end with a
// value or nothing, never by reading outside the buffer; the answer depends
// only on the bytes the reader is allowed to see, so bytes added past a head
// that was understood change nothing.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "db/bufory_odtwarzania.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* dane, size_t rozmiar) {
    // Exactly `rozmiar` bytes on the heap, so a read past them is caught.
    const std::string bajty(reinterpret_cast<const char*>(dane), rozmiar);
    const auto bufory = ramvel::BuforyStronWKopii(bajty);
    if (bufory && ramvel::BuforyStronWKopii(bajty + std::string(16, '\x7F')) != bufory)
        std::abort();
    if (rozmiar >= 12) {
        uint64_t kopia = 0, pamiec = 0;
        int32_t strona = 0;
        for (int i = 0; i < 4; ++i) {
            kopia = kopia << 8 | dane[i];
            pamiec = pamiec << 8 | dane[4 + i];
            strona = static_cast<int32_t>(static_cast<uint32_t>(strona) << 8 | dane[8 + i]);
        }
        const int32_t cache = ramvel::BuforyDoOdtwarzania(kopia << 16, strona, pamiec << 16);
        if (cache < 0 || cache > 50000 || (cache != 0 && cache < 4096))
            std::abort();
    }
    return 0;
}
