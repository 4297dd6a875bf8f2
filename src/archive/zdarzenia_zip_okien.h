#pragma once
// The ZIP extractor's turns and stop key taken from the front end in use:
// Escape in the Qt program, Ctrl+C on the terminal.
#include "archive/zip/zdarzenia_zip.h"
#include "ui/zdarzenia_okien.h"

namespace ramvel {

class TZdarzeniaZipOkien : public IZdarzeniaZip {
public:
    void Rozpocznij() override { ZdarzeniaOkien().Rozpocznij(); }
    void Zakoncz() override { ZdarzeniaOkien().Zakoncz(); }
    void PrzetworzZdarzenia() override { ZdarzeniaOkien().PrzetworzZdarzenia(); }
    bool PrzerwanieWcisniete() override { return ZdarzeniaOkien().PrzerwanieWcisniete(); }
};

}  // namespace ramvel
