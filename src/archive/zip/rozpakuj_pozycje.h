#pragma once
// One entry: its local header, its data decoded into the target (or only
// checked), its CRC-32 compared.
#include <cstdint>
#include <functional>
#include <string>

#include "archive/zip/katalog_centralny.h"
#include "archive/zip/kody_zip.h"
#include "archive/zip/zdarzenia_zip.h"
#include "archive/zip/zrodlo_zip.h"
#include "platform/pliki_bez_dowiazan.h"

namespace ramvel {

// Returns Sukces or the entry's failure (BladCrc … Zablokowany, BrakMiejsca). The target file is deleted on
// every failure after it was created. With `tylkoTest` nothing is written:
// the data is decoded and its CRC checked. `raportBloku` gets the size of each
// block written; `zdarzenia` (may be null) is served between blocks.
KodZip RozpakujPozycje(IZrodloZip& archiwum, const TPozycjaKatalogu& wpis, const TKatalogDocelowy& katalogDocelowy,
                        bool tylkoTest, const std::function<void(int32_t)>& raportBloku, IZdarzeniaZip* zdarzenia);

}  // namespace ramvel
