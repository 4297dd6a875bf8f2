#pragma once
// The restore of one chosen backup, from the button to the destination: the
// archive gathered (diskettes) and unpacked into Temp/Baza, every database
// backup turned into a database file by the server, the company registered,
// and the files copied into place. Exactly one verdict at the end.
//
// Temp, Temp/Baza and the destination are opened once, before anything is
// written, and every write of the run goes through those descriptors: a
// directory renamed or swapped for a link meanwhile (the server's group may
// write all three) changes nothing that is written. Only the server is given
// paths, to Temp/Baza, where it may write anyway; what it made there is
// opened through the held descriptor and checked before it is used.
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/rek_kat.h"
#include "platform/pliki_bez_dowiazan.h"

namespace ramvel {

class TGlowna;
class IPostep;
class TPrzebiegOdtwarzania;
class TRejestracjaFirmy;
class TOknoCzekania;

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
    // Whether the last unpacking ended because the user stopped it (told
    // already in the extraction's own message).
    bool RozpakowaniePrzerwane() const { return FRozpakowaniePrzerwane; }
    // Whether the user confirmed a stop (a progress window's "Tak", the
    // engine's Anuluj, Escape in the ZIP extraction): from then on nothing
    // more is registered, kept, copied or replaced.
    bool PrzerwanoNaZadanie() const { return FPrzerwanoNaZadanie; }

    // Unpacks the archive (`archiwum` without its extension) into `katalog`,
    // through its descriptor when it is held open; false after the failure
    // was told. Raises EBrakMiejsca, untold, when the archive declares more
    // bytes than `katalog` has free (before any byte is written) or the disk
    // fills up during the unpacking.
    bool RozpakujKopie(const std::string& archiwum, const TKatalogDocelowy& katalog, const std::string& rodzaj);
    bool RozpakujKvp(const std::string& archiwum, const TKatalogDocelowy& katalog);
    bool RozpakujZip(const std::string& archiwum, const TKatalogDocelowy& katalog);
    void ZapytajODaneSystemowe();
    void OstrzezenieONadpisaniu();
    void OdtworzBazy();
    // `plikKopii`: a .gbk file of Temp/Baza as it is named there.
    void OdtworzBaze(const std::string& plikKopii);
    void KopiujBazy();
    // EBlad when the destination's path no longer names the directory held.
    void CelNiepodmieniony() const;

private:
    std::string KatalogDocelowy() const;
    // Temp and Temp/Baza opened (made when missing) and emptied, and the
    // destination opened as far as it exists; false after telling why not.
    bool OtworzKatalogiRobocze();
    bool OtworzCel();
    // The database file that `plikKopii` is restored into, by the name rule.
    std::string PlikOdtworzonejBazy(const std::string& plikKopii) const;
    // The company's database must be among the unpacked files.
    void SprawdzBazeFirmy() const;
    // No two files of the archive may become one database.
    void SprawdzKopieJednejBazy() const;
    // System data must be a system database before it may replace one.
    void SprawdzDaneSystemowe() const;
    void KopiujBaze(int katalogCelu, const std::string& plik);
    // The copy window's text while `plik` goes into place.
    std::string TekstKopiowania(const std::string& plik) const;
    // The verdict's lines naming where each replaced file was kept.
    std::string OpisZachowanych() const;
    // For a failure after the destination changed: the verdict's lines naming
    // each file already copied there, and where a replaced one was kept; ''
    // when nothing reached the destination.
    std::string OpisZmian() const;
    // The run's line in the log; its result.
    std::string ZapiszWDzienniku() const;
    // The stop the user confirmed in `okno`: a window says the restore is
    // being stopped until the verdict, and the run ends with the silent abort.
    void ZatrzymajGdyPrzerwano(const IPostep& okno);
    [[noreturn]] void ZatrzymajNaZadanie();
    // The verdict's lines after a stop the user confirmed: what changed.
    std::string OpisPrzerwania() const;

    TGlowna& FGlowna;
    TRekKat& FWybrana;
    IPostep& FPostepZip;
    TDeskryptor FRoboczy;       // Temp
    TDeskryptor FRozpakowanie;  // Temp/Baza
    TDeskryptor FCel;           // the destination, or its deepest existing level
    std::vector<std::string> FCelBrakujace;  // the levels below FCel still to make
    bool FUdane = false;
    bool FPokazanoOkno = false;
    bool FRozpakowaniePrzerwane = false;
    bool FPrzerwanoNaZadanie = false;
    // A database restore the server goes on with after the user's stop.
    bool FSerwerKonczySam = false;
    // The company's registration was ready and is taken back by the stop.
    bool FRejestracjaWycofana = false;
    // "The restore is being stopped", from the stop to the verdict.
    std::unique_ptr<TOknoCzekania> FOknoZatrzymania;
    // Each database file replaced, and its kept name ('' when none was kept).
    std::vector<std::pair<std::string, std::string>> FZastapione;
    // Each database file the copy created in the destination.
    std::vector<std::string> FNowe;
    // The record a killed run leaves for the next one; none in a check.
    std::unique_ptr<TPrzebiegOdtwarzania> FPrzebieg;
    // Held open until the databases are in place, then committed.
    std::unique_ptr<TRejestracjaFirmy> FRejestracja;
};

// The .gbk files of a directory (letter case ignored), in listing order.
std::vector<std::string> KopieBaz(const std::string& katalog);
std::vector<std::string> KopieBaz(int katalog);

// The working directories: Temp and Temp/Baza of the program directory.
std::string KatalogRoboczy();
std::string KatalogRozpakowania();

// Lets the database server's user and the installation's group into a
// working directory Ramvel made (platform/prawa_instalacji.h): the working
// group, 02770; never rights for others.
void UdostepnijSerwerowi(const std::string& katalog);
void UdostepnijSerwerowi(int katalog);

// A working directory `nazwa` of `rodzic` (`sciezka` names it) for this run
// alone: opened as OtworzKatalogWlasny opens it (one another user made is
// emptied, removed and made again), emptied, and opened to the server. Closed
// after telling the user why when it cannot be had.
TDeskryptor KatalogRoboczyDlaSerwera(int rodzic, const std::string& nazwa, const std::string& sciezka);

// What the server made in a working directory, opened through it: a regular
// file, no link, with no second name (a file of elsewhere linked in has one),
// owned by the server's user, root or us. Closed, with the reason in `powod`,
// when it is not.
TDeskryptor OtworzPlikSerwera(int katalog, const std::string& nazwa, std::string& powod);

}  // namespace ramvel
