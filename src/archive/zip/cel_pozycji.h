#pragma once
// Where an entry is written: a file or directory under the target directory,
// reached one level at a time without following links, so that no stored name
// can write outside the target.
#include <cstdint>
#include <string>
#include <vector>

#include "archive/zip/wyjscie_zip.h"
#include "platform/pliki_bez_dowiazan.h"

namespace ramvel {

// The levels of a stored name ('/' or '\' between them). False for a name
// that is absolute, has a drive prefix ("C:"), a ".." level or a zero byte;
// "." and empty levels are dropped, so "./" has none (the target itself).
bool PoziomyNazwy(const std::string& nazwa, std::vector<std::string>& poziomy);

class TCelPozycji : public ICelDanych {
public:
    TCelPozycji() = default;
    ~TCelPozycji() override;
    TCelPozycji(const TCelPozycji&) = delete;
    TCelPozycji& operator=(const TCelPozycji&) = delete;

    // Creates the missing levels of `nazwa` under `katalogDocelowy` and, for a
    // file, creates it empty; a target held open is never looked up by name (an existing file is overwritten, a read-only one
    // included). False when the name is unsafe, names no file, a link stands
    // at one of its levels or at its place, or something cannot be created.
    bool Utworz(const TKatalogDocelowy& katalogDocelowy, const std::string& nazwa, bool katalog);

    bool Zapisz(const uint8_t* dane, size_t ile) override;
    // Why Utworz, Zapisz or Zakoncz failed last: BrakMiejsca when the file
    // system was full, else BladZapisu.
    KodZip PowodBledu() const override;

    // The file's modification time from a DOS date-time (local time), and its
    // DOS attributes: read-only takes every write bit away. Then closes it;
    // false (and the file deleted) when the close reports a failed write.
    bool Zakoncz(uint32_t czasDos, uint8_t atrybuty);
    // Closes and deletes the file (a failed entry leaves nothing behind).
    void Usun();

private:
    void Zamknij();
    TDeskryptor FKatalog;  // the directory that holds the entry
    TDeskryptor FPlik;
    std::string FNazwa;  // the last level, within FKatalog
    int FBlad = 0;       // errno of the last failure
};


}  // namespace ramvel
