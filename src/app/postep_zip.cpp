/*
 * Turns the ZIP extractor's reports into updates of the shared progress window: the start shows
 * it, each entry resets the bar to that entry's size and name, each block adds its written bytes,
 * and the end closes it.
 */
#include "app/postep_zip.h"

#include <cstring>
#include <string>

#include "archive/zip/kody_zip.h"

namespace ramvel {

void TPostepZip::operator()(int32_t wartosc, const TRaportZip& raport) {
    switch (raport.Status) {
        case Liczba(RaportZip::Poczatek):
            FOkno.Pokaz();
            FPokazano = true;
            break;
        case Liczba(RaportZip::Pozycja): {
            FOkno.UstawPozycje(0);
            FOkno.UstawMaks(raport.Rozmiar);
            // The name may fill its whole buffer with no terminating zero, so its length is
            // bounded by the buffer's size.
            const size_t dlugosc = strnlen(raport.NazwaPliku, sizeof raport.NazwaPliku);
            FOkno.UstawTekst(std::string(raport.NazwaPliku, dlugosc));
            FLicznik = 0;
            break;
        }
        case Liczba(RaportZip::Blok):
            FLicznik += wartosc;
            FOkno.UstawPozycje(FLicznik);
            break;
        case Liczba(RaportZip::BladPozycji):
            // Later failures are ignored, so BladPozycji keeps the first entry's code.
            if (FBladPozycji == 0)
                FBladPozycji = wartosc;
            break;
        case Liczba(RaportZip::Koniec):  // the window stays for the next extraction
            FOkno.Zamknij();
            break;
        default:
            break;
    }
}

}  // namespace ramvel
