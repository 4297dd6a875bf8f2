/*
 * Unpacks KVR archives. Dekompresuj resets the options from the option string; DekompresujArchiwum
 * and PrzygotujIWykonaj then complete the archive name and the destination, and WykonajDekompresje
 * opens the volumes, checks the header and runs the entry loop. DekompresujPlik maps each stored
 * name to a path under the destination, filters it by the masks and by existing files, and decodes
 * every block even of a skipped entry. Problems that do not stop the run are gathered by DodajBlad
 * and shown once by PokazBledy; stopping ones are thrown as EPrzerwanie. FCzytnik points at the
 * reader only while WykonajDekompresje's inner block runs.
 */
#include "archive/paker.h"

#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <new>

#include "archive/kvr/czytnik_kvr.h"
#include "archive/kvr/lzrw1kh.h"
#include "archive/kvr/paczki.h"
#include "archive/maska_pliku.h"
#include "archive/okno_paka.h"
#include "archive/strumien_pliku.h"
#include "files/sciezki.h"
#include "files/teksty.h"
#include "platform/bledy.h"
#include "platform/cp1250.h"
#include "platform/czas_dos.h"
#include "platform/miejsce_na_dysku.h"
#include "platform/pauza.h"
#include "platform/srodowisko.h"
#include "ui/komunikaty.h"

