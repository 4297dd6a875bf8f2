#pragma once
// A whole archive: recognised, its central directory walked, every entry
// extracted under the target directory, with progress reports on the way.
#include <cstdint>
#include <string>

#include "archive/zip/raport_zip.h"
#include "archive/zip/zdarzenia_zip.h"
#include "archive/zip/zrodlo_zip.h"
#include "platform/pliki_bez_dowiazan.h"

namespace ramvel {

// Where the archive begins: 0 when the file starts with a local header,
// otherwise the first local header within the first 196608 bytes (a
// self-extractor's stub in front), or KodZip::NieJestZip (as a number) when
// there is none.
int64_t ZnajdzPoczatekArchiwum(IZrodloZip& zrodlo);

// True when the file holds a ZIP archive (by content, whatever its name).
bool JestArchiwumZip(const std::string& sciezka);

// The bytes an extraction of the whole archive writes, as its central
// directory declares them (the sum of the uncompressed sizes, at most
// INT64_MAX), known before any byte is written; or a negative KodZip as a
// number: NieJestZip, or BladKatalogu when the directory cannot be used.
int64_t RozmiarPoRozpakowaniu(IZrodloZip& zrodlo);
int64_t RozmiarPoRozpakowaniu(const std::string& archiwum);

// Returns the number of entries extracted (failed entries whose code's Waga is
// PomijaPozycje are reported and skipped), or a negative KodZip as a number:
// ZlyParametr, NieJestZip, BladKatalogu, or the code of the entry whose
// failure ended the extraction (BladCzytania, BladFormatu, Rezygnacja,
// Zablokowany, BrakMiejsca). `zdarzenia`
// (may be null) gets the window's turns and says when the user stops.
int32_t RozpakujArchiwum(const std::string& archiwum, const TKatalogDocelowy& katalogDocelowy, const std::string& maska,
                         const TRaportZipProc& raport, IZdarzeniaZip* zdarzenia = nullptr);

// The same over bytes from anywhere; with `tylkoTest` every entry is decoded
// and checked and nothing is written (katalogDocelowy only names the entries
// in the reports).
int32_t RozpakujArchiwum(IZrodloZip& zrodlo, const std::string& archiwum, const TKatalogDocelowy& katalogDocelowy,
                         const std::string& maska, const TRaportZipProc& raport, bool tylkoTest,
                         IZdarzeniaZip* zdarzenia = nullptr);

}  // namespace ramvel
