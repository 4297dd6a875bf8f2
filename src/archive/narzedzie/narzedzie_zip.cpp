/*
 * Drives the ZIP extractor for the command-line tool: extraction through TUnzipInt, testing
 * through RozpakujArchiwum, and listing read straight from the central directory. Extraction and
 * testing hand each per-entry report to a TWypisPostepu, which prints names and errors and counts
 * the entries that failed. Either command returns 1 when the whole run gives a negative code or
 * when any entry failed. Listing reads only the central directory's fields, no entry data.
 */
#include "archive/narzedzie/narzedzie_zip.h"

#include <algorithm>
#include <cstdio>
#include <memory>
#include <ostream>

#include "archive/zip/katalog_centralny.h"
#include "archive/zip/kody_zip.h"
#include "archive/zip/opis_bledu_zip.h"
#include "archive/zip/rozpakuj_archiwum.h"
#include "archive/zip/unzip_int.h"

namespace ramvel {
namespace {

// The entry's own name: the report holds it behind the target directory.
std::string NazwaWpisu(const TRaportZip& raport, const std::string& katalog) {
    std::string nazwa = raport.NazwaPliku;
    // `katalog` must not be empty; ZipRozpakuj passes "/" in place of an empty one. The prefix
    // always ends in '/', so with "out" the name "out/a.txt" becomes "a.txt" while "outer/a.txt"
    // stays whole, as does any name not under the directory.
    const std::string przedrostek = katalog.back() == '/' ? katalog : katalog + '/';
    if (nazwa.compare(0, przedrostek.size(), przedrostek) == 0)
        nazwa.erase(0, przedrostek.size());
    return nazwa;
}

// Prints the entries as they start and fail; counts the failures.
class TWypisPostepu {
public:
    TWypisPostepu(std::ostream& wyjscie, const std::string& katalog, bool postep, bool test)
        : FWyjscie(wyjscie), FKatalog(katalog), FPostep(postep), FTest(test) {}

    // Pozycja marks an entry starting, Sukces one finished, and BladPozycji one failed with
    // `wartosc` as its error code. Any other status is printed only when `wartosc` is the
    // critical-error code, and then the status itself is what gets described.
    void operator()(int32_t wartosc, TRaportZip& raport) {
        switch (raport.Status) {
            case Liczba(RaportZip::Pozycja):
                if (FPostep)
                    FWyjscie << "  " << NazwaWpisu(raport, FKatalog) << "\n";
                break;
            case Liczba(RaportZip::Sukces):
                if (FTest)
                    FWyjscie << NazwaWpisu(raport, FKatalog) << ": OK\n";
                break;
            case Liczba(RaportZip::BladPozycji):
                // Only BladPozycji is counted; the critical-error lines of the default branch are
                // printed but do not change Bledow().
                ++FBledow;
                FWyjscie << NazwaWpisu(raport, FKatalog) << ": " << OpisBleduZip(wartosc) << "\n";
                break;
            default:
                if (wartosc == Liczba(KodZip::BladKrytyczny))
                    FWyjscie << NazwaWpisu(raport, FKatalog) << ": " << OpisBleduZip(raport.Status) << "\n";
                break;
        }
    }

