#pragma once
// The component the restore uses: set the archive, the target directory and
// the progress callback, then run it once.
#include <cstdint>
#include <string>

#include "archive/zip/raport_zip.h"
#include "archive/zip/zdarzenia_zip.h"

namespace ramvel {

class TUnzipInt {
public:
    // The longest archive path or target directory, in characters.
    static constexpr size_t NajdluzszaSciezka = 254;

    TUnzipInt() = default;
    virtual ~TUnzipInt() = default;
    TUnzipInt(const TUnzipInt&) = delete;
    TUnzipInt& operator=(const TUnzipInt&) = delete;

    // A path longer than NajdluzszaSciezka characters is kept but makes
    // Rozpakuj refuse with ZlyParametr: cut short, it would name another file.
    void UstawArchiwum(const std::string& sciezka) { FArchiwum = sciezka; }
    void UstawKatalogDocelowy(const std::string& katalog) { FKatalogDocelowy = katalog; }
    // The target held open by the caller: every entry is written below the
    // descriptor `otwarty` (not owned), `katalog` only names it.
    void UstawKatalogDocelowy(const std::string& katalog, int otwarty) {
        FKatalogDocelowy = katalog;
        FOtwarty = otwarty;
    }
    void UstawRaport(TRaportZipProc raport) { FRaport = std::move(raport); }
    // The window's turns and the stop key; none until set. Not owned.
    void UstawZdarzenia(IZdarzeniaZip* zdarzenia) { FZdarzenia = zdarzenia; }

    const std::string& Archiwum() const { return FArchiwum; }
    const std::string& KatalogDocelowy() const { return FKatalogDocelowy; }
    const std::string& Maska() const { return FMaska; }

    // The number of entries extracted, or a negative code (OpisBleduZip):
    // ZlyParametr when the archive or the target directory is missing or too long.
    virtual int32_t Rozpakuj();

private:
    std::string FArchiwum;
    std::string FKatalogDocelowy;
    int FOtwarty = -1;
    const std::string FMaska = "*.*";
    TRaportZipProc FRaport;
    IZdarzeniaZip* FZdarzenia = nullptr;
};

}  // namespace ramvel
