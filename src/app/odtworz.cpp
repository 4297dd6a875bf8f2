#include "app/odtworz.h"

#include <dirent.h>
#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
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
#include "app/miejsce_rozpakowania.h"
#include "app/opis_kopii.h"
#include "app/postep_zip.h"
#include "app/powod_odtworzenia.h"
#include "app/prawa_odtwarzania.h"
#include "app/przebieg_odtwarzania.h"
#include "app/rejestracja.h"
#include "app/serwer_przed_praca.h"
#include "app/tresc_kopii.h"
#include "app/zadania_serwera.h"
#include "app/zachowane_bazy.h"
#include "archive/paker.h"
#include "archive/zdarzenia_zip_okien.h"
#include "archive/zip/kody_zip.h"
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
#include "platform/miejsce_na_dysku.h"
#include "platform/pliki_bez_dowiazan.h"
#include "platform/prawa_instalacji.h"
#include "platform/punkty_kontrolne.h"
#include "platform/srodowisko.h"
#include "platform/zakonczenie.h"
#include "ui/komunikaty.h"
#include "ui/okno_czekania.h"
#include "ui/postep.h"
#include "ui/pytanie.h"

namespace ramvel {
namespace {

const char* const kKopiaSystemowa = "systemkv.gbk";
const char* const kBazaSystemowa = "systemkv";

}  // namespace

std::vector<std::string> KopieBaz(int katalog) {
    std::vector<std::string> nazwy;
    for (const auto& nazwa : NazwyWKataloguOtwartym(katalog)) {
        const size_t kropka = nazwa.rfind('.');
        struct stat stan{};
        if (kropka != std::string::npos && TekstyRowne(nazwa.substr(kropka), ".GBK") &&
            fstatat(katalog, nazwa.c_str(), &stan, 0) == 0 && S_ISREG(stan.st_mode))
            nazwy.push_back(nazwa);
    }
    return nazwy;
}

std::vector<std::string> KopieBaz(const std::string& katalog) {
    const TDeskryptor otwarty = OtworzKatalog(katalog);
    return otwarty.Otwarty() ? KopieBaz(otwarty.Fd()) : std::vector<std::string>();
}

namespace {

// A new database file in the destination takes the directory's group and
// rights for the owner and the group, so that the server can open it. On the
// file that the copy put in place, reached through the held directory, and
// only while its name still bears that very file.
void UdostepnijNowaBaze(int katalog, const std::string& plik, const struct stat& umieszczony) {
    const TDeskryptor baza(openat(katalog, plik.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    struct stat b{};
    if (!baza.Otwarty() || fstat(baza.Fd(), &b) != 0 || b.st_dev != umieszczony.st_dev ||
        b.st_ino != umieszczony.st_ino)
        return;
    UstawPrawaNowejBazy(baza.Fd(), katalog);
}

// Whose files the server's restore makes: its own user's; ours and root's
// are as trusted as anything this run writes.
bool WlascicielZaufany(uid_t wlasciciel) {
    if (wlasciciel == 0 || wlasciciel == geteuid())
        return true;
    const passwd* serwer = getpwnam(kUzytkownikSerwera);
    return serwer && serwer->pw_uid == wlasciciel;
}

}  // namespace

std::string KatalogRoboczy() { return PolaczSciezke(KatalogProgramu(), "Temp"); }

std::string KatalogRozpakowania() { return PolaczSciezke(KatalogRoboczy(), "Baza"); }

void UdostepnijSerwerowi(const std::string& katalog) {
    // The directory itself, never where a link in its place leads.
    const TDeskryptor otwarty(open(katalog.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    if (otwarty.Otwarty())
        UdostepnijSerwerowi(otwarty.Fd());
}

void UdostepnijSerwerowi(int katalog) {
    struct stat program{};
    if (stat(KatalogProgramu().c_str(), &program) != 0)
        return;
    // A member who did not make it cannot change it, and needs not: the
    // rights check before the restore said whether it will do.
    if (const auto grupa = GrupaRobocza(program))
        UdostepnijKatalogGrupie(katalog, *grupa);
}

TDeskryptor KatalogRoboczyDlaSerwera(int rodzic, const std::string& nazwa, const std::string& sciezka) {
    TDeskryptor katalog = OtworzKatalogWlasny(rodzic, nazwa);
    if (!katalog.Otwarty() && errno == EPERM) {
        // Another user's (an earlier run of theirs): what it holds is only a
        // working copy, and what it is named by must be ours alone.
        const TDeskryptor obcy = OtworzPoziom(rodzic, nazwa, false);
        if (obcy.Otwarty())
            UsunZawartoscOtwartego(obcy.Fd());
        unlinkat(rodzic, nazwa.c_str(), AT_REMOVEDIR);
        katalog = OtworzKatalogWlasny(rodzic, nazwa);
    }
    if (!katalog.Otwarty()) {
        const int blad = errno;
        const std::string czym = blad == ELOOP      ? "jest dowiązaniem symbolicznym, a nie katalogiem"
                                 : blad == ENOTDIR ? "nie jest katalogiem"
                                 : blad == EPERM   ? "należy do innego użytkownika i nie można go zastąpić"
                                                   : "nie daje się otworzyć: " + OpisBleduSystemu(blad);
        KomunikatBlad("Katalog roboczy \"" + sciezka + "\" " + czym +
                      ".^Przerwano, zanim cokolwiek zostało w nim zapisane. Usuń \"" + sciezka +
                      "\" i spróbuj ponownie.");
        return katalog;
    }
    UsunZawartoscOtwartego(katalog.Fd());
    UdostepnijSerwerowi(katalog.Fd());
    return katalog;
}

TDeskryptor OtworzPlikSerwera(int katalog, const std::string& nazwa, std::string& powod) {
    TDeskryptor plik(openat(katalog, nazwa.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    struct stat stan{};
    powod.clear();
    if (!plik.Otwarty())
        powod = errno == ELOOP ? "w jego miejscu jest dowiązanie symboliczne" : OpisOstatniegoBledu();
    else if (fstat(plik.Fd(), &stan) != 0)
        powod = OpisOstatniegoBledu();
    else if (!S_ISREG(stan.st_mode))
        powod = "to nie jest zwykły plik";
    else if (stan.st_nlink != 1)
        powod = "plik ma jeszcze inną nazwę, więc nie powstał w tym katalogu";
    else if (!WlascicielZaufany(stan.st_uid))
        powod = "plik należy do innego użytkownika niż serwer bazy danych";
    if (powod.empty())
        return plik;
    return TDeskryptor();
}

TOdtwarzanie::TOdtwarzanie(TGlowna& glowna, TRekKat& wybrana, IPostep& postepZip)
    : FGlowna(glowna), FWybrana(wybrana), FPostepZip(postepZip) {}

TOdtwarzanie::~TOdtwarzanie() = default;

std::string TOdtwarzanie::KatalogDocelowy() const {
    return FGlowna.Forma().RozpakDoFirmy ? FGlowna.FKatalogBazy : SciezkaBezwzgledna(FGlowna.Forma().PathRozpakuj);
}

bool TOdtwarzanie::Odtworz() {
    // What the user lacks is told before anything is taken or changed.
    const std::string rozpakowanie = KatalogRozpakowania();
    if (!PrawaZapisuOdtwarzania(KatalogRoboczy(), rozpakowanie, KatalogDocelowy()))
        return false;
    // Held until the work has ended, over the destination too, so that the
    // overwrite question holds until the copy; a refusal has been told and
    // changed nothing.
    std::unique_ptr<TBlokadaOdtwarzania> blokada = ZajmijOdtwarzanie(KatalogDocelowy());
    if (!blokada)
        return false;
    // A stopped server is no failed restore: told before anything changes.
    if (!SerwerGotowyDoPracy("Odtworzenie nie zostało rozpoczęte; nic nie zostało zmienione."))
        return false;
    // What a killed run left is told before anything of this one.
    ZglosPrzerwaneOdtwarzanie(true);
    FGlowna.ZablokujPrzyciski(true);
    TRekKat sprawdzana;
    FUdane = false;
    // The closing steps run on every way out. The log line comes before the
    // verdict, with the time the work ended, so that it never waits for the
    // user; the verdict comes last. After a success the working files go
    // before it, so that a restored database does not stay on disk twice
    // while the verdict waits, nor at all if the program is ended then; after
    // a failure they stay for the user to look at (the next restore empties
    // them first). Nothing of the run outlives its work: the record and the
    // lock go before the verdict, so that a verdict left open stops nobody.
    struct TZamkniecie {
        TOdtwarzanie& O;
        std::unique_ptr<TBlokadaOdtwarzania>& Blokada;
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
            if (O.FUdane && O.FRozpakowanie.Otwarty())
                UsunZawartoscOtwartego(O.FRozpakowanie.Fd());
            // The record first: a record without its lock's holder is a
            // killed run to whoever takes the lock next.
            O.FPrzebieg.reset();
            Blokada.reset();
            O.FOknoZatrzymania.reset();
            if (O.FUdane)
                KomunikatInfo("Odtworzenie z kopii wykonano poprawnie." + O.OpisZachowanych());
            else
                KomunikatBlad("Odtworzenie z kopii nie powiodło się." +
                              (O.FPrzerwanoNaZadanie ? O.OpisPrzerwania() : O.OpisZmian()));
            PunktKontrolny("po-werdykcie");
        }
    } zamkniecie{*this, blokada, nullptr};

    // The key names the files of everything below: checked before anything changes.
    const std::string odmowa = PowodOdrzuceniaKlucza(FWybrana.PodKatalog, FGlowna.NazwaPlikuBazy(FWybrana.PodKatalog),
                                                     FGlowna.NazwaPlikuBazy(kBazaSystemowa));
    if (!odmowa.empty()) {
        KomunikatBlad(odmowa);
        throw EPrzerwanie();
    }
    if (FGlowna.Forma().RozpakDoFirmy) {
        const std::string zaDlugi = PowodOdrzuceniaRejestracji(FWybrana.PodKatalog, FWybrana.NazwaSkr);
        if (!zaDlugi.empty()) {
            KomunikatBlad(zaDlugi);
            throw EPrzerwanie();
        }
    }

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

    // From here on every write goes through these descriptors.
    if (!OtworzKatalogiRobocze() || !OtworzCel())
        return false;
    PunktKontrolny("odtworzenie:katalogi-otwarte");

    std::string katalogArchiwum;
    if (LiteraDyskietki(FWybrana.NazwaPliku) == 'A') {
        // Giving up is not told here: the restore goes on with the volumes
        // copied so far, and their unpacking fails with its own message.
        WczytajDyskietki(FWybrana, sprawdzana, TKatalogDocelowy(KatalogRoboczy(), FRoboczy.Fd()));
        katalogArchiwum = KatalogRoboczy();
        // Emptying Temp took Temp/Baza with it.
        FRozpakowanie = KatalogRoboczyDlaSerwera(FRoboczy.Fd(), "Baza", rozpakowanie);
        if (!FRozpakowanie.Otwarty())
            return false;
    } else {
        katalogArchiwum = KatalogNadrzedny(FWybrana.NazwaPliku);
    }
    const std::string archiwum = PolaczSciezke(katalogArchiwum, FWybrana.PodKatalog);

    zamkniecie.Kursor = std::make_unique<TKursorCzekania>(false, 0);
    try {
        if (!RozpakujKopie(archiwum, TKatalogDocelowy(rozpakowanie, FRozpakowanie.Fd()), FWybrana.ArchiveExt)) {
            // The program told to end is no stop of the user's: it says so itself.
            FPrzerwanoNaZadanie = FRozpakowaniePrzerwane && !ZakonczenieZadane();
            return false;
        }
    } catch (const EBrakMiejsca& brak) {
        // Told before the verdict, as every other failure of the unpacking.
        KomunikatBlad(brak.what());
        return false;
    }
    PunktKontrolny("odtworzenie:rozpakowano");
    PunktKontrolny("po-rozpakowaniu");
    SprawdzKopieJednejBazy();
    ZapytajODaneSystemowe();
    if (FGlowna.Forma().RozpakDoFirmy)
        OstrzezenieONadpisaniu();
    FPrzebieg->Etap(kEtapOdtwarzanie);
    OdtworzBazy();
    FPrzebieg->Etap(kEtapPrzedZastapieniem);
    PunktKontrolny("odtworzenie:po-serwerze");
    PunktKontrolny("po-odtworzeniu");
    SprawdzBazeFirmy();
    if (FWybrana.DaneSystemowe)
        SprawdzDaneSystemowe();
    // Nobody sees the company registered until its database is in place:
    // the transaction is committed after the copy, and taken back when the
    // copy fails or by the server if this process dies before.
    if (FGlowna.Forma().RozpakDoFirmy && !FWybrana.DaneSystemowe) {
        // The registration attaches to the system database by its path: the
        // path must name the destination held open, before and after.
        CelNiepodmieniony();
        FRejestracja = std::make_unique<TRejestracjaFirmy>(FWybrana.PodKatalog, FWybrana.NazwaSkr);
        CelNiepodmieniony();
        FPrzebieg->UstawRejestracje();
        FPrzebieg->Etap(kEtapPrzedZastapieniem);
        PunktKontrolny("po-rejestracji");
    }
    // Told to end (SIGTERM) after the server's work: the destination stays
    // as it was, as after any failure here.
    if (ZakonczenieZadane())
        throw EBlad(kUslugaPrzerwanaSygnalem);
    KopiujBazy();
    return FUdane;
}

bool TOdtwarzanie::OtworzKatalogiRobocze() {
    // The program directory is the installation's own; below it nothing is
    // followed, and Temp/Baza is this run's alone.
    const TDeskryptor program = OtworzKatalog(KatalogProgramu());
    if (program.Otwarty())
        FRoboczy = OtworzPoziom(program.Fd(), "Temp", true);
    if (!FRoboczy.Otwarty()) {
        const int blad = errno;
        KomunikatBlad("Katalog roboczy \"" + KatalogRoboczy() + "\" " +
                      (blad == ELOOP      ? std::string("jest dowiązaniem symbolicznym, a nie katalogiem")
                       : blad == ENOTDIR ? std::string("nie jest katalogiem")
                                         : "nie daje się otworzyć: " + OpisBleduSystemu(blad)) +
                      ".^Odtwarzanie przerwano, zanim cokolwiek zostało zmienione. Usuń \"" + KatalogRoboczy() +
                      "\" i spróbuj ponownie.");
        return false;
    }
    UdostepnijSerwerowi(FRoboczy.Fd());
    FRozpakowanie = KatalogRoboczyDlaSerwera(FRoboczy.Fd(), "Baza", KatalogRozpakowania());
    return FRozpakowanie.Otwarty();
}

bool TOdtwarzanie::OtworzCel() {
    const std::string cel = KatalogDocelowy();
    // No destination named is the copy's own failure, told where it copies.
    if (cel.empty())
        return true;
    const int blad = OtworzSciezkeZaufana(SciezkaBezwzgledna(cel), FCel, FCelBrakujace);
    // A destination that cannot be made (a file on its way) fails where the
    // copy makes it, as a directory that cannot be created.
    if (blad != ELOOP && blad != ENAMETOOLONG)
        return true;
    const std::string powod =
        blad == ELOOP ? "na tej ścieżce jest dowiązanie symboliczne w katalogu, w którym mogą pisać inni użytkownicy"
                      : OpisZaDlugiejSciezki(cel);
    KomunikatBlad("Nie można otworzyć katalogu docelowego " + cel + ": " + powod +
                  ".^Odtwarzanie przerwano, zanim cokolwiek zostało zmienione.");
    return false;
}

bool TOdtwarzanie::RozpakujKopie(const std::string& archiwum, const TKatalogDocelowy& katalog, const std::string& rodzaj) {
    if (TekstyRowne(rodzaj, "KVP"))
        return RozpakujKvp(archiwum, katalog);
    if (TekstyRowne(rodzaj, "ZIP"))
        return RozpakujZip(archiwum, katalog);
    KomunikatBlad("Nieznany format archiwum. Nie można rozpakować");
    return false;
}

bool TOdtwarzanie::RozpakujKvp(const std::string& archiwum, const TKatalogDocelowy& katalog) {
    Tpaker paker;
    paker.KatalogDocelowyOtwarty = katalog.Otwarty;
    FPokazanoOkno = true;
    // The key may hold a dot of its own, so the extension is named here rather
    // than left to the engine; the file system may keep any letter case.
    const std::string wzor = archiwum + ".KVP";
    const std::string plik = ZnajdzPlikBezWielkosciLiter(wzor).value_or(wzor);
    const int64_t potrzeba = RozmiarRozpakowania(plik, false);
    SprawdzMiejsceNaRozpakowanie(katalog.Sciezka, potrzeba);
    try {
        const bool rozpakowano = paker.Dekompresuj("+o+y+w-p", plik, katalog.Sciezka, "");
        FRozpakowaniePrzerwane = paker.Przerwano();
        return rozpakowano;
    } catch (const EBrakMiejsca&) {
        ZabrakloMiejscaNaRozpakowanie(katalog.Sciezka, potrzeba);
    }
}

bool TOdtwarzanie::RozpakujZip(const std::string& archiwum, const TKatalogDocelowy& katalog) {
    TUnzipInt unzip;
    TPostepZip postep(FPostepZip);
    TZdarzeniaZipOkien zdarzenia;
    unzip.UstawZdarzenia(&zdarzenia);
    unzip.UstawRaport([&postep](int32_t wartosc, TRaportZip& raport) { postep(wartosc, raport); });
    // The archive lies under its company key, whatever case the file system keeps.
    const std::string wzor = archiwum + ".zip";
    const std::string plik = ZnajdzPlikBezWielkosciLiter(wzor).value_or(wzor);
    const int64_t potrzeba = RozmiarRozpakowania(plik, true);
    SprawdzMiejsceNaRozpakowanie(katalog.Sciezka, potrzeba);
    unzip.UstawArchiwum(plik);
    unzip.UstawKatalogDocelowy(katalog.Sciezka, katalog.Otwarty);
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
    if (blad == Liczba(KodZip::BrakMiejsca))
        ZabrakloMiejscaNaRozpakowanie(katalog.Sciezka, potrzeba);
    FRozpakowaniePrzerwane = blad == static_cast<int32_t>(KodZip::Rezygnacja);
    // A stop is told by whoever unpacks, once, with what it means there.
    if (FRozpakowaniePrzerwane)
        return false;
    const bool uszkodzone = UszkodzoneArchiwum(static_cast<KodZip>(blad));
    KomunikatBlad("Wypakowanie plików zakończone niepowodzeniem.^" + OpisBleduZip(blad) +
                  (uszkodzone ? "^Archiwum kopii jest uszkodzone lub niepełne." : ""));
    return false;
}

void TOdtwarzanie::ZapytajODaneSystemowe() {
    const int katalog = FRozpakowanie.Fd();
    const bool saDane = ZnajdzWpis(katalog, FGlowna.NazwaPlikuBazy(kBazaSystemowa)) ||
                        ZnajdzWpis(katalog, kKopiaSystemowa);
    if (!saDane)
        return;
    if (FGlowna.Forma().DaneSystemoweZgory) {
        FWybrana.DaneSystemowe = *FGlowna.Forma().DaneSystemoweZgory;
        return;
    }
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

void TOdtwarzanie::OdtworzBazy() {
    for (const auto& plik : KopieBaz(FRozpakowanie.Fd())) {
        if (TekstyRowne(plik, kKopiaSystemowa) && !FWybrana.DaneSystemowe)
            continue;
        try {
            OdtworzBaze(plik);
        } catch (const std::exception& blad) {
            if (FPrzerwanoNaZadanie)
                throw;
            const std::string brakMiejsca = BrakMiejscaSerwera(blad, KatalogRozpakowania());
            const std::string powod = !brakMiejsca.empty() ? brakMiejsca : PowodNieudanegoOdtworzenia(blad, plik);
            KomunikatBlad(std::string("Podczas wywołania dearchiwizacji wystąpił błąd o treści: ") +
                          (!powod.empty() ? powod : NieJestPrzerwaniem(blad) ? blad.what() : ""));
            throw EPrzerwanie();
        }
    }
}

std::string TOdtwarzanie::PlikOdtworzonejBazy(const std::string& plikKopii) const {
    std::string plik = FGlowna.NazwaPlikuBazy(ZmienRozszerzenie(plikKopii, ""));
    // The company's and the system's database take the spelling the copy
    // builds (Stolarnia.gbk of STOLARNIA gives STOLARNIA.fdb), then, like any
    // other, the name of a file already there in another case.
    for (const std::string& wlasna :
         {FGlowna.NazwaPlikuBazy(FWybrana.PodKatalog), FGlowna.NazwaPlikuBazy(kBazaSystemowa)})
        if (TekstyRowne(plik, wlasna))
            plik = wlasna;
    return NazwaWKatalogu(FRozpakowanie.Fd(), plik);
}

void TOdtwarzanie::OdtworzBaze(const std::string& plikKopii) {
    const std::string nazwa = ZmienRozszerzenie(plikKopii, "");
    const std::string tekst = TekstyRowne(plikKopii, kKopiaSystemowa) ? "Dearchiwizacja bazy systemowej"
                                                                      : "Dearchiwizacja bazy firmy: " + nazwa;
    std::unique_ptr<IPostep> okno = UtworzPostep(tekst);
    okno->Pokaz();
    FPokazanoOkno = true;
    // The window goes with `okno` on every way out.
    const TZamknijPostep zamknij(*okno);
    IPostep* widoczne = okno.get();
    bool wTrakcie = false;
    // The server, as its own user, reads and writes Temp/Baza by name: a
    // swap of the name leads it only where it may write anyway, and what it
    // made is checked through the held directory before it is used.
    try {
        OdtworzKopieBazy(
            KatalogRozpakowania(), plikKopii, PlikOdtworzonejBazy(plikKopii),
            [widoczne, &wTrakcie](TkvRestore&, const std::string& linia) {
                widoczne->UstawTekst(linia);
                // The database exists and the server writes its rows.
                if (!wTrakcie && linia.find("restoring data for") != std::string::npos) {
                    wTrakcie = true;
                    PunktKontrolny("w-trakcie-odtwarzania");
                }
            },
            [widoczne] { return widoczne->Przerwano(); });
    } catch (const std::exception&) {
        // The client stopped waiting; the server cannot be told to stop and
        // finishes its job in Temp/Baza by itself, as after a signal.
        FSerwerKonczySam = widoczne->Przerwano();
        ZatrzymajGdyPrzerwano(*widoczne);
        throw;
    }
    // A stop confirmed as the server ended is a stop all the same.
    ZatrzymajGdyPrzerwano(*widoczne);
}

void TOdtwarzanie::ZatrzymajGdyPrzerwano(const IPostep& okno) {
    if (okno.Przerwano())
        ZatrzymajNaZadanie();
}

void TOdtwarzanie::ZatrzymajNaZadanie() {
    FPrzerwanoNaZadanie = true;
    FRejestracjaWycofana = FRejestracja != nullptr;
    if (!FOknoZatrzymania)
        FOknoZatrzymania = std::make_unique<TOknoCzekania>(
            "Przerywanie odtwarzania z kopii na żądanie użytkownika. Poczekaj, aż się zakończy.");
    throw EPrzerwanie();
}

std::string TOdtwarzanie::OpisPrzerwania() const {
    std::string opis = "^Odtwarzanie przerwano na żądanie użytkownika.";
    if (FZastapione.empty() && FNowe.empty())
        opis += " Niczego nie zmieniono: katalog docelowy " + KatalogDocelowy() +
                " jest taki jak przed odtwarzaniem, w bazie systemowej niczego nie zarejestrowano.";
    else
        // Each file goes into place by one rename: the ones copied are whole
        // and from the backup, the others untouched.
        opis += " Pliki skopiowane przed przerwaniem są w katalogu docelowym w całości w wersji z kopii; pozostałych "
                "nie zmieniono" +
                std::string(FRejestracjaWycofana ? ", a rejestracji firmy w bazie systemowej nie zatwierdzono" : "") +
                "." + OpisZmian();
    if (FSerwerKonczySam)
        opis += "^Serwer bazy danych sam dokończy rozpoczętą dearchiwizację w katalogu roboczym " +
                KatalogRozpakowania() + "; nie zmieni to niczego w katalogu docelowym.";
    return opis;
}

void TOdtwarzanie::SprawdzBazeFirmy() const {
    const std::string plik = FGlowna.NazwaPlikuBazy(FWybrana.PodKatalog);
    if (ZnajdzWpis(FRozpakowanie.Fd(), plik))
        return;
    // Told before the registration, rather than as a failed copy that asks
    // whether Morvanta is running.
    KomunikatBlad("Kopia nie zawiera bazy danych firmy " + FWybrana.PodKatalog + " (brak pliku " + plik + ").");
    throw EPrzerwanie();
}

void TOdtwarzanie::KopiujBaze(int katalogCelu, const std::string& plik) {
    // Both names as the files are named: a ready FIRMA.FDB of the backup, an
    // existing Firma.fdb of the destination, which is replaced under its own name.
    const std::string zrodlo = NazwaWKatalogu(FRozpakowanie.Fd(), plik);
    const std::string nazwaCelu = NazwaWKatalogu(katalogCelu, plik);
    const std::string cel = PolaczSciezke(KatalogDocelowy(), nazwaCelu);
    const bool systemowa = TekstyRowne(plik, FGlowna.NazwaPlikuBazy(kBazaSystemowa));
    std::string powod;
    const TDeskryptor baza = OtworzPlikSerwera(FRozpakowanie.Fd(), zrodlo, powod);
    if (!baza.Otwarty()) {
        KomunikatBlad("Plik " + PolaczSciezke(KatalogRozpakowania(), zrodlo) +
                      " nie jest plikiem odtworzonym w katalogu roboczym: " + powod + ".^Nie użyto go.");
        throw EPrzerwanie();
    }
    struct stat stan{};
    const bool nowy = StanNazwy(katalogCelu, nazwaCelu, stan) != 0;
    if (FPrzebieg)
        FPrzebieg->PrzedZastapieniem(cel);
    if (!systemowa)
        PunktKontrolny("przed-zastapieniem");
    TZachowanieBazy zachowanie(TKatalogDocelowy(KatalogDocelowy(), katalogCelu), nazwaCelu,
                               IleZachowanychWersji(FGlowna));
    if (FPrzebieg)
        FPrzebieg->Zachowano(cel, zachowanie.Zachowana());
    if (!systemowa)
        PunktKontrolny("po-zachowaniu");
    // The working file is not needed after this: it may take the target's
    // place without its bytes being copied.
    struct stat umieszczony{};
    TBladKopii blad = TBladKopii::Brak;
    while (!KopiujPlikOtwarty(TPlikOtwarty{baza.Fd(), FRozpakowanie.Fd(), zrodlo}, katalogCelu, nazwaCelu, true,
                              TSposobKopii::BezPrzepisania, &umieszczony, KatalogDocelowy(), &blad)) {
        // Quitting Morvanta frees a file it holds, never a full disk: that
        // failure has said where and how much is missing.
        if (blad == TBladKopii::BrakMiejsca)
            throw EPrzerwanie();
        if (!KomunikatPytanieNie("Plik bazy nie może zostać odtworzony. Być może program Morvanta jest uruchomiony.^"
                                 "Przed podjęciem próby odtworzenia danych z kopii należy wyjść z programu. Czy "
                                 "spróbować jeszcze raz?"))
            throw EPrzerwanie();
    }
    PunktKontrolny(systemowa ? "po-zastapieniu-systemowej" : "po-zastapieniu");
    zachowanie.Zatwierdz();
    if (nowy) {
        FNowe.push_back(cel);
        UdostepnijNowaBaze(katalogCelu, nazwaCelu, umieszczony);
    } else {
        FZastapione.push_back({cel, zachowanie.Zachowana()});
    }
}

std::string TOdtwarzanie::OpisZachowanych() const {
    std::string opis;
    for (const auto& [plik, zachowana] : FZastapione)
        if (!zachowana.empty())
            opis += "^Poprzednią wersję pliku " + NazwaPliku(plik) + " zachowano jako " + NazwaPliku(zachowana) + ".";
    return opis;
}

std::string TOdtwarzanie::OpisZmian() const {
    if (FZastapione.empty() && FNowe.empty())
        return {};
    std::string opis = "^Część plików trafiła już do katalogu docelowego:";
    for (const auto& [plik, zachowana] : FZastapione)
        opis += "^- zastąpiono plik " + plik +
                (zachowana.empty() ? "; jego poprzedniej wersji nie zachowano."
                                   : "; poprzednią wersję zachowano jako " + zachowana + ".");
    for (const auto& plik : FNowe)
        opis += "^- utworzono plik " + plik + ".";
    return opis;
}

std::string TOdtwarzanie::ZapiszWDzienniku() const {
    TWpisDziennika wpis;
    wpis.Czynnosc = "odtworzenie";
    wpis.Zrodlo = KatalogNadrzedny(FWybrana.NazwaPliku);
    wpis.Firma = FWybrana.PodKatalog;
    wpis.DataKopii = FGlowna.Forma().DataCzas;
    wpis.Archiwum = PlikArchiwumKopii(FWybrana, wpis.Zrodlo);
    wpis.Cel = KatalogDocelowy();
    for (const auto& [plik, zachowana] : FZastapione) {
        wpis.Zastapiono += (wpis.Zastapiono.empty() ? "" : ", ") + plik;
        if (!zachowana.empty())
            wpis.Zachowano += (wpis.Zachowano.empty() ? "" : ", ") + zachowana;
    }
    wpis.Wynik = FUdane ? "poprawnie" : FPrzerwanoNaZadanie ? "przerwano na żądanie użytkownika" : "niepowodzenie";
    // A failure that changed the destination says so, as its verdict does.
    if (!FUdane && (!FZastapione.empty() || !FNowe.empty())) {
        std::string zmienione;
        for (const auto& [plik, zachowana] : FZastapione)
            zmienione += (zmienione.empty() ? "" : ", ") + plik;
        for (const auto& plik : FNowe)
            zmienione += (zmienione.empty() ? "" : ", ") + plik;
        wpis.Wynik += "; w katalogu docelowym zmieniono już: " + zmienione;
    }
    ramvel::ZapiszWDzienniku(wpis);
    return wpis.Wynik;
}

void TOdtwarzanie::CelNiepodmieniony() const {
    const TDeskryptor cel = FCel.Otwarty() ? OtworzPoziomy(FCel.Fd(), FCelBrakujace, false) : TDeskryptor();
    if (!cel.Otwarty() || !SciezkaToOtwarty(KatalogDocelowy(), cel.Fd()))
        throw EBlad("Katalog docelowy " + KatalogDocelowy() +
                    " został podmieniony w trakcie odtwarzania (jego ścieżka wskazuje teraz inny katalog), więc "
                    "firmy nie zarejestrowano.");
}

std::string TOdtwarzanie::TekstKopiowania(const std::string& plik) const {
    return "Kopiowanie pliku " + plik + " do katalogu docelowego " + KatalogDocelowy();
}

void TOdtwarzanie::KopiujBazy() {
    // The levels of the destination missing at the start, made now below
    // the level held since then.
    const TDeskryptor cel = FCel.Otwarty() ? OtworzPoziomy(FCel.Fd(), FCelBrakujace, true) : TDeskryptor();
    if (!cel.Otwarty())
        throw EBlad("Nie można utworzyć katalogu: " + KatalogDocelowy());
    // A window of its own, so that the user's stop reaches this phase too:
    // a file being copied is finished (one rename puts it in place whole),
    // nothing after it is copied or registered.
    std::vector<std::string> pliki{FGlowna.NazwaPlikuBazy(FWybrana.PodKatalog)};
    if (FWybrana.DaneSystemowe)
        pliki.push_back(FGlowna.NazwaPlikuBazy(kBazaSystemowa));
    std::unique_ptr<IPostep> okno = UtworzPostep(TekstKopiowania(pliki.front()));
    okno->Pokaz();
    FPokazanoOkno = true;
    const TZamknijPostep zamknij(*okno);
    for (const std::string& plik : pliki) {
        okno->UstawTekst(TekstKopiowania(plik));
        ZatrzymajGdyPrzerwano(*okno);
        KopiujBaze(cel.Fd(), plik);
    }
    ZatrzymajGdyPrzerwano(*okno);
    if (FRejestracja) {
        FRejestracja->Zatwierdz();
        PunktKontrolny("po-zatwierdzeniu");
    }
    FUdane = true;
}

void TOdtwarzanie::SprawdzKopieJednejBazy() const {
    const std::vector<std::string> para = KopieJednejBazy(
        NazwyWKataloguOtwartym(FRozpakowanie.Fd()), FGlowna.FRozszerzenieBazy,
        [this](const std::string& nazwa) { return FGlowna.NazwaPlikuBazy(nazwa); });
    if (para.empty())
        return;
    KomunikatBlad(OpisKopiiJednejBazy(para) + "^Niczego nie zmieniono.");
    throw EPrzerwanie();
}

void TOdtwarzanie::SprawdzDaneSystemowe() const {
    const auto plik = ZnajdzWpis(FRozpakowanie.Fd(), FGlowna.NazwaPlikuBazy(kBazaSystemowa));
    if (!plik)
        return;  // the copy says it is missing
    std::string blad;
    const std::vector<std::string> brak = BrakujaceTabeleWBazie(PolaczSciezke(KatalogRozpakowania(), *plik), blad);
    if (brak.empty())
        return;
    KomunikatBlad((blad.empty() ? "Dane systemowe z kopii (" + *plik + ") nie są bazą systemową: " +
                                      OpisBrakujacychTabel(brak) + "."
                                : "Nie można sprawdzić danych systemowych z kopii (" + *plik + "): " + blad) +
                  "^Baza systemowa nie zostanie nimi zastąpiona. Niczego nie zmieniono.");
    throw EPrzerwanie();
}

}  // namespace ramvel