    int Bledow() const { return FBledow; }

private:
    std::ostream& FWyjscie;
    std::string FKatalog;
    bool FPostep, FTest;
    int FBledow = 0;
};

// A method without a name here is listed by its number instead.
const char* NazwaMetody(uint16_t metoda) {
    switch (metoda) {
        case 0: return "Stored";
        case 1: return "Shrunk";
        case 6: return "Imploded";
        case 8: return "Deflated";
        default: return nullptr;
    }
}

}  // namespace

int ZipRozpakuj(const std::string& archiwum, const std::string& katalog, std::ostream& wyjscie, bool postep,
                IZdarzeniaZip* zdarzenia) {
    // Held through a shared_ptr so that the lambda given to UstawRaport and this function read and
    // write the same failure counter.
    auto wypis = std::make_shared<TWypisPostepu>(wyjscie, katalog.empty() ? std::string("/") : katalog, postep, false);
    TUnzipInt unzip;
    unzip.UstawArchiwum(archiwum);
    unzip.UstawKatalogDocelowy(katalog);
    unzip.UstawZdarzenia(zdarzenia);
    unzip.UstawRaport([wypis](int32_t wartosc, TRaportZip& raport) { (*wypis)(wartosc, raport); });
    // A negative result is an error code for the whole run; a non-negative one is the number of
    // files extracted.
    const int32_t wynik = unzip.Rozpakuj();
    if (wynik < 0) {
        wyjscie << "Wypakowanie plików zakończone niepowodzeniem.\n" << OpisBleduZip(wynik) << "\n";
        return 1;
    }
    // Entries that failed leave the restore without their files: not a success.
    if (wypis->Bledow() > 0) {
        wyjscie << "Wypakowano plików: " << wynik << ", nie wypakowano: " << wypis->Bledow() << ".\n";
        return 1;
    }
    wyjscie << "Wypakowano plików: " << wynik << ".\n";
    return 0;
}

int ZipTestuj(const std::string& archiwum, std::ostream& wyjscie, IZdarzeniaZip* zdarzenia) {
    const auto zrodlo = TZrodloPliku::Otworz(archiwum);
    // The same "." goes to the extractor and to the printer, so the printer can strip it from the
    // reported names.
    const std::string katalog = ".";
    TWypisPostepu wypis(wyjscie, katalog, false, true);
    const int32_t wynik =
        zrodlo ? RozpakujArchiwum(*zrodlo, archiwum, katalog, "*.*",
                                  [&wypis](int32_t wartosc, TRaportZip& raport) { wypis(wartosc, raport); }, true,
                                  zdarzenia)
               : Liczba(KodZip::NieJestZip);
    if (wynik < 0) {
        wyjscie << "Test archiwum zakończony niepowodzeniem.\n" << OpisBleduZip(wynik) << "\n";
        return 1;
    }
    if (wypis.Bledow() > 0) {
        wyjscie << "Pozycji z błędami: " << wypis.Bledow() << ".\n";
        return 1;
    }
    wyjscie << "Nie wykryto błędów w " << wynik << " pozycjach.\n";
    return 0;
}

int ZipLista(const std::string& archiwum, std::ostream& wyjscie) {
    const auto zrodlo = TZrodloPliku::Otworz(archiwum);
    // std::min turns any non-negative start offset into 0, meaning success, so only a negative
    // error code from ZnajdzPoczatekArchiwum survives.
    int32_t kod = zrodlo ? static_cast<int32_t>(std::min<int64_t>(0, ZnajdzPoczatekArchiwum(*zrodlo)))
                         : Liczba(KodZip::NieJestZip);
    TKatalogCentralny katalog;
    // `kod` is tested first and is 0 only when the source opened; any failure to open the central
    // directory is reported as an access error.
    if (kod == 0 && katalog.Otworz(*zrodlo) != KodZip::Sukces)
        kod = Liczba(KodZip::BladDostepu);
    if (kod != 0) {
        wyjscie << OpisBleduZip(kod) << "\n";
        return 1;
    }
    wyjscie << "Metoda      Spakowany      Rozmiar  Data              Nazwa\n";
    TPozycjaKatalogu wpis;
    uint64_t razemRozmiar = 0, razemSpakowany = 0;
    size_t pozycji = 0;
    char linia[128];
    // The listing stops at the first result other than Sukces, so a damaged directory ends the
    // list early and the function still returns 0.
    while (katalog.Nastepna(wpis) == KodZip::Sukces) {
        // The same DOS split as in the KVR listing; the seconds are not printed here.
        const uint32_t data = wpis.CzasDos >> 16, czas = wpis.CzasDos & 0xFFFF;
        const char* metoda = NazwaMetody(wpis.Metoda);
        std::string nazwaMetody = metoda ? metoda : "Metoda " + std::to_string(wpis.Metoda);
        // The 128-byte buffer holds only the fixed columns; the name is written to the stream
        // afterwards, so a long name is not cut.
        std::snprintf(linia, sizeof linia, "%-10s %10llu %12llu  %04u-%02u-%02u %02u:%02u  ", nazwaMetody.c_str(),
                      static_cast<unsigned long long>(wpis.RozmiarSpakowany),
                      static_cast<unsigned long long>(wpis.Rozmiar), 1980 + (data >> 9), (data >> 5) & 0x0F, data & 0x1F,
                      czas >> 11, (czas >> 5) & 0x3F);
        wyjscie << linia << wpis.Nazwa << "\n";
        // The totals are 64-bit, so many large entries do not wrap them.
        razemRozmiar += wpis.Rozmiar;
        razemSpakowany += wpis.RozmiarSpakowany;
        ++pozycji;
    }
    wyjscie << "Pozycji: " << pozycji << ", rozmiar " << razemRozmiar << " B, spakowany " << razemSpakowany
            << " B.\n";
    return 0;
}

}  // namespace ramvel
