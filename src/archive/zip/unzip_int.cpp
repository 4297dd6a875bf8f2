/*
 * Checks the archive path and target directory set on the component, then hands the whole
 * extraction, with its fixed mask, report and events, to RozpakujArchiwum.
 */
#include "archive/zip/unzip_int.h"

#include "archive/zip/kody_zip.h"
#include "archive/zip/rozpakuj_archiwum.h"
#include "platform/teksty_proste.h"

namespace ramvel {

int32_t TUnzipInt::Rozpakuj() {
    // An empty path, or one longer than NajdluzszaSciezka characters, is refused before any
    // extraction starts.
    if (FArchiwum.empty() || FKatalogDocelowy.empty() ||
        LiczbaZnakowUtf8(FArchiwum, TLiczenieZnakow::BajtyPoczatkowe) > NajdluzszaSciezka ||
        LiczbaZnakowUtf8(FKatalogDocelowy, TLiczenieZnakow::BajtyPoczatkowe) > NajdluzszaSciezka)
        return Liczba(KodZip::ZlyParametr);
    return RozpakujArchiwum(FArchiwum, TKatalogDocelowy(FKatalogDocelowy, FOtwarty), FMaska, FRaport, FZdarzenia);
}

}  // namespace ramvel
