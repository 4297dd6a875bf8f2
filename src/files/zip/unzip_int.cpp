/*
 * Checks the archive path and target directory held by a TUnzipInt, then unpacks them through
 * RozpakujArchiwum.
 */
#include "files/zip/unzip_int.h"

#include "files/zip/kody_zip.h"
#include "files/zip/rozpakuj_archiwum.h"
#include "platform/teksty_proste.h"

namespace ramvel {

int32_t TUnzipInt::Rozpakuj() {
    // An empty path, or one LiczbaZnakowUtf8 counts longer than NajdluzszaSciezka, gives
    // KodZip::ZlyParametr before anything is unpacked.
    if (FArchiwum.empty() || FKatalogDocelowy.empty() ||
        LiczbaZnakowUtf8(FArchiwum, TLiczenieZnakow::BajtyPoczatkowe) > NajdluzszaSciezka ||
        LiczbaZnakowUtf8(FKatalogDocelowy, TLiczenieZnakow::BajtyPoczatkowe) > NajdluzszaSciezka)
        return KodZip::ZlyParametr;
    return RozpakujArchiwum(FArchiwum, FKatalogDocelowy, FMaska, FRaport);
}

}  // namespace ramvel
