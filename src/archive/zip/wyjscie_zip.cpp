/*
 * Collects decoded bytes in one block. Each flush updates the running CRC-32 with zlib, passes the
 * block to its destination, counts it and reports its size.
 */
#include "archive/zip/wyjscie_zip.h"

#include <zlib.h>

#include "archive/zip/kody_zip.h"

namespace ramvel {

TWyjscieZip::TWyjscieZip(ICelDanych& cel, size_t rozmiarBloku, uint64_t limit,
                         std::function<void(int32_t)> raportBloku)
    : FCel(cel), FBlok(rozmiarBloku), FLimit(limit), FRaportBloku(std::move(raportBloku)) {}

KodZip TWyjscieZip::Miejsce(uint8_t*& wolne, size_t& ile) {
    if (FWBloku == FBlok.size())
        if (const KodZip kod = Oproznij(); kod != KodZip::Sukces)
            return kod;
    wolne = FBlok.data() + FWBloku;
    ile = FBlok.size() - FWBloku;
    return KodZip::Sukces;
}

KodZip TWyjscieZip::Dopisano(size_t ile) {
    // Counts both the bytes already flushed and those still in the block, so a bulk write can
    // never exceed the declared size.
    if (FZapisano + FWBloku + ile > FLimit)
        return KodZip::BladFormatu;
    FWBloku += ile;
    return KodZip::Sukces;
}

KodZip TWyjscieZip::Oproznij() {
    if (FWBloku == 0)
        return KodZip::Sukces;
    // The checksum is taken before the write, so a test run's discarding destination yields the
    // same CRC.
    FCrc = static_cast<uint32_t>(crc32(FCrc, FBlok.data(), static_cast<uInt>(FWBloku)));
    if (!FCel.Zapisz(FBlok.data(), FWBloku))
        return FCel.PowodBledu();
    FZapisano += FWBloku;
    const size_t zapisany = FWBloku;
    FWBloku = 0;
    if (FRaportBloku)
        FRaportBloku(static_cast<int32_t>(zapisany));
    return KodZip::Sukces;
}

}  // namespace ramvel
