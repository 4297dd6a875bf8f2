/*
 * Maps the extraction's numeric result codes to the Polish text shown to the user. BladKatalogu
 * and KoniecPozycji share the text of BladFormatu, so the user sees one "bad format" message for
 * all three.
 */
#include "archive/zip/opis_bledu_zip.h"

#include "archive/zip/kody_zip.h"

namespace ramvel {

// The code is taken as a plain number because it arrives that way from reports and return values.
// Sukces and BladOtwarcia have no case here.
void OpisBleduZip(int32_t kod, std::string& tekst) {
    switch (kod) {
        case Liczba(KodZip::BladCrc): tekst = "Błąd sumy CRC"; break;
        case Liczba(KodZip::BladZapisu): tekst = "Błąd zapisu"; break;
        case Liczba(KodZip::BladCzytania): tekst = "Błąd czytania"; break;
        case Liczba(KodZip::BladFormatu): tekst = "Błąd formatu ZIP"; break;
        case Liczba(KodZip::Rezygnacja): tekst = "Rezygnacja użytkownika"; break;
        case Liczba(KodZip::NieobslugiwanaMetoda): tekst = "Nie obsługiwana wersja ZIP"; break;
        case Liczba(KodZip::Zakodowany): tekst = "Zbiór został zakodowany"; break;
        case Liczba(KodZip::Zablokowany): tekst = "Zbiór jest zablokowany"; break;
        case Liczba(KodZip::BladKatalogu): tekst = "Błąd formatu ZIP"; break;
        case Liczba(KodZip::KoniecPozycji): tekst = "Błąd formatu ZIP"; break;
        case Liczba(KodZip::BladDostepu): tekst = "Błąd dostępu do zbioru"; break;
        case Liczba(KodZip::NieJestZip): tekst = "Zbiór nie jest poprawnym archiwum ZIP"; break;
        case Liczba(KodZip::BrakMiejsca): tekst = "Brak miejsca na dysku"; break;
        case Liczba(KodZip::BladKrytyczny): tekst = "Błąd krytyczny"; break;
        case Liczba(KodZip::ZlyParametr): tekst = "Zły parametr"; break;
        default: break;
    }
}

// Starts from an empty string, so Sukces, BladOtwarcia and any unknown number give "".
std::string OpisBleduZip(int32_t kod) {
    std::string tekst;
    OpisBleduZip(kod, tekst);
    return tekst;
}

}  // namespace ramvel
