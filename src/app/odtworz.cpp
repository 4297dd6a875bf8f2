#include "app/odtworz.h"

#include <dirent.h>
#include <fcntl.h>
#include <grp.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <optional>
#include <vector>

#include "app/blokada_odtwarzania.h"
#include "app/dyskietki.h"
#include "app/dziennik.h"
#include "app/glowna.h"
#include "app/klucz_firmy.h"
#include "app/opis_kopii.h"
#include "app/postep_zip.h"
#include "app/prawa_odtwarzania.h"
#include "app/przebieg_odtwarzania.h"
#include "app/punkt_kontrolny.h"
#include "app/rejestracja.h"
#include "app/tresc_kopii.h"
#include "app/zadania_serwera.h"
#include "app/zachowane_bazy.h"
#include "archive/paker.h"
#include "archive/zdarzenia_zip_okien.h"
#include "archive/zip/opis_bledu_zip.h"
#include "archive/zip/unzip_int.h"
#include "db/kv_restore.h"
#include "db/serwis.h"
#include "files/kopiuj_plik.h"
#include "files/kursor_czekania.h"
#include "files/napedy.h"
#include "files/nazwy_windows.h"
#include "files/sciezki.h"
#include "files/teksty.h"
#include "platform/bledy.h"
#include "platform/pliki_bez_dowiazan.h"
#include "platform/srodowisko.h"
#include "platform/zakonczenie.h"
#include "ui/komunikaty.h"
#include "ui/postep.h"
#include "ui/pytanie.h"

