/*
 * Checks a company key before it names any file, and the key and description before they are
 * written into the system database. KluczJestNazwaPliku tests the key one decoded character at a
 * time; PowodOdrzuceniaKlucza adds the clash with the system database's file name, and
 * PowodOdrzuceniaRejestracji the column lengths. Each returns the first reason found, with the key
 * shown through Widoczny.
 */
#include "app/klucz_firmy.h"

#include "files/teksty.h"
#include "platform/cp1250.h"
#include "platform/teksty_proste.h"

namespace ramvel {
namespace {

// C0, DEL and C1: Windows-1250 bytes 0x81, 0x83, 0x88, 0x90 and 0x98 decode
// to C1 characters.
bool ZnakSterujacy(char32_t znak) { return znak < 0x20 || (znak >= 0x7F && znak <= 0x9F); }

// The key as a message may show it: control characters as '?'.
std::string Widoczny(const std::string& klucz) {
    std::string wynik;
    size_t pozycja = 0;
    // NastepnyZnakUtf8 moves pozycja past each decoded character, so the loop ends once the whole
    // key is read.
    while (pozycja < klucz.size()) {
        const char32_t znak = NastepnyZnakUtf8(klucz, pozycja);
        DopiszUtf8(wynik, ZnakSterujacy(znak) ? U'?' : znak);
    }
    return wynik;
}

// The count is passed in rather than counted again, so the message gives the same number the check
// compared.
std::string ZaDlugi(const char* co, const std::string& tekst, size_t znaki, size_t najwiecej, const char* kolumna) {
    return std::string(co) + " \"" + Widoczny(tekst) + "\" ma " + std::to_string(znaki) +
           " znaków, a baza systemowa przyjmuje najwyżej " + std::to_string(najwiecej) + " (kolumna " + kolumna +
           " tabeli FIRMA). Firmy nie można zarejestrować, więc kopia nie zostanie odtworzona do katalogu Firmy; "
           "można ją odtworzyć w inne miejsce.";
}

}  // namespace

bool KluczJestNazwaPliku(const std::string& klucz) {
    if (klucz.empty() || klucz == "." || klucz == "..")
        return false;
    const bool litera = (klucz[0] >= 'A' && klucz[0] <= 'Z') || (klucz[0] >= 'a' && klucz[0] <= 'z');
    // Only a letter followed by ':' counts as a drive prefix: "c:x" is rejected, while "1:x"
    // passes this test.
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
    // Reached only by a key that is a plain file name, so just one reason is ever given.
    if (TekstyRowne(plikBazy, plikBazySystemowej))
        return "Baza firmy \"" + klucz + "\" miałaby nazwę pliku bazy systemowej (" + plikBazy +
               "). Kopia tej firmy nie zostanie odtworzona, aby nie zastąpić danych systemowych.";
    return {};
}

std::string PowodOdrzuceniaRejestracji(const std::string& klucz, const std::string& opis) {
    // Characters are counted, not bytes: a key of 40 two-byte Polish letters is 80 bytes and still
    // fits the limit of 40.
    const size_t znakiKlucza = LiczbaZnakowUtf8(klucz, TLiczenieZnakow::JakDekoder);
    if (znakiKlucza > kNajdluzszyIdentyfikator)
        return ZaDlugi("Identyfikator firmy", klucz, znakiKlucza, kNajdluzszyIdentyfikator, "IDENTYFIKATOR");
    const size_t znakiOpisu = LiczbaZnakowUtf8(opis, TLiczenieZnakow::JakDekoder);
    if (znakiOpisu > kNajdluzszyOpis)
        return ZaDlugi("Opis firmy", opis, znakiOpisu, kNajdluzszyOpis, "OPIS");
    return {};
}

}  // namespace ramvel
