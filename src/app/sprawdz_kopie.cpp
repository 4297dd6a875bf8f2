#include "app/sprawdz_kopie.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <ctime>
#include <memory>

#include "app/dyskietki.h"
#include "app/glowna.h"
#include "app/miejsce_rozpakowania.h"
#include "app/odtworz.h"
#include "app/opis_kopii.h"
#include "app/powod_odtworzenia.h"
#include "app/tresc_kopii.h"
#include "db/blad_firebird.h"
#include "db/kv_restore.h"
#include "files/napedy.h"
#include "files/sciezki.h"
#include "files/teksty.h"
#include "platform/bledy.h"
#include "platform/miejsce_na_dysku.h"
#include "platform/pliki_bez_dowiazan.h"
#include "platform/punkty_kontrolne.h"
#include "platform/srodowisko.h"
#include "platform/teksty_proste.h"
#include "ui/konsola/konsola.h"
#include "ui/postep.h"

namespace ramvel {
namespace {

// The server's words span lines; the verdict is one.
std::string JednaLinia(const std::string& tekst) {
    return Przytnij(WJednejLinii(tekst), kSpacje, TKoncePrzycinania::TylkoKoniec);
}

const char* const kPrzedrostekKatalogu = ".sprawdzenie-";

std::string Sekundy(int64_t milisekundy) {
    return JednoMiejsceDziesietne(static_cast<double>(milisekundy) / 1000.0, "s");
}

std::string Powod(const std::exception& blad) {
    return NieJestPrzerwaniem(blad) ? blad.what() : "przerwano po komunikacie o błędzie";
}

const char* const kNicNieWiadomo = " O poprawności kopii nic nie wiadomo.";

// The user stopped the check (the progress window's interrupt, or Ctrl+C,
// which the client library turns into a shut-down connection): no verdict.
[[noreturn]] void SprawdzeniePrzerwane() {
    throw ESprawdzenieNiedokonczone(std::string("Sprawdzenie kopii przerwano.") + kNicNieWiadomo);
}

// Called inside a handler: a failure that says nothing of the backup leaves
// the check at once. A lost connection is the server's or the network's; a
// question the terminal's input could not answer stops the whole run.
void PrzerwijGdyNieZWinyKopii(const std::exception& blad, const IPostep& okno) {
    if (dynamic_cast<const EBrakOdpowiedzi*>(&blad))
        throw;
    if (okno.Przerwano())
        SprawdzeniePrzerwane();
    const auto* firebird = dynamic_cast<const EBladFirebird*>(&blad);
    if (!firebird)
        return;
    if (firebird->ZawieraKod(isc_att_shutdown))
        SprawdzeniePrzerwane();
    for (const int32_t kod : {isc_network_error, isc_net_connect_err, isc_net_read_err, isc_net_write_err,
                              isc_lost_db_connection})
        if (firebird->ZawieraKod(kod))
            throw ESprawdzenieNiedokonczone(
                std::string("Sprawdzenie kopii nie zostało dokończone: połączenie z serwerem bazy danych zostało "
                            "zerwane.") + kNicNieWiadomo + "^" + JednaLinia(firebird->what()));
}

// The server works on `katalog` by its path: once that path names another
// directory than the one held open, what the server made or found says
// nothing of the backup.
void KatalogRoboczyNiepodmieniony(const std::string& katalog, int otwarty) {
    if (!SciezkaToOtwarty(katalog, otwarty))
        throw ESprawdzenieNiedokonczone("Sprawdzenie kopii nie zostało dokończone: katalog roboczy " + katalog +
                                        " został podmieniony w trakcie sprawdzania." + kNicNieWiadomo);
}

// Restores one backup file of `katalog` (open as `otwarty`) into a scratch
// database beside it, validates it and counts its rows.
TBazaSprawdzona SprawdzBaze(const std::string& katalog, int otwarty, const std::string& kopia,
                            const std::string& rozszerzenie) {
    TBazaSprawdzona wynik;
    wynik.Kopia = kopia;
    const std::string nazwa = ZmienRozszerzenie(kopia, "");
    const std::string plikBazy = PolaczSciezke(katalog, nazwa + rozszerzenie);

    std::unique_ptr<IPostep> okno = UtworzPostep("Sprawdzanie kopii bazy: " + nazwa);
    okno->Pokaz();
    const TZamknijPostep zamknij(*okno);
    IPostep* widoczne = okno.get();

    const auto poczatek = std::chrono::steady_clock::now();
    KatalogRoboczyNiepodmieniony(katalog, otwarty);
    try {
        // A confirmed stop stops waiting for the server at once; its job ends
        // by itself in the scratch directory, as after a signal.
        OdtworzKopieBazy(
            katalog, kopia, nazwa + rozszerzenie,
            [widoczne](TkvRestore&, const std::string& linia) { widoczne->UstawTekst(linia); },
            [widoczne] { return widoczne->Przerwano(); });
    } catch (const std::exception& blad) {
        // No room for the scratch database says nothing of the backup.
        if (const std::string brak = BrakMiejscaSerwera(blad, katalog); !brak.empty())
            throw EBrakMiejsca(brak, katalog);
        PrzerwijGdyNieZWinyKopii(blad, *widoczne);
        KatalogRoboczyNiepodmieniony(katalog, otwarty);
        const std::string znany = PowodNieudanegoOdtworzenia(blad, kopia);
        wynik.Blad = !znany.empty() ? znany : "odtworzenie nie powiodło się: " + Powod(blad);
        return wynik;
    }
    if (widoczne->Przerwano())
        SprawdzeniePrzerwane();
    wynik.MilisekundyOdtwarzania =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - poczatek).count();
    KatalogRoboczyNiepodmieniony(katalog, otwarty);
    {
        // What the server made, as the restore would take it.
        std::string powod;
        const TDeskryptor baza = OtworzPlikSerwera(otwarty, nazwa + rozszerzenie, powod);
        struct stat stan{};
        if (!baza.Otwarty() || fstat(baza.Fd(), &stan) != 0) {
            wynik.Blad = "odtworzona baza nie jest plikiem serwera w katalogu roboczym: " + powod;
            return wynik;
        }
        wynik.Rozmiar = static_cast<int64_t>(stan.st_size);
    }

