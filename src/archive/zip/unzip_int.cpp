#include "archive/zip/unzip_int.h"

#include "archive/zip/kody_zip.h"
#include "archive/zip/rozpakuj_archiwum.h"

namespace ramvel {
namespace {

size_t LiczbaZnakow(const std::string& tekst) {
    size_t znakow = 0;
    for (const char bajt : tekst)
        if ((static_cast<unsigned char>(bajt) & 0xC0) != 0x80)
            ++znakow;
    return znakow;
}

}  // namespace

int32_t TUnzipInt::Rozpakuj() {
    if (FArchiwum.empty() || FKatalogDocelowy.empty() || LiczbaZnakow(FArchiwum) > NajdluzszaSciezka ||
        LiczbaZnakow(FKatalogDocelowy) > NajdluzszaSciezka)
        return Liczba(KodZip::ZlyParametr);
    return RozpakujArchiwum(FArchiwum, FKatalogDocelowy, FMaska, FRaport, FZdarzenia);
}

}  // namespace ramvel
