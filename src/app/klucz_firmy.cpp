#include "app/klucz_firmy.h"

#include "files/teksty.h"
#include "platform/cp1250.h"

namespace ramvel {
namespace {

// C0, DEL and C1: Windows-1250 bytes 0x81, 0x83, 0x88, 0x90 and 0x98 decode
// to C1 characters.
bool ZnakSterujacy(char32_t znak) { return znak < 0x20 || (znak >= 0x7F && znak <= 0x9F); }

// The key as a message may show it: control characters as '?'.
std::string Widoczny(const std::string& klucz) {
    std::string wynik;
    size_t pozycja = 0;
    while (pozycja < klucz.size()) {
        const char32_t znak = NastepnyZnakUtf8(klucz, pozycja);
        DopiszUtf8(wynik, ZnakSterujacy(znak) ? U'?' : znak);
    }
    return wynik;
}

}  // namespace

bool KluczJestNazwaPliku(const std::string& klucz) {
    if (klucz.empty() || klucz == "." || klucz == "..")
        return false;
    const bool litera = (klucz[0] >= 'A' && klucz[0] <= 'Z') || (klucz[0] >= 'a' && klucz[0] <= 'z');
    if (klucz.size() >= 2 && klucz[1] == ':' && litera)
        return false;
    size_t pozycja = 0;
    while (pozycja < klucz.size()) {
        const char32_t znak = NastepnyZnakUtf8(klucz, pozycja);
        if (znak == U'/' || znak == U'\\' || ZnakSterujacy(znak))
            return false;
    }
    return true;
}

std::string PowodOdrzuceniaKlucza(const std::string& klucz, const std::string& plikBazy,
                                  const std::string& plikBazySystemowej) {
    if (!KluczJestNazwaPliku(klucz))
        return "Identyfikator firmy \"" + Widoczny(klucz) +
               "\" nie może być nazwą pliku. Kopia tej firmy nie zostanie odtworzona.";
    if (TekstyRowne(plikBazy, plikBazySystemowej))
        return "Baza firmy \"" + klucz + "\" miałaby nazwę pliku bazy systemowej (" + plikBazy +
               "). Kopia tej firmy nie zostanie odtworzona, aby nie zastąpić danych systemowych.";
    return {};
}

}  // namespace ramvel
