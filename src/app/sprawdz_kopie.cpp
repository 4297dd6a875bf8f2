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
#include "app/odtworz.h"
#include "app/opis_kopii.h"
#include "app/tresc_kopii.h"
#include "db/kv_restore.h"
#include "files/napedy.h"
#include "files/sciezki.h"
#include "files/teksty.h"
#include "platform/bledy.h"
#include "platform/srodowisko.h"
#include "platform/teksty_proste.h"
#include "ui/postep.h"

namespace ramvel {
namespace {

const char* const kPrzedrostekKatalogu = ".sprawdzenie-";

// One decimal place with the decimal comma Polish writes.
std::string JednoMiejsceDziesietne(double wartosc, const char* jednostka) {
    char bufor[48];
    std::snprintf(bufor, sizeof bufor, "%.1f %s", wartosc, jednostka);
    std::string tekst = bufor;
    const size_t kropka = tekst.find('.');
    if (kropka != std::string::npos)
        tekst[kropka] = ',';
    return tekst;
}

std::string Rozmiar(int64_t bajty) {
    if (bajty >= 1024 * 1024)
        return JednoMiejsceDziesietne(static_cast<double>(bajty) / (1024.0 * 1024.0), "MB");
    return JednoMiejsceDziesietne(static_cast<double>(bajty) / 1024.0, "kB");
}

std::string Sekundy(int64_t milisekundy) {
    return JednoMiejsceDziesietne(static_cast<double>(milisekundy) / 1000.0, "s");
}

std::string Powod(const std::exception& blad) {
    return NieJestPrzerwaniem(blad) ? blad.what() : "przerwano po komunikacie o błędzie";
}

// Restores one backup file of `katalog` into a scratch database beside it,
// validates it and counts its rows.
TBazaSprawdzona SprawdzBaze(const std::string& katalog, const std::string& kopia, const std::string& rozszerzenie) {
    TBazaSprawdzona wynik;
    wynik.Kopia = kopia;
    const std::string nazwa = ZmienRozszerzenie(kopia, "");
    const std::string plikBazy = PolaczSciezke(katalog, nazwa + rozszerzenie);

    std::unique_ptr<IPostep> okno = UtworzPostep("Sprawdzanie kopii bazy: " + nazwa);
    okno->Pokaz();
    struct TZamknijOkno {
        IPostep& Okno;
        ~TZamknijOkno() { Okno.Zamknij(); }
    } zamknij{*okno};
    IPostep* widoczne = okno.get();

    const auto poczatek = std::chrono::steady_clock::now();
    try {
        OdtworzKopieBazy(katalog, kopia, nazwa + rozszerzenie, [widoczne](TkvRestore&, const std::string& linia) { widoczne->UstawTekst(linia); });
    } catch (const std::exception& blad) {
        wynik.Blad = "odtworzenie nie powiodło się: " + Powod(blad);
        return wynik;
    }
    wynik.MilisekundyOdtwarzania =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - poczatek).count();
    wynik.Rozmiar = RozmiarPliku(plikBazy);