    widoczne->UstawTekst("Sprawdzanie poprawności bazy " + nazwa);
    try {
        wynik.Walidacja = WalidujBaze(plikBazy);
    } catch (const std::exception& blad) {
        PrzerwijGdyNieZWinyKopii(blad, *widoczne);
        KatalogRoboczyNiepodmieniony(katalog, otwarty);
        wynik.Blad = "serwer zgłosił błąd przy sprawdzaniu bazy: " + Powod(blad);
        return wynik;
    }
    KatalogRoboczyNiepodmieniony(katalog, otwarty);
    if (widoczne->Przerwano())
        SprawdzeniePrzerwane();
    widoczne->UstawTekst("Liczenie wierszy bazy " + nazwa);
    try {
        wynik.Tabele = TabeleBazy(plikBazy);
    } catch (const std::exception& blad) {
        PrzerwijGdyNieZWinyKopii(blad, *widoczne);
        wynik.Blad = "nie można odczytać tabel: " + Powod(blad);
    }
    KatalogRoboczyNiepodmieniony(katalog, otwarty);
    return wynik;
}

}  // namespace

bool TWynikSprawdzenia::Poprawna() const {
    if (!Blad.empty() || Bazy.empty())
        return false;
    for (const auto& baza : Bazy)
        if (!baza.Poprawna())
            return false;
    return true;
}

namespace {

// A scratch directory of a check that ended without removing it (the process
// was killed): no check holds its lock, and nothing was written in it for a
// while, so that one just made and not yet locked is never taken.
const time_t kWiekPorzuconego = 15 * 60;

void UsunPorzuconeKatalogi(int program) {
    for (const auto& nazwa : NazwyWKataloguOtwartym(program)) {
        if (nazwa.rfind(kPrzedrostekKatalogu, 0) != 0)
            continue;
        const TDeskryptor katalog = OtworzPoziom(program, nazwa, false);
        struct stat s{};
        if (katalog.Otwarty() && fstat(katalog.Fd(), &s) == 0 && time(nullptr) - s.st_mtime > kWiekPorzuconego &&
            flock(katalog.Fd(), LOCK_EX | LOCK_NB) == 0) {
            UsunZawartoscOtwartego(katalog.Fd());
            unlinkat(program, nazwa.c_str(), AT_REMOVEDIR);
        }
    }
}

}  // namespace

