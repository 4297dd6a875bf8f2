// ZIP archives in ramvel-archiwum: the ZIP extractor's own tool functions,
// stopped by Ctrl+C through the terminal's front end.
#include <iostream>

#include "archive/narzedzie/formaty.h"
#include "archive/narzedzie/narzedzie_zip.h"
#include "archive/zdarzenia_zip_okien.h"
#include "archive/zip/rozpakuj_archiwum.h"

namespace ramvel::narzedzie {
namespace {

std::string PelnaNazwaZip(const std::string& archiwum) { return archiwum; }

int RozpakujZip(const TRozpakowanie& polecenie) {
    // The engine's options and masks are the KVR engine's; a ZIP archive is
    // always extracted whole.
    if (!polecenie.Maski.empty())
        std::cerr << "Maski nie dotyczą archiwów ZIP; wypakowuję wszystkie pliki.\n";
    TZdarzeniaZipOkien zdarzenia;
    return ZipRozpakuj(polecenie.Archiwum, polecenie.Katalog, std::cout, true, &zdarzenia);
}

int TestujZip(const std::string& archiwum, std::ostream& wyjscie) {
    TZdarzeniaZipOkien zdarzenia;
    return ZipTestuj(archiwum, wyjscie, &zdarzenia);
}

}  // namespace

TRodzajArchiwum RodzajZip() {
    return {"ZIP", PelnaNazwaZip, JestArchiwumZip, RozpakujZip, TestujZip, ZipLista};
}

}  // namespace ramvel::narzedzie