namespace ramvel {
namespace {

// Taken when the "+v" number is rejected and the user accepts the standard size instead.
constexpr int32_t kRozmiarStandardowy = 1440000;  // "1,44MB"
constexpr uint32_t kSygnalDomyslny = 0xFFFFFFFF;
// How long a progress window on the screen stays up with its final state (ms).
constexpr uint32_t kPokazanieKonca = 200;

int64_t ZegarSystemowy() {
    // steady_clock, so elapsed times do not jump when the wall clock is changed; its epoch is
    // arbitrary and only differences are used.
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// Only the last path component is checked, so a dot in a directory name does not count.
bool MaRozszerzenie(const std::string& sciezka) { return NazwaPliku(sciezka).find('.') != std::string::npos; }

// The levels of a path below the destination, which SciezkaDocelowa has
// already cleared of "..", "." and empty levels.
std::vector<std::string> PoziomySciezki(const std::string& wzgledna) {
    std::vector<std::string> poziomy;
    size_t poczatek = 0;
    // The `<=` lets the piece after the last '/' be taken; empty pieces from doubled or trailing
    // separators are dropped, so "a//b/" gives {"a", "b"}.
    while (poczatek <= wzgledna.size()) {
        size_t koniec = wzgledna.find('/', poczatek);
        if (koniec == std::string::npos)
            koniec = wzgledna.size();
        if (koniec > poczatek)
            poziomy.push_back(wzgledna.substr(poczatek, koniec - poczatek));
        poczatek = koniec + 1;
    }
    return poziomy;
}

// The number of "+v": a decimal integer whose thousandfold fits in 32 bits.
std::optional<int32_t> RozmiarZOpcji(const std::string& tekst) {
    size_t i = 0;
    bool minus = false;
    if (i < tekst.size() && (tekst[i] == '+' || tekst[i] == '-'))
        minus = tekst[i++] == '-';
    if (i == tekst.size())
        return std::nullopt;
    int64_t liczba = 0;
    for (; i < tekst.size(); ++i) {
        if (tekst[i] < '0' || tekst[i] > '9')
            return std::nullopt;
        liczba = liczba * 10 + (tekst[i] - '0');
        // Checked after every digit, so an overlong number is refused before it can overflow:
        // "2147483" passes as 2147483000, while "2147484" fails.
        if (liczba * 1000 > INT32_MAX)
            return std::nullopt;
    }
    // The result is in bytes, so "1440" gives 1440000, the same as kRozmiarStandardowy.
    return static_cast<int32_t>((minus ? -liczba : liczba) * 1000);
}

}  // namespace

// Zegar supplies CzasStartu and the elapsed times handed to the window.
Tpaker::Tpaker() : Zegar(ZegarSystemowy) {}

Tpaker::~Tpaker() = default;

bool Tpaker::Dekompresuj(const std::string& Opcje, const std::string& NazwaArchiwum_,
                         const std::string& KatalogDocelowy_, const std::string& Maski_) {
    // The options are applied first, so a user who refuses the standard size stops the call before
    // any name or path is stored.
    if (!UstawOpcje(Opcje))
        return false;
    NazwaArchiwum = NazwaArchiwum_;
    KatalogDocelowy = KatalogDocelowy_;
    Maski = Maski_;
    return DekompresujArchiwum();
}

bool Tpaker::UstawOpcje(const std::string& Opcje) {
    // Every flag goes back to its default on each call, so options from an earlier run on the same
    // object do not carry over; an empty string keeps just these defaults.
    Rekurencja = false;
    Nadpisuj = false;
    ZawszeTak = false;
    PokazOkno = true;
    ZachowajSciezki = true;
    BledyBezPytania = true;
    PrzywracajDaty = true;
    RozmiarPaczki = 0;
    if (Opcje.empty())
        return true;
    // The text is searched, not split: order and separators do not matter.
    const auto jest = [&](const char* opcja) { return Opcje.find(opcja) != std::string::npos; };
    if (jest("+r"))
        Rekurencja = true;
    if (jest("+o"))
        Nadpisuj = true;
    if (jest("+y"))
        ZawszeTak = true;
    if (jest("-w"))
        PokazOkno = false;
    if (jest("-p"))
        ZachowajSciezki = false;
    if (jest("-e"))
        BledyBezPytania = false;
    if (jest("-d"))
        PrzywracajDaty = false;
    const size_t v = Opcje.find("+v");
    if (v == std::string::npos)
        return true;
    // Only the text after the first "+v" up to the next ';' is the size: "+o+v720;+r" gives "720",
    // while "+v720+r" gives "720+r", which is rejected.
    const std::string reszta = Opcje.substr(v + 2);
    const std::string liczba = reszta.substr(0, reszta.find(';'));
    if (const auto rozmiar = RozmiarZOpcji(liczba)) {
        RozmiarPaczki = *rozmiar;
        return true;
    }
    // Asked through KomunikatPytanie directly, so "+y" does not answer it; a refusal fails the
    // whole call.
    if (!KomunikatPytanie("Ciag: " + liczba + " nie jest prawidłowym rozmiarem paczki. Przyjąć rozmiar standardowy 1,44MB ?"))
        return false;
    RozmiarPaczki = kRozmiarStandardowy;
    return true;
}

bool Tpaker::DekompresujArchiwum() {
    bool wynik = false;
    try {
        wynik = PrzygotujIWykonaj();
    } catch (...) {
        SygnalDzwiekowy(kSygnalDomyslny);
        PokazBledy();
        throw;
    }
    if (!wynik)
        SygnalDzwiekowy(kSygnalDomyslny);
    PokazBledy();
    return wynik;
}

bool Tpaker::PrzygotujIWykonaj() {
    if (NazwaArchiwum.empty()) {
        KomunikatBlad("Brak nazwy archiwum do dekompresji.");
        return false;
    }
    // The same rule as the tool's PelnaNazwaKvr: only a file name without any dot gets ".KVP".
    if (!MaRozszerzenie(NazwaArchiwum))
        NazwaArchiwum += ".KVP";
    if (KatalogDocelowy.empty())
        KatalogDocelowy = KatalogProgramu();
    // Joined paths take '/' only after an absolute directory.
    if (KatalogDocelowy.front() != '/') {
        std::error_code blad;
        const auto bezwzgledny = std::filesystem::absolute(KatalogDocelowy, blad);
        if (!blad)
            KatalogDocelowy = bezwzgledny.string();
    }
    // Existence is checked by name only when KatalogDocelowyOtwarty is negative.
    if (KatalogDocelowyOtwarty < 0 && !KatalogIstnieje(KatalogDocelowy)) {
        // With "+y", ZapytajUzytkownika answers yes without asking.
        if (!ZapytajUzytkownika("Brak katalogu :\"" + KatalogDocelowy + "\". Utowrzyć?"))
            return false;
        // A bare drive counts as made: only the directory itself tells.
        if (!UtworzDrzewoKatalogow(KatalogDocelowy) || !KatalogIstnieje(KatalogDocelowy)) {
            DodajBlad("Nie można utworzyć katalogu :\"" + KatalogDocelowy + "\".");
            return false;
        }
    }
    // An empty mask list becomes "*.*", so PasujeDoMasek always has at least one field to try.
    if (Maski.empty())
        Maski = "*.*";
    return WykonajDekompresje();
}

bool Tpaker::WykonajDekompresje() {
    // Per-run state is reset here, so a second run on the same object starts clean.
    FOdrzuconoNazwe = false;
    FPrzerwano = false;
    SzacowanyCzas = 0;
    try {
        if (PokazOkno) {
            // The window is opened before the archive is checked, so even a missing archive is
            // reported while it is up.
            Okno = std::make_unique<TOknoPaka>(OknaPaka().OtworzPostep());
            Okno->UstawTytul(NazwaArchiwum);
        }
        CzasStartu = Zegar();
        if (!PlikIstnieje(NazwaArchiwum)) {
            KomunikatBlad("Plik archiwum : \"" + NazwaArchiwum + "\" nie istnije.");
            // The message has already been shown; the throw only ends the run, and the handlers
            // below turn it into a false result.
            throw EPrzerwanie();
        }
        if (Okno)
            Okno->UstawMaksimumCalosci(RozmiarPaczek(PaczkiNaDysku(), NazwaArchiwum));
        {
            TCzytnikArchiwum StrumienArchiwum(PaczkiNaDysku(), NazwaArchiwum);
            // When reading crosses into the next volume, NazwaArchiwum follows it, so later
            // messages and the error-list question name the volume in use.
            StrumienArchiwum.PoZmianiePaczki = [this](const std::string& paczka) {
                NazwaArchiwum = paczka;
                if (Okno)
                    Okno->UstawTytul(paczka);
            };
            TCzytnikKvr czytnik(StrumienArchiwum);
            // FCzytnik points at a local; TKoniecCzytnika clears it on every exit from this block,
            // so it is never left pointing at a reader that is gone.
            FCzytnik = &czytnik;
            struct TKoniecCzytnika {
                TCzytnikKvr*& Czytnik;
                ~TKoniecCzytnika() { Czytnik = nullptr; }
            } koniecCzytnika{FCzytnik};

            switch (czytnik.SprawdzNaglowek()) {
                case TNaglowekKvr::ZlaSygnatura:
                    KomunikatBlad("Plik : \"" + NazwaArchiwum + "\" nie jest prawidłowym archiwum KVR.");
                    throw EPrzerwanie();
                case TNaglowekKvr::NowszaWersja:
                    KomunikatBlad("Plik : \"" + NazwaArchiwum +
                                  "\" został skompresowany nowszą wersją programu kompresującego.");
                    throw EPrzerwanie();
                case TNaglowekKvr::Poprawny:
                    break;
            }
            // Taken once from the header; DekompresujPlik restores file times only when it is set.
            ArchiwumZDatami = czytnik.ArchiwumZDatami();
            try {
                PetlaWpisow();
            } catch (const EUszkodzoneArchiwum& uszkodzenie) {
                // Told while the progress window is still up, like every
                // message that stops a run.
                KomunikatBlad(uszkodzenie.what());
                throw EPrzerwanie();
            }
            if (Okno)
                Okno->StanKoncowy();
        }
        if (Okno) {
            if (Okno->NaEkranie())
                Odczekaj(kPokazanieKonca);
            Okno.reset();
        }
        // A refused entry name makes the run fail even though the other entries were unpacked.
        return !FOdrzuconoNazwe;
    } catch (const std::bad_alloc&) {
        // In each handler the window is closed before anything is reported or rethrown.
        Okno.reset();
        KomunikatBlad("Wystąpił błąd o treści: Brak pamięci.");
        return false;
    } catch (const EBrakMiejsca&) {
        // The caller knows what the whole archive needs and tells it once.
        Okno.reset();
        throw;
    } catch (const std::exception& wyjatek) {
        Okno.reset();
        if (NieJestPrzerwaniem(wyjatek))
            KomunikatBlad(std::string("Wystąpił błąd o treści: ") + wyjatek.what());
        return false;
    }
}

void Tpaker::PetlaWpisow() {
    int32_t rozmiar = 0;
    // An archive with no entries ends here, and the run succeeds.
    if (!FCzytnik->CzytajRozmiar(rozmiar))
        return;
    do {
        DekompresujPlik(rozmiar);
        // Skipped entries are decoded too: damage in them is still damage.
        if (rozmiar >= 0 && FZdekodowanoWpisu != rozmiar)
            throw UszkodzonyRozmiarWpisu(FCzytnik->Archiwum().NazwaArchiwum(), FNazwaWpisu, FZdekodowanoWpisu,
                                         rozmiar);
    } while (FCzytnik->CzytajRozmiar(rozmiar));
}

std::optional<std::string> Tpaker::SciezkaDocelowa(const std::string& nazwa) const {
    // A name holding a NUL byte is refused outright.
    if (nazwa.find('\0') != std::string::npos)
        return std::nullopt;
    // Without paths only the last component is kept, so "a/b/c.txt" lands as "c.txt" directly in
    // the destination.
    if (!ZachowajSciezki) {
        const std::string gola = NazwaPliku(nazwa);
        if (gola.empty() || gola == "." || gola == "..")
            return std::nullopt;
        return PolaczSciezke(KatalogDocelowy, gola);
    }
    // Names that begin with a separator and any name containing ':' are refused.
    if (nazwa.front() == '\\' || nazwa.front() == '/' || nazwa.find(':') != std::string::npos)
        return std::nullopt;
    std::string wzgledna;
    size_t poczatek = 0;
    // Both '\\' and '/' separate levels; '.' and empty levels are dropped, and '..' anywhere
    // refuses the whole name. For example "a\\.\\b//c.txt" becomes "a/b/c.txt".
    while (poczatek <= nazwa.size()) {
        size_t koniec = nazwa.find_first_of("\\/", poczatek);
        if (koniec == std::string::npos)
            koniec = nazwa.size();
        const std::string czesc = nazwa.substr(poczatek, koniec - poczatek);
        if (czesc == "..")
            return std::nullopt;
        if (!czesc.empty() && czesc != ".")
            wzgledna += (wzgledna.empty() ? "" : "/") + czesc;
        poczatek = koniec + 1;
    }
    // A name made only of separators and dots has no level left and is refused.
    if (wzgledna.empty())
        return std::nullopt;
    return PolaczSciezke(KatalogDocelowy, wzgledna);
}

void Tpaker::DekompresujPlik(int32_t RozmiarPliku) {
    // Two block buffers per entry, reused for every block.
    std::vector<uint8_t> zakodowany(kRozmiarBuforaBloku), zdekodowany(kRozmiarBuforaBloku);
    Pomin = false;
    FZdekodowanoWpisu = 0;

    TWpisKvr wpis;
    wpis.RozmiarPliku = RozmiarPliku;
    FCzytnik->CzytajNazwe(wpis);
    const std::string nazwa = Cp1250NaUtf8(wpis.Nazwa);
    FNazwaWpisu = nazwa;

    // A refused or skipped entry still has its blocks read below, which leaves the reader at the
    // next entry; for a refused name, BiezacyPlik gets a place inside the destination only for
    // messages and the window.
    const auto cel = SciezkaDocelowa(nazwa);
    if (cel) {
        BiezacyPlik = *cel;
        Pomin = !PasujeDoMasek(BiezacyPlik);
    } else {
        BiezacyPlik = PolaczSciezke(KatalogDocelowy, NazwaPliku(nazwa));
        DodajBlad("Plik : \"" + nazwa + "\" nie został zdekompresowany, bo jego nazwa wskazuje miejsce poza katalogiem docelowym.");
        Pomin = true;
        // Makes WykonajDekompresje return false at the end.
        FOdrzuconoNazwe = true;
    }
    // A negative size is only reported; the entry is still processed, and PetlaWpisow skips the
    // size check for it.
    if (RozmiarPliku < 0)
        DodajBlad("Błędna informacja o rozmiarze pliku przed kompresją : \"" + BiezacyPlik + "\".");
    if (!Pomin && OnPrzedPlikiem)
        OnPrzedPlikiem(*this, BiezacyPlik);

    int64_t zapisane = 0;
    bool anulowano = false;
    {
        std::unique_ptr<TStrumienPliku> StrumienPliku;
        // On every way out: the file closed, a cancelled one deleted, the
        // window's file line reset.
        struct TSprzatanie {
            Tpaker& Paker;
            std::unique_ptr<TStrumienPliku>& Strumien;
            bool& Anulowano;
            ~TSprzatanie() {
                if (Strumien && (Anulowano || (Paker.Okno && Paker.Okno->Anulowano())))
                    Strumien->Usun();
                Strumien.reset();
                if (Paker.Okno)
                    Paker.Okno->KoniecPliku();
            }
        } sprzatanie{*this, StrumienPliku, anulowano};

        std::unique_ptr<TStrumienPliku> miejsce;
        if (!Pomin) {
            // The levels below the destination: BiezacyPlik was joined from it.
            const std::string przedrostek = PolaczSciezke(KatalogDocelowy, "");
            miejsce = std::make_unique<TStrumienPliku>(TKatalogDocelowy(KatalogDocelowy, KatalogDocelowyOtwarty),
                                                       PoziomySciezki(BiezacyPlik.substr(przedrostek.size())),
                                                       BiezacyPlik);
        }
        // Without "+o" an existing file is listed as an error and the entry is skipped, though its
        // blocks are still decoded.
        if (miejsce && miejsce->Istnieje() && !Nadpisuj) {
            DodajBlad("Plik : \"" + BiezacyPlik +
                      "\" nie został zdekompresowany ponieważ istnieje plik o tej nazwie. Użyj \"+o\".");
            Pomin = true;
            miejsce.reset();
        }

        if (Okno)
            Okno->PoczatekPliku(RozmiarPliku, BiezacyPlik, Pomin);
        if (!Pomin) {
            // The file is created only now, after the existence check, so a skipped entry creates
            // nothing on disk.
            miejsce->Utworz();
            StrumienPliku = std::move(miejsce);
        }

        size_t kawalek = kRozmiarKawalka;
        // The same end rule as the archive walk: reading goes on while blocks decode to a full
        // kRozmiarKawalka.
        while (kawalek == kRozmiarKawalka) {
            uint16_t dlugosc = 0;
            kawalek = FCzytnik->CzytajBlok(zakodowany.data(), zdekodowany.data(), dlugosc);
            FZdekodowanoWpisu += static_cast<int64_t>(kawalek);
            // Skipped entries still add to FZdekodowanoWpisu for the size check in PetlaWpisow.
            if (Pomin)
                continue;
            ZapiszDoStrumienia(*StrumienPliku, zdekodowany.data(), kawalek);
            if (Okno) {
                Okno->PoBloku(kawalek, dlugosc);
                if (OnPostep)
                    OnPostep(*this, Okno->PozycjaCalosci(), Okno->MaksimumCalosci());
                Okno->PokazProcent();
            }
            zapisane += static_cast<int64_t>(kawalek);
            // SzacowanyCzas is passed by reference and may be updated by the window.
            if (Okno)
                Okno->Czasy(Zegar() - CzasStartu, SzacowanyCzas);
            // Cancelling is checked only after a written block, so a skipped entry is never
            // cancelled part-way; the flag makes TSprzatanie delete the partial file.
            if (Okno && Okno->Anulowano()) {
                anulowano = true;
                FPrzerwano = true;
                throw EPrzerwanie();
            }
        }
        // Damage is named as such, with the entry it was found in.
        if (!FCzytnik->CzytajZnacznikKonca())
            throw UszkodzonyKoniecWpisu(FCzytnik->Archiwum().NazwaArchiwum(), nazwa);
        // A written size different from the decoded total is treated as a disk write failure and
        // stops the run.
        if (!Pomin && StrumienPliku->Rozmiar() != zapisane) {
            DodajBlad("Błąd zapisu na dysk. Plik: \"" + BiezacyPlik + "\".");
            throw EPrzerwanie();
        }
        if (!Pomin && PrzywracajDaty && ArchiwumZDatami) {
            const int64_t czas = CzasDosNaUnix(wpis.DataDos);
            // A negative conversion result leaves the file's time as it was written.
            if (czas >= 0)
                StrumienPliku->UstawCzas(czas);
        }
        if (!Pomin && OnPoPliku)
            OnPoPliku(*this, BiezacyPlik);
    }
}

bool Tpaker::PasujeDoMasek(const std::string& Sciezka) const {
    // Fields are numbered from 1; a mask that looks like a drive or network path is passed over
    // and never matches.
    const int pola = LiczbaPol(Maski, ';');
    for (int i = 1; i <= pola; ++i) {
        const std::string maska = PoleTekstu(Maski, i, ';');
        if (JestSciezka(maska))
            continue;
        if (PasujeDoMaski(Sciezka, maska))
            return true;
    }
    return false;
}

bool Tpaker::JestSciezka(const std::string& Maska) {
    // For example "C:\\*.*", "\\\\srv\\x" and "//srv/x" count as paths; "*.txt" does not.
    return (Maska.size() >= 3 && Maska[1] == ':' && Maska[2] == '\\') || Maska.rfind("\\\\", 0) == 0 ||
           Maska.rfind("//", 0) == 0;
}

bool Tpaker::PasujeDoMaski(const std::string& Nazwa, const std::string& Maska) {
    return TMaskFile(Maska).Matches(Nazwa);
}

bool Tpaker::ZapytajUzytkownika(const std::string& Tekst) { return ZawszeTak || KomunikatPytanie(Tekst); }

void Tpaker::DodajBlad(const std::string& Tekst) {
    // Numbered by the list's size before the push, so the first entry gets 0; DopelnijTekst brings
    // the number to three characters with '0'.
    ListaBledow.push_back(DopelnijTekst(std::to_string(ListaBledow.size()), 3, 'P', '0') + " - " + Tekst);
}

void Tpaker::PokazBledy() {
    if (ListaBledow.empty())
        return;
    // When "-e" was given the user is asked first; declining returns without clearing the list.
    if (!BledyBezPytania &&
        !KomunikatPytanie("Podczas dekompresji archiwum \"" + NazwaArchiwum + "\" powstały błędy. Pokazać listę?"))
        return;
    OknaPaka().PokazListeBledow(ListaBledow);
    // Cleared after showing, so a later run on this object starts with an empty list.
    ListaBledow.clear();
}

}  // namespace ramvel