    widoczne->UstawTekst("Sprawdzanie poprawności bazy " + nazwa);
    try {
        wynik.Walidacja = WalidujBaze(plikBazy);
    } catch (const std::exception& blad) {
        wynik.Blad = "serwer zgłosił błąd przy sprawdzaniu bazy: " + Powod(blad);
        return wynik;
    }
    widoczne->UstawTekst("Liczenie wierszy bazy " + nazwa);
    try {
        wynik.Tabele = TabeleBazy(plikBazy);
    } catch (const std::exception& blad) {
        wynik.Blad = "nie można odczytać tabel: " + Powod(blad);
    }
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

void UsunPorzuconeKatalogi(const std::string& katalogProgramu) {
    for (const auto& nazwa : NazwyWKatalogu(katalogProgramu)) {
        if (nazwa.rfind(kPrzedrostekKatalogu, 0) != 0)
            continue;
        const std::string sciezka = PolaczSciezke(katalogProgramu, nazwa);
        const int opis = open(sciezka.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (opis < 0)
            continue;
        struct stat s{};
        if (fstat(opis, &s) == 0 && time(nullptr) - s.st_mtime > kWiekPorzuconego &&
            flock(opis, LOCK_EX | LOCK_NB) == 0) {
            UsunZawartoscKatalogu(sciezka);
            rmdir(sciezka.c_str());
        }
        close(opis);
    }
}

}  // namespace

TKatalogSprawdzenia::TKatalogSprawdzenia() {
    UsunPorzuconeKatalogi(KatalogProgramu());
    std::string wzor = PolaczSciezke(KatalogProgramu(), std::string(kPrzedrostekKatalogu) + "XXXXXX");
    if (!mkdtemp(wzor.data()))
        throw EBlad("Nie można utworzyć katalogu roboczego sprawdzenia w " + KatalogProgramu() + ": " +
                    OpisOstatniegoBledu());
    FSciezka = wzor;
    // Held while the check runs, so that no other check takes the directory
    // for one left behind.
    FBlokada = open(FSciezka.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (FBlokada >= 0)
        flock(FBlokada, LOCK_EX | LOCK_NB);
    UdostepnijSerwerowi(FSciezka);
}

TKatalogSprawdzenia::~TKatalogSprawdzenia() {
    UsunZawartoscKatalogu(FSciezka);
    rmdir(FSciezka.c_str());
    if (FBlokada >= 0)
        close(FBlokada);
}

TWynikSprawdzenia SprawdzKopie(TGlowna& glowna, TRekKat& kopia, IPostep& postepZip) {
    TWynikSprawdzenia wynik;
    wynik.Firma = kopia.PodKatalog;
    wynik.Archiwum = PolaczSciezke(KatalogNadrzedny(kopia.NazwaPliku), kopia.PodKatalog + "." + kopia.ArchiveExt);

    TKatalogSprawdzenia roboczy;
    const std::string rozpakowanie = PolaczSciezke(roboczy.Sciezka(), "Baza");
    UtworzKatalog(rozpakowanie);
    UdostepnijSerwerowi(rozpakowanie);

    std::string katalogArchiwum = KatalogNadrzedny(kopia.NazwaPliku);
    if (LiteraDyskietki(kopia.NazwaPliku) == 'A') {
        katalogArchiwum = PolaczSciezke(roboczy.Sciezka(), "Dyskietki");
        UtworzKatalog(katalogArchiwum);
        TRekKat sprawdzana;
        if (!WczytajDyskietki(kopia, sprawdzana, katalogArchiwum)) {
            wynik.Blad = "Nie wczytano wszystkich dyskietek kopii.";
            return wynik;
        }
    }
    // The restore's own unpacking, into the scratch directory.
    TOdtwarzanie odtwarzanie(glowna, kopia, postepZip);
    if (!odtwarzanie.RozpakujKopie(PolaczSciezke(katalogArchiwum, kopia.PodKatalog), rozpakowanie, kopia.ArchiveExt)) {
        wynik.Blad = "Archiwum kopii nie daje się rozpakować: jest uszkodzone lub niepełne.";
        return wynik;
    }
    const std::vector<std::string> kopieBaz = KopieBaz(rozpakowanie);
    if (kopieBaz.empty()) {
        wynik.Blad = "W archiwum nie ma kopii żadnej bazy danych.";
        return wynik;
    }
    // The restore refuses such an archive before it restores anything.
    const std::vector<std::string> para =
        KopieJednejBazy(NazwyWKatalogu(rozpakowanie), glowna.FRozszerzenieBazy,
                        [&glowna](const std::string& nazwa) { return glowna.NazwaPlikuBazy(nazwa); });
    if (!para.empty()) {
        wynik.Blad = OpisKopiiJednejBazy(para);
        return wynik;
    }
    bool saDaneFirmy = false;
    for (const auto& plik : kopieBaz) {
        saDaneFirmy = saDaneFirmy || TekstyRowne(plik.substr(0, plik.find('.')), kopia.PodKatalog);
        TBazaSprawdzona baza = SprawdzBaze(rozpakowanie, plik, glowna.FRozszerzenieBazy);
        // System data the restore would refuse to put in place.
        if (TekstyRowne(plik, "systemkv.gbk") && baza.Blad.empty()) {
            std::vector<std::string> nazwy;
            for (const auto& tabela : baza.Tabele)
                nazwy.push_back(tabela.Nazwa);
            const std::vector<std::string> brak = BrakujaceTabeleSystemowe(nazwy);
            if (!brak.empty())
                baza.Blad = "to nie jest kopia bazy systemowej (" + OpisBrakujacychTabel(brak) +
                            "), odtworzenie nie zastąpi nią danych systemowych";
        }
        wynik.Bazy.push_back(std::move(baza));
    }
    if (!saDaneFirmy)
        wynik.Blad = "W archiwum nie ma kopii bazy firmy " + kopia.PodKatalog + ".";
    return wynik;
}

namespace {

// The server's words span lines; the verdict is one.
std::string JednaLinia(const std::string& tekst) {
    return Przytnij(WJednejLinii(tekst), kSpacje, TKoncePrzycinania::TylkoKoniec);
}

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
            r += "  Rozmiar bazy:        " + Rozmiar(baza.Rozmiar) + "\n";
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
