#include "app/baza_lokalna.h"

#include "files/nazwa_komputera.h"
#include "files/sciezki.h"
#include "files/teksty.h"
#include "platform/pliki_bez_dowiazan.h"
#include "platform/pliki_zaufane.h"
#include "platform/srodowisko.h"

namespace ramvel {

bool BazaLokalna(const TPlikIni& bazaSet) {
    // The raw texts, not the connection settings' reading of them: a missing
    // SERWER_NAME must not count as "localhost" here.
    if (bazaSet.CzytajTekst("MAIN", "REMOTE") == "0")
        return true;
    const auto serwer = bazaSet.Czytaj("MAIN", "SERWER_NAME");
    if (!serwer)
        return false;
    return (!serwer->empty() && TekstyRowne(*serwer, NazwaKomputera())) || TekstyRowne(*serwer, "localhost");
}

std::string PowodNieczytelnegoBazaSet(const std::string& plik) {
    // A settings file is a few hundred bytes; a zero byte in its first
    // kilobytes is no text.
    constexpr size_t kPoczatek = 64 * 1024;
    TOcenaPliku ocena;
    const TDeskryptor opis =
        OtworzZaufany(plik, WlascicielInstalacji(KatalogNadrzedny(plik)), TDostepZaufany::Odczyt, ocena);
    if (!opis.Otwarty() && !ocena.Powod.empty())
        return ocena.Komunikat(plik);
    std::string bajty;
    if (!opis.Otwarty())
        return "Nie można odczytać pliku " + plik + ": " + OpisBleduOdczytuSystemu(ocena.Blad);
    if (!CzytajPoczatek(opis.Fd(), kPoczatek, bajty))
        return "Nie można odczytać pliku " + plik + ": " + OpisOstatniegoBledu();
    if (bajty.empty())
        return "Plik " + plik + " jest pusty: nie zawiera ustawień połączenia z bazą danych.";
    if (bajty.find('\0') != std::string::npos)
        return "Plik " + plik + " nie jest plikiem tekstowym ustawień (zawiera dane binarne), więc nie można z "
               "niego odczytać ustawień połączenia z bazą danych.";
    return {};
}

}  // namespace ramvel