TKatalogSprawdzenia::TKatalogSprawdzenia() : FProgram(OtworzKatalog(KatalogProgramu())) {
    if (!FProgram.Otwarty())
        throw EBlad("Nie można otworzyć katalogu programu " + KatalogProgramu() + ": " + OpisOstatniegoBledu());
    UsunPorzuconeKatalogi(FProgram.Fd());
    std::string wzor = PolaczSciezke(KatalogProgramu(), std::string(kPrzedrostekKatalogu) + "XXXXXX");
    if (!mkdtemp(wzor.data()))
        throw EBlad("Nie można utworzyć katalogu roboczego sprawdzenia w " + KatalogProgramu() + ": " +
                    OpisOstatniegoBledu());
    FSciezka = wzor;
    // Opened through the program directory and ours alone, or not used at
    // all; held and locked while the check runs, so that no other check takes
    // the directory for one left behind.
    FKatalog = OtworzKatalogWlasny(FProgram.Fd(), NazwaPliku(FSciezka));
    if (!FKatalog.Otwarty())
        throw EBlad("Katalog roboczy sprawdzenia " + FSciezka + " został podmieniony: " + OpisOstatniegoBledu());
    if (flock(FKatalog.Fd(), LOCK_EX | LOCK_NB) != 0) {
        const std::string opis = OpisOstatniegoBledu();
        unlinkat(FProgram.Fd(), NazwaPliku(FSciezka).c_str(), AT_REMOVEDIR);
        throw EBlad("Nie można zablokować katalogu roboczego sprawdzenia " + FSciezka + ": " + opis);
    }
    UdostepnijSerwerowi(FKatalog.Fd());
}

TKatalogSprawdzenia::~TKatalogSprawdzenia() {
    if (!FKatalog.Otwarty())
        return;
    UsunZawartoscOtwartego(FKatalog.Fd());
    // The name goes only while it still is this directory.
    struct stat nasz{}, nazwany{};
    const std::string nazwa = NazwaPliku(FSciezka);
    if (fstat(FKatalog.Fd(), &nasz) == 0 && StanNazwy(FProgram.Fd(), nazwa, nazwany) == 0 &&
        nasz.st_dev == nazwany.st_dev && nasz.st_ino == nazwany.st_ino)
        unlinkat(FProgram.Fd(), nazwa.c_str(), AT_REMOVEDIR);
}

TWynikSprawdzenia SprawdzKopie(TGlowna& glowna, TRekKat& kopia, IPostep& postepZip) {
    TWynikSprawdzenia wynik;
    wynik.Firma = kopia.PodKatalog;
    wynik.Archiwum = PlikArchiwumKopii(kopia, KatalogNadrzedny(kopia.NazwaPliku));

    TKatalogSprawdzenia roboczy;
    const std::string rozpakowanie = PolaczSciezke(roboczy.Sciezka(), "Baza");
    const TDeskryptor baza = KatalogRoboczyDlaSerwera(roboczy.Deskryptor(), "Baza", rozpakowanie);
    if (!baza.Otwarty())
        throw EPrzerwanie();
    PunktKontrolny("sprawdzenie:katalog-otwarty");

    std::string katalogArchiwum = KatalogNadrzedny(kopia.NazwaPliku);
    if (LiteraDyskietki(kopia.NazwaPliku) == 'A') {
        katalogArchiwum = PolaczSciezke(roboczy.Sciezka(), "Dyskietki");
        const TDeskryptor dyskietki = KatalogRoboczyDlaSerwera(roboczy.Deskryptor(), "Dyskietki", katalogArchiwum);
        if (!dyskietki.Otwarty())
            throw EPrzerwanie();
        TRekKat sprawdzana;
        if (!WczytajDyskietki(kopia, sprawdzana, TKatalogDocelowy(katalogArchiwum, dyskietki.Fd()))) {
            wynik.Blad = "Nie wczytano wszystkich dyskietek kopii.";
            return wynik;
        }
    }
    // The restore's own unpacking, into the scratch directory.
    TOdtwarzanie odtwarzanie(glowna, kopia, postepZip);
    if (!odtwarzanie.RozpakujKopie(PolaczSciezke(katalogArchiwum, kopia.PodKatalog),
                                   TKatalogDocelowy(rozpakowanie, baza.Fd()), kopia.ArchiveExt)) {
        // Stopped by the user (or the program told to end): no verdict on
        // the backup, in either format.
        if (odtwarzanie.RozpakowaniePrzerwane())
            SprawdzeniePrzerwane();
        wynik.Blad = "Archiwum kopii nie daje się rozpakować: jest uszkodzone lub niepełne.";
        return wynik;
    }
    PunktKontrolny("sprawdzenie:rozpakowano");
    const std::vector<std::string> kopieBaz = KopieBaz(baza.Fd());
    if (kopieBaz.empty()) {
        wynik.Blad = "W archiwum nie ma kopii żadnej bazy danych.";
        return wynik;
    }
    // The restore refuses such an archive before it restores anything.
    const std::vector<std::string> para =
        KopieJednejBazy(NazwyWKataloguOtwartym(baza.Fd()), glowna.FRozszerzenieBazy,
                        [&glowna](const std::string& nazwa) { return glowna.NazwaPlikuBazy(nazwa); });
    if (!para.empty()) {
        wynik.Blad = OpisKopiiJednejBazy(para);
        return wynik;
    }
    bool saDaneFirmy = false;
    for (const auto& plik : kopieBaz) {
        saDaneFirmy = saDaneFirmy || TekstyRowne(plik.substr(0, plik.find('.')), kopia.PodKatalog);
        TBazaSprawdzona sprawdzona = SprawdzBaze(rozpakowanie, baza.Fd(), plik, glowna.FRozszerzenieBazy);
        // System data the restore would refuse to put in place.
        if (TekstyRowne(plik, "systemkv.gbk") && sprawdzona.Blad.empty()) {
            std::vector<std::string> nazwy;
            for (const auto& tabela : sprawdzona.Tabele)
                nazwy.push_back(tabela.Nazwa);
            const std::vector<std::string> brak = BrakujaceTabeleSystemowe(nazwy);
            if (!brak.empty())
                sprawdzona.Blad = "to nie jest kopia bazy systemowej (" + OpisBrakujacychTabel(brak) +
                                  "), odtworzenie nie zastąpi nią danych systemowych";
        }
        wynik.Bazy.push_back(std::move(sprawdzona));
    }
    if (!saDaneFirmy)
        wynik.Blad = "W archiwum nie ma kopii bazy firmy " + kopia.PodKatalog + ".";
    return wynik;
}

