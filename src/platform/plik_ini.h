#pragma once
// Section/key files (baza.set, the settings file, backup descriptions) read and
// written the way Windows' private-profile functions do: names match without
// regard to letter case (Polish letters included), the first occurrence wins,
// blanks around names and values and one pair of quotes around a value are
// dropped, and a write touches only the one line it must, keeping every other
// byte, comment and CRLF as it stood. The file is Windows-1250; the interface
// speaks UTF-8.
#include <sys/types.h>

#include <optional>
#include <string>
#include <vector>

namespace ramvel {

class TPlikIni {
public:
    explicit TPlikIni(std::string sciezka) : FSciezka(std::move(sciezka)) {}
    // Two files as one: a key missing from `sciezka` is read from `zapasowa`;
    // writes go to `sciezka` only (a user's settings over the installation's).
    TPlikIni(std::string sciezka, std::string zapasowa)
        : FSciezka(std::move(sciezka)), FZapasowa(std::move(zapasowa)) {}

    // A file of the installation (its settings, baza.set): read only when
    // platform/pliki_zaufane.h trusts it, `wlasciciel` being the
    // installation's owner, and only when it reads as a settings file; an
    // existing one is rewritten in place under a lock, so that a member who
    // saves the shared settings never puts a file of their own in its place.
    static TPlikIni Instalacji(std::string sciezka, uid_t wlasciciel, std::string zapasowa = "");

    const std::string& Sciezka() const { return FSciezka; }
    const std::string& Zapasowa() const { return FZapasowa; }

    // nullopt when the file, the section or the key is missing.
    // Raises EBlad when the file exists but cannot be read.
    std::optional<std::string> Czytaj(const std::string& sekcja, const std::string& klucz) const;
    std::string CzytajTekst(const std::string& sekcja, const std::string& klucz,
                            const std::string& domyslny = "") const;

    // Keys of a section in file order (first occurrence of each).
    std::vector<std::string> Klucze(const std::string& sekcja) const;

    // Raises EBlad when the file cannot be written or the value has a
    // character Windows-1250 cannot store.
    void Zapisz(const std::string& sekcja, const std::string& klucz, const std::string& wartosc);

private:
    void ZapiszWMiejscu(const std::string& wartoscCp1250, const std::string& sekcja, const std::string& klucz);

    std::string FSciezka;
    std::string FZapasowa;
    std::optional<uid_t> FWlasciciel;  // set for a file of the installation
};

// The parsing rules alone, on the file's bytes (Windows-1250), for callers that
// hold the bytes already and for the tests.
std::optional<std::string> WartoscIni(const std::string& bajty, const std::string& sekcja,
                                      const std::string& klucz);
// Whether `bajty` read as a settings file: every line blank, a comment (';'
// or '#'), a "[section]" or a "key=value".
bool WygladaJakPlikIni(const std::string& bajty);
std::string ZmienWartoscIni(const std::string& bajty, const std::string& sekcja,
                            const std::string& klucz, const std::string& wartoscCp1250);

}  // namespace ramvel
