#pragma once
// The restore of one chosen backup, from the button to the destination: the
// archive gathered (diskettes) and unpacked into Temp/Baza, every database
// backup turned into a database file by the server, the company registered,
// and the files copied into place. Exactly one verdict at the end.
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/rek_kat.h"

namespace ramvel {

class TGlowna;
class IPostep;
class TPrzebiegOdtwarzania;
class TRejestracjaFirmy;

class TOdtwarzanie {
public:
    // `postepZip` is the main window's shared progress window.
    TOdtwarzanie(TGlowna& glowna, TRekKat& wybrana, IPostep& postepZip);
    ~TOdtwarzanie();

    // The whole sequence; true when the files reached the destination. Raises
    // only EPrzerwanie (after the verdict) or what the verdict cannot cover.
    bool Odtworz();

    // Whether a window of its own (engine, ZIP or restore progress) was shown.
    bool PokazanoOknoPostepu() const { return FPokazanoOkno; }

    bool RozpakujKopie(const std::string& archiwum, const std::string& katalog, const std::string& rodzaj);
    bool RozpakujKvp(const std::string& archiwum, const std::string& katalog);
    bool RozpakujZip(const std::string& archiwum, const std::string& katalog);
    void ZapytajODaneSystemowe(const std::string& katalog);
    void OstrzezenieONadpisaniu();
    void OdtworzBazy(const std::string& katalog);
    // `plikKopii`: a .gbk file of `katalog` as it is named there.
    void OdtworzBaze(const std::string& katalog, const std::string& plikKopii);
    void KopiujBazy(const std::string& katalog);

private:
    std::string KatalogDocelowy() const;
    // The database file that `plikKopii` is restored into, by the name rule.
    std::string PlikOdtworzonejBazy(const std::string& katalog, const std::string& plikKopii) const;
    // The company's database must be among the unpacked files.
    void SprawdzBazeFirmy(const std::string& katalog) const;
    // No two files of the archive may become one database.
    void SprawdzKopieJednejBazy(const std::string& katalog) const;
    // System data must be a system database before it may replace one.
    void SprawdzDaneSystemowe(const std::string& katalog) const;
    void KopiujBaze(const std::string& katalog, const std::string& plik);
    // The verdict's lines naming where each replaced file was kept.
    std::string OpisZachowanych() const;
    // The run's line in the log; its result.
    std::string ZapiszWDzienniku() const;

    TGlowna& FGlowna;
    TRekKat& FWybrana;
    IPostep& FPostepZip;
    bool FUdane = false;
    bool FPokazanoOkno = false;
    // Each database file replaced, and its kept name ('' when none was kept).
    std::vector<std::pair<std::string, std::string>> FZastapione;
    // The record a killed run leaves for the next one; none in a check.
    std::unique_ptr<TPrzebiegOdtwarzania> FPrzebieg;
    // Held open until the databases are in place, then committed.
    std::unique_ptr<TRejestracjaFirmy> FRejestracja;
};

// The .gbk files of a directory (letter case ignored), in listing order.
std::vector<std::string> KopieBaz(const std::string& katalog);

// The working directories: Temp and Temp/Baza of the program directory.
std::string KatalogRoboczy();
std::string KatalogRozpakowania();

// Lets the database server's user into a working directory: group "firebird"
// with the set-group-id bit when we may give it, else rights for everyone.
void UdostepnijSerwerowi(const std::string& katalog);

}  // namespace ramvel