namespace {

std::string WerdyktWieluLinii(const TWynikSprawdzenia& wynik) {
    if (wynik.Poprawna())
        return kKopiaPoprawna;
    if (!wynik.Blad.empty())
        return "Kopia jest niepoprawna. " + wynik.Blad;
    for (const auto& baza : wynik.Bazy) {
        if (!baza.Blad.empty())
            return "Kopia jest niepoprawna. " + baza.Kopia + ": " + baza.Blad;
        if (!baza.Walidacja.empty())
            return "Kopia jest niepoprawna. " + baza.Kopia + ": serwer znalazł błędy w bazie: " + baza.Walidacja.front();
    }
    return "Kopia jest niepoprawna.";
}

}  // namespace

std::string WerdyktSprawdzenia(const TWynikSprawdzenia& wynik) { return JednaLinia(WerdyktWieluLinii(wynik)); }

std::string RaportSprawdzenia(const TWynikSprawdzenia& wynik) {
    std::string r = "Firma:       " + wynik.Firma + "\n";
    if (!wynik.DataKopii.empty())
        r += "Data kopii:  " + wynik.DataKopii + "\n";
    r += "Archiwum:    " + wynik.Archiwum + "\n";
    for (const auto& baza : wynik.Bazy) {
        r += "\nKopia bazy " + baza.Kopia + "\n";
        if (baza.Rozmiar >= 0) {
            int64_t wiersze = 0;
            for (const auto& tabela : baza.Tabele)
                wiersze += tabela.Wiersze;
            r += "  Rozmiar bazy:        " + OpisRozmiaru(baza.Rozmiar) + "\n";
            r += "  Czas odtworzenia:    " + Sekundy(baza.MilisekundyOdtwarzania) + "\n";
            r += "  Tabele:              " + std::to_string(baza.Tabele.size()) + ", wierszy razem " +
                 std::to_string(wiersze) + "\n";
            for (const auto& tabela : baza.Tabele)
                r += "    " + DopelnijTekst(tabela.Nazwa, 32, 'L', ' ') + " " + std::to_string(tabela.Wiersze) + "\n";
        }
        if (!baza.Blad.empty())
            r += "  Błąd: " + baza.Blad + "\n";
        else if (baza.Walidacja.empty())
            r += "  Sprawdzenie serwera: bez błędów\n";
        else {
            r += "  Sprawdzenie serwera: znaleziono błędy\n";
            for (const auto& linia : baza.Walidacja)
                r += "    " + linia + "\n";
        }
    }
    r += "\n" + WerdyktSprawdzenia(wynik) + "\n";
    return r;
}

}  // namespace ramvel
