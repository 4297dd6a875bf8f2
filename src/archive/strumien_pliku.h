#pragma once
// The file an entry is written to (StrumienPliku), and ZapiszDoStrumienia.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/pliki_bez_dowiazan.h"

namespace ramvel {

class TStrumienPliku {
public:
    // The place of an entry: `poziomy` below the destination `katalog`, the
    // last one the file's name. Every level but the destination itself is
    // reached without following a link, and missing ones are created, so that
    // a directory link planted in the destination cannot lead the entry out
    // of it. `sciezka` names the file in messages. Raises EBlad "Nie można
    // utworzyć pliku ..." when a level cannot be opened.
    TStrumienPliku(const TKatalogDocelowy& katalog, const std::vector<std::string>& poziomy, const std::string& sciezka);
    ~TStrumienPliku() = default;
    TStrumienPliku(const TStrumienPliku&) = delete;
    TStrumienPliku& operator=(const TStrumienPliku&) = delete;

    // Something (a link too) already bears the name.
    bool Istnieje() const;
    // Creates the file or empties an existing one (a read-only one gets its
    // owner's write right back, on the file itself); refuses a link at its
    // place. Raises EBlad "Nie można utworzyć pliku ..." otherwise.
    void Utworz();

    int Deskryptor() const { return FPlik.Fd(); }
    const std::string& Sciezka() const { return FSciezka; }
    // The file's size as the file system sees it; -1 when unknown.
    int64_t Rozmiar() const;
    // Modification and access time (seconds since 1970) of the open file.
    void UstawCzas(int64_t czas);
    // Closes and deletes the file created here.
    void Usun();

private:
    std::string FSciezka;
    std::string FNazwa;
    TDeskryptor FKatalog;
    TDeskryptor FPlik;
};

// Writes every byte or raises EBlad "Błąd zapisu do strumienia."; a full
// file system raises EBrakMiejsca naming the file and its directory instead.
void ZapiszDoStrumienia(TStrumienPliku& strumien, const uint8_t* bufor, size_t ile);

}  // namespace ramvel