namespace ramvel {
namespace {

const char* const kKopiaSystemowa = "systemkv.gbk";
const char* const kBazaSystemowa = "systemkv";

}  // namespace

std::vector<std::string> KopieBaz(const std::string& katalog) {
    std::vector<std::string> nazwy;
    for (const auto& nazwa : NazwyWKatalogu(katalog)) {
        const size_t kropka = nazwa.rfind('.');
        if (kropka != std::string::npos && TekstyRowne(nazwa.substr(kropka), ".GBK") &&
            PlikIstnieje(PolaczSciezke(katalog, nazwa)))
            nazwy.push_back(nazwa);
    }
    return nazwy;
}

namespace {

// A new database file in the destination takes the directory's group and
// rights for the owner and the group, so that the server can open it.
// On the file opened without following a link: the directory may be
// writable for others.
void UstawPrawaNowejBazy(const std::string& plik, const std::string& katalog) {
    const TDeskryptor baza(open(plik.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    struct stat k{};
    if (!baza.Otwarty())
        return;
    if (stat(katalog.c_str(), &k) == 0)
        [[maybe_unused]] const int ignorowany = fchown(baza.Fd(), static_cast<uid_t>(-1), k.st_gid);
    fchmod(baza.Fd(), 0660);
}

}  // namespace

std::string KatalogRoboczy() { return PolaczSciezke(KatalogProgramu(), "Temp"); }

std::string KatalogRozpakowania() { return PolaczSciezke(KatalogRoboczy(), "Baza"); }

void UdostepnijSerwerowi(const std::string& katalog) {
    // The directory itself, never where a link in its place leads.
    const TDeskryptor otwarty(open(katalog.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    if (!otwarty.Otwarty())
        return;
    const group* grupa = getgrnam("firebird");
    if (grupa && fchown(otwarty.Fd(), static_cast<uid_t>(-1), grupa->gr_gid) == 0 && fchmod(otwarty.Fd(), 02770) == 0)
        return;
    fchmod(otwarty.Fd(), 0777);
}

TOdtwarzanie::TOdtwarzanie(TGlowna& glowna, TRekKat& wybrana, IPostep& postepZip)
    : FGlowna(glowna), FWybrana(wybrana), FPostepZip(postepZip) {}

TOdtwarzanie::~TOdtwarzanie() = default;

std::string TOdtwarzanie::KatalogDocelowy() const {
    return FGlowna.Forma().RozpakDoFirmy ? FGlowna.FKatalogBazy : SciezkaBezwzgledna(FGlowna.Forma().PathRozpakuj);
}

bool TOdtwarzanie::Odtworz() {
    // Held until after the verdict; a refusal has been told and changed nothing.
    const std::unique_ptr<TBlokadaOdtwarzania> blokada = ZajmijOdtwarzanie();
    if (!blokada)
        return false;
    // What a killed run left is told before anything of this one.
    ZglosPrzerwaneOdtwarzanie(true);
    FGlowna.ZablokujPrzyciski(true);
    TRekKat sprawdzana;
    FUdane = false;
    // The closing steps run on every way out. The record comes before the
    // verdict, with the time the work ended, so that it never waits for the
    // user; then the working files go, so that a restored database does not
    // stay on disk twice.
    struct TZamkniecie {
        TOdtwarzanie& O;
        std::unique_ptr<TKursorCzekania> Kursor;
        ~TZamkniecie() {
            // A registration not committed by now goes before the verdict says
            // what changed.
            O.FRejestracja.reset();
            Kursor.reset();
            O.FGlowna.ZablokujPrzyciski(false);
            const std::string wynik = O.ZapiszWDzienniku();
            if (O.FPrzebieg)
                O.FPrzebieg->Koniec(wynik);
            PunktKontrolny("po-dzienniku");
            if (O.FUdane)
                KomunikatInfo("Odtworzenie z kopii wykonano poprawnie." + O.OpisZachowanych());
            else
                KomunikatBlad("Odtworzenie z kopii nie powiodło się.");
            PunktKontrolny("po-werdykcie");
            UsunZawartoscKatalogu(KatalogRozpakowania());
            O.FPrzebieg.reset();
        }
    } zamkniecie{*this, nullptr};

    // The key names the files of everything below: checked before anything changes.
    const std::string odmowa = PowodOdrzuceniaKlucza(FWybrana.PodKatalog, FGlowna.NazwaPlikuBazy(FWybrana.PodKatalog),
                                                     FGlowna.NazwaPlikuBazy(kBazaSystemowa));
    if (!odmowa.empty()) {
        KomunikatBlad(odmowa);
        throw EPrzerwanie();
    }

    const std::string rozpakowanie = KatalogRozpakowania();
    if (!PrawaZapisuOdtwarzania(KatalogRoboczy(), rozpakowanie, KatalogDocelowy()))
        return false;
    // The server may still restore into Temp/Baza for a run that was killed.
    if (!CzekajNaZadaniaSerwera(rozpakowanie, kCzasCzekaniaNaSerwer))
        return false;
    TStanOdtwarzania stan;
    stan.Firma = FWybrana.PodKatalog;
    stan.Opis = FWybrana.NazwaSkr;
    stan.DataKopii = FGlowna.Forma().DataCzas;
    stan.Zrodlo = KatalogNadrzedny(FWybrana.NazwaPliku);
    stan.Archiwum = PolaczSciezke(stan.Zrodlo, FWybrana.PodKatalog + "." + FWybrana.ArchiveExt);
    stan.Cel = KatalogDocelowy();
    FPrzebieg = std::make_unique<TPrzebiegOdtwarzania>(stan);
    PunktKontrolny("start");
    UtworzKatalog(rozpakowanie);
    UsunZawartoscKatalogu(rozpakowanie);
    UdostepnijSerwerowi(KatalogRoboczy());
    UdostepnijSerwerowi(rozpakowanie);

    std::string katalogArchiwum;
    if (LiteraDyskietki(FWybrana.NazwaPliku) == 'A') {
        // Giving up is not told here: the restore goes on with the volumes
        // copied so far, and their unpacking fails with its own message.
        WczytajDyskietki(FWybrana, sprawdzana, KatalogRoboczy());
        katalogArchiwum = KatalogRoboczy();
        // Emptying Temp took Temp/Baza with it.
        if (!KatalogiRoboczeBezpieczne())
            return false;
        UtworzKatalog(rozpakowanie);
        UdostepnijSerwerowi(KatalogRoboczy());
        UdostepnijSerwerowi(rozpakowanie);
    } else {
        katalogArchiwum = KatalogNadrzedny(FWybrana.NazwaPliku);
    }
    const std::string archiwum = PolaczSciezke(katalogArchiwum, FWybrana.PodKatalog);

    zamkniecie.Kursor = std::make_unique<TKursorCzekania>(false, 0);
    if (!RozpakujKopie(archiwum, rozpakowanie, FWybrana.ArchiveExt))
        return false;
    PunktKontrolny("po-rozpakowaniu");
    SprawdzKopieJednejBazy(rozpakowanie);
    ZapytajODaneSystemowe(rozpakowanie);
    if (FGlowna.Forma().RozpakDoFirmy)
        OstrzezenieONadpisaniu();
    FPrzebieg->Etap(kEtapOdtwarzanie);
    OdtworzBazy(rozpakowanie);
    FPrzebieg->Etap(kEtapPrzedZastapieniem);
    PunktKontrolny("po-odtworzeniu");
    SprawdzBazeFirmy(rozpakowanie);
    if (FWybrana.DaneSystemowe)
        SprawdzDaneSystemowe(rozpakowanie);
    // Nobody sees the company registered until its database is in place:
    // the transaction is committed after the copy, and taken back by the
    // server if this process dies before.
    if (FGlowna.Forma().RozpakDoFirmy && !FWybrana.DaneSystemowe) {
        FRejestracja = std::make_unique<TRejestracjaFirmy>(FWybrana.PodKatalog, FWybrana.NazwaSkr);
        FPrzebieg->UstawRejestracje();
        FPrzebieg->Etap(kEtapPrzedZastapieniem);
        PunktKontrolny("po-rejestracji");
    }
    // Told to end (SIGTERM) after the server's work: the destination stays
    // as it was, as after any failure here.
    if (ZakonczenieZadane())
        throw EBlad(kUslugaPrzerwanaSygnalem);
    KopiujBazy(rozpakowanie);
    return FUdane;
}

bool TOdtwarzanie::RozpakujKopie(const std::string& archiwum, const std::string& katalog, const std::string& rodzaj) {
    if (TekstyRowne(rodzaj, "KVP"))
        return RozpakujKvp(archiwum, katalog);
    if (TekstyRowne(rodzaj, "ZIP"))
        return RozpakujZip(archiwum, katalog);
    KomunikatBlad("Nieznany format archiwum. Nie można rozpakować");
    return false;
}

bool TOdtwarzanie::RozpakujKvp(const std::string& archiwum, const std::string& katalog) {
    Tpaker paker;
    FPokazanoOkno = true;
    // The key may hold a dot of its own, so the extension is named here rather
    // than left to the engine; the file system may keep any letter case.
    const std::string plik = archiwum + ".KVP";
    return paker.Dekompresuj("+o+y+w-p", ZnajdzPlikBezWielkosciLiter(plik).value_or(plik), katalog, "");
}

bool TOdtwarzanie::RozpakujZip(const std::string& archiwum, const std::string& katalog) {
    TUnzipInt unzip;
    TPostepZip postep(FPostepZip);
    TZdarzeniaZipOkien zdarzenia;
    unzip.UstawZdarzenia(&zdarzenia);
    unzip.UstawRaport([&postep](int32_t wartosc, TRaportZip& raport) { postep(wartosc, raport); });
    // The archive lies under its company key, whatever case the file system keeps.
    const std::string plik = archiwum + ".zip";
    unzip.UstawArchiwum(ZnajdzPlikBezWielkosciLiter(plik).value_or(plik));
    unzip.UstawKatalogDocelowy(katalog);
    const int32_t wynik = unzip.Rozpakuj();
    FPokazanoOkno = FPokazanoOkno || postep.Pokazano();
    // A fatal error ends the extraction without its end report.
    if (postep.Pokazano())
        FPostepZip.Zamknij();
    // An entry that failed leaves the result positive when the others were
    // extracted, but the backup is incomplete all the same: restoring on would
    // register a company whose database never arrives.
    const int32_t blad = wynik < 0 ? wynik : postep.BladPozycji();
    if (blad == 0)
        return true;
    KomunikatBlad("Wypakowanie plików zakończone niepowodzeniem.^" + OpisBleduZip(blad));
    return false;
}

void TOdtwarzanie::ZapytajODaneSystemowe(const std::string& katalog) {
    const bool saDane = ZnajdzPlikBezWielkosciLiter(PolaczSciezke(katalog, FGlowna.NazwaPlikuBazy(kBazaSystemowa))) ||
                        ZnajdzPlikBezWielkosciLiter(PolaczSciezke(katalog, kKopiaSystemowa));
    if (!saDane)
        return;
    if (FGlowna.Forma().RozpakDoFirmy)
        FWybrana.DaneSystemowe = ZadajPytanie(
            "Odtwarzanie danych systemowych",
            "Znaleziono dane systemowe.^Odtworzenie danych systemowych spwoduje, że wszystkie aktualne wspólne dane, "
            "takie jak spis firm, użytkowników, itp. zostaną zastąpione danymi sprzed wykonania kopii.^Czy na pewno "
            "odtworzyć dane systemowe?");
    else
        FWybrana.DaneSystemowe =
            KomunikatPytanieNie("Znaleziono dane systemowe.\r\nCzy odtworzyć również dane systemowe?");
}

void TOdtwarzanie::OstrzezenieONadpisaniu() {
    const auto plik = ZnajdzWpis(FGlowna.FKatalogBazy, FGlowna.NazwaPlikuBazy(FWybrana.PodKatalog));
    if (!plik)
        return;
    const std::string& k = FWybrana.PodKatalog;
    // The file that will be replaced is named whenever the key alone does not
    // name it: another letter case, or a dotted key cut at its dot.
    const std::string baza = *plik == k + FGlowna.FRozszerzenieBazy ? k : *plik;
    if (!KomunikatPytanieNie("Odtworzenie bazy " + k + " z kopii spowoduje zastąpienie aktualnych danych \r\nw bazie " +
                             baza + " danymi z kopii.\r\nZalecane jest aby wykonać kopię danych odtwarzanej firmy.\r\n"
                             "Czy została wykonana kopia bazy " + baza + "?"))
        throw EPrzerwanie();
}

void TOdtwarzanie::OdtworzBazy(const std::string& katalog) {
    for (const auto& plik : KopieBaz(katalog)) {
        if (TekstyRowne(plik, kKopiaSystemowa) && !FWybrana.DaneSystemowe)
            continue;
        try {
            OdtworzBaze(katalog, plik);
        } catch (const std::exception& blad) {
            KomunikatBlad(std::string("Podczas wywołania dearchiwizacji wystąpił błąd o treści: ") +
                          (NieJestPrzerwaniem(blad) ? blad.what() : ""));
            throw EPrzerwanie();
        }
    }
}

std::string TOdtwarzanie::PlikOdtworzonejBazy(const std::string& katalog, const std::string& plikKopii) const {
    std::string plik = FGlowna.NazwaPlikuBazy(ZmienRozszerzenie(plikKopii, ""));
    // The company's and the system's database take the spelling the copy
    // builds (Stolarnia.gbk of STOLARNIA gives STOLARNIA.fdb), then, like any
    // other, the name of a file already there in another case.
    for (const std::string& wlasna :
         {FGlowna.NazwaPlikuBazy(FWybrana.PodKatalog), FGlowna.NazwaPlikuBazy(kBazaSystemowa)})
        if (TekstyRowne(plik, wlasna))
            plik = wlasna;
    return NazwaWKatalogu(katalog, plik);
}

void TOdtwarzanie::OdtworzBaze(const std::string& katalog, const std::string& plikKopii) {
    const std::string nazwa = ZmienRozszerzenie(plikKopii, "");
    const std::string tekst = TekstyRowne(plikKopii, kKopiaSystemowa) ? "Dearchiwizacja bazy systemowej"
                                                                      : "Dearchiwizacja bazy firmy: " + nazwa;
    std::unique_ptr<IPostep> okno = UtworzPostep(tekst);
    okno->Pokaz();
    FPokazanoOkno = true;
    // The window goes with `okno` on every way out.
    struct TZamknijOkno {
        IPostep& Okno;
        ~TZamknijOkno() { Okno.Zamknij(); }
    } zamknij{*okno};
    IPostep* widoczne = okno.get();
    bool wTrakcie = false;
    OdtworzKopieBazy(katalog, plikKopii, PlikOdtworzonejBazy(katalog, plikKopii),
                     [widoczne, &wTrakcie](TkvRestore&, const std::string& linia) {
                         widoczne->UstawTekst(linia);
                         // The database exists and the server writes its rows.
                         if (!wTrakcie && linia.find("restoring data for") != std::string::npos) {
                             wTrakcie = true;
                             PunktKontrolny("w-trakcie-odtwarzania");
                         }
                     });
}

void TOdtwarzanie::SprawdzBazeFirmy(const std::string& katalog) const {
    const std::string plik = FGlowna.NazwaPlikuBazy(FWybrana.PodKatalog);
    if (ZnajdzWpis(katalog, plik))
        return;
    // Told before the registration, rather than as a failed copy that asks
    // whether Morvanta is running.
    KomunikatBlad("Kopia nie zawiera bazy danych firmy " + FWybrana.PodKatalog + " (brak pliku " + plik + ").");
    throw EPrzerwanie();
}

void TOdtwarzanie::KopiujBaze(const std::string& katalog, const std::string& plik) {
    // Both names as the files are named: a ready FIRMA.FDB of the backup, an
    // existing Firma.fdb of the destination, which is replaced under its own name.
    const std::string cel = SciezkaWKatalogu(KatalogDocelowy(), plik);
    const bool nowy = !PlikIstnieje(cel);
    const bool systemowa = TekstyRowne(plik, FGlowna.NazwaPlikuBazy(kBazaSystemowa));
    if (FPrzebieg)
        FPrzebieg->PrzedZastapieniem(cel);
    if (!systemowa)
        PunktKontrolny("przed-zastapieniem");
    TZachowanieBazy zachowanie(cel, IleZachowanychWersji(FGlowna));
    if (FPrzebieg)
        FPrzebieg->Zachowano(cel, zachowanie.Zachowana());
    if (!systemowa)
        PunktKontrolny("po-zachowaniu");
    // The working file is not needed after this: it may take the target's
    // place without its bytes being copied.
    while (!KopiujPlik(SciezkaWKatalogu(katalog, plik), cel, true, TSposobKopii::BezPrzepisania)) {
        if (!KomunikatPytanieNie("Plik bazy nie może zostać odtworzony. Być może program Morvanta jest uruchomiony.^"
                                 "Przed podjęciem próby odtworzenia danych z kopii należy wyjść z programu. Czy "
                                 "spróbować jeszcze raz?"))
            throw EPrzerwanie();
    }
    PunktKontrolny(systemowa ? "po-zastapieniu-systemowej" : "po-zastapieniu");
    zachowanie.Zatwierdz();
    if (nowy)
        UstawPrawaNowejBazy(cel, KatalogDocelowy());
    else
        FZastapione.push_back({cel, zachowanie.Zachowana()});
}

std::string TOdtwarzanie::OpisZachowanych() const {
    std::string opis;
    for (const auto& [plik, zachowana] : FZastapione)
        if (!zachowana.empty())
            opis += "^Poprzednią wersję pliku " + NazwaPliku(plik) + " zachowano jako " + NazwaPliku(zachowana) + ".";
    return opis;
}

std::string TOdtwarzanie::ZapiszWDzienniku() const {
    TWpisDziennika wpis;
    wpis.Czynnosc = "odtworzenie";
    wpis.Zrodlo = KatalogNadrzedny(FWybrana.NazwaPliku);
    wpis.Firma = FWybrana.PodKatalog;
    wpis.DataKopii = FGlowna.Forma().DataCzas;
    wpis.Archiwum = PolaczSciezke(wpis.Zrodlo, FWybrana.PodKatalog + "." + FWybrana.ArchiveExt);
    wpis.Cel = KatalogDocelowy();
    for (const auto& [plik, zachowana] : FZastapione) {
        wpis.Zastapiono += (wpis.Zastapiono.empty() ? "" : ", ") + plik;
        if (!zachowana.empty())
            wpis.Zachowano += (wpis.Zachowano.empty() ? "" : ", ") + zachowana;
    }
    wpis.Wynik = FUdane ? "poprawnie" : "niepowodzenie";
    ramvel::ZapiszWDzienniku(wpis);
    return wpis.Wynik;
}

void TOdtwarzanie::KopiujBazy(const std::string& katalog) {
    UtworzKatalog(KatalogDocelowy());
    KopiujBaze(katalog, FGlowna.NazwaPlikuBazy(FWybrana.PodKatalog));
    if (FWybrana.DaneSystemowe)
        KopiujBaze(katalog, FGlowna.NazwaPlikuBazy(kBazaSystemowa));
    if (FRejestracja) {
        FRejestracja->Zatwierdz();
        PunktKontrolny("po-zatwierdzeniu");
    }
    FUdane = true;
}

void TOdtwarzanie::SprawdzKopieJednejBazy(const std::string& katalog) const {
    const std::vector<std::string> para = KopieJednejBazy(
        NazwyWKatalogu(katalog), FGlowna.FRozszerzenieBazy,
        [this](const std::string& nazwa) { return FGlowna.NazwaPlikuBazy(nazwa); });
    if (para.empty())
        return;
    KomunikatBlad(OpisKopiiJednejBazy(para) + "^Niczego nie zmieniono.");
    throw EPrzerwanie();
}

void TOdtwarzanie::SprawdzDaneSystemowe(const std::string& katalog) const {
    const auto plik = ZnajdzWpis(katalog, FGlowna.NazwaPlikuBazy(kBazaSystemowa));
    if (!plik)
        return;  // the copy says it is missing
    std::string blad;
    const std::vector<std::string> brak = BrakujaceTabeleWBazie(PolaczSciezke(katalog, *plik), blad);
    if (brak.empty())
        return;
    KomunikatBlad((blad.empty() ? "Dane systemowe z kopii (" + *plik + ") nie są bazą systemową: " +
                                      OpisBrakujacychTabel(brak) + "."
                                : "Nie można sprawdzić danych systemowych z kopii (" + *plik + "): " + blad) +
                  "^Baza systemowa nie zostanie nimi zastąpiona. Niczego nie zmieniono.");
    throw EPrzerwanie();
}

}  // namespace ramvel
