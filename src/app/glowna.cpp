/*
 * Holds the main window's state in FForma and redraws it through FWidok after each change. The
 * constructor reads the settings under a wait cursor and creates the progress window. It then
 * reports any interrupted restore and gives advice on the installation layout, before showing page
 * 1. Handlers change FForma and call Odswiez. Settings are read once, when the object is built,
 * and written once, by FormClose, whether the window or the destructor calls it first.
 */
#include "app/glowna.h"

#include "app/obsluga.h"
#include "app/przebieg_odtwarzania.h"
#include "app/uklad_instalacji.h"

#include "files/kursor_czekania.h"
#include "files/prawa_zapisu.h"
#include "files/sciezki.h"
#include "platform/srodowisko.h"
#include "ui/postep.h"
#include "files/teksty.h"
#include "platform/wersja.h"
#include "ui/komunikaty.h"

namespace ramvel {
namespace {

const char* const kSekcja = "USTAWIENIA";

// A path inside the program directory is stored relative to it, so that a
// copy of the installation (its ramvel.ini with it) names its own
// directories and never the original's.
std::string SciezkaDoUstawien(const std::string& sciezka) {
    // Example with program "/opt/r": "/opt/r/temp" gives "temp", "/opt/r" gives ".", and "/opt/rx"
    // stays as it is, because the character after the prefix is not '/'. An empty or root program
    // directory keeps every path absolute.
    const std::string program = KatalogProgramu();
    if (program.empty() || program == "/" || sciezka.compare(0, program.size(), program) != 0)
        return sciezka;
    if (sciezka.size() == program.size())
        return ".";
    if (sciezka[program.size()] != '/')
        return sciezka;
    const std::string reszta = sciezka.substr(program.size() + 1);
    return reszta.empty() ? "." : reszta;
}

// A relative path of the settings counts from the program directory.
std::string SciezkaZUstawien(const std::string& sciezka) {
    // This undoes SciezkaDoUstawien: "." becomes the program directory again, and an empty or
    // absolute path passes through unchanged.
    if (sciezka.empty() || sciezka.front() == '/')
        return sciezka;
    return sciezka == "." ? KatalogProgramu() : PolaczSciezke(KatalogProgramu(), sciezka);
}

}  // namespace

std::string TytulOknaGlownego() { return "Ramvel dla programu Morvanta PRO " + WersjaProgramu("FileVersion"); }

TGlowna::TGlowna(IWidokGlowny& widok, TPlikIni ustawienia) : FWidok(widok) {
    {
        // The wait cursor lasts only while the settings are read; the block ends it before the
        // progress window is created.
        TKursorCzekania kursor(false, 0);
        FForma.Tytul = TytulOknaGlownego();
        FUstawienia = std::make_unique<TPlikIni>(std::move(ustawienia));
        WczytajUstawienia();
    }
    FPostep = UtworzPostep();
    // A restore killed on its way is told before anything else, whatever this
    // run is for.
    ObsluzZdarzenie([] { ZglosPrzerwaneOdtwarzanie(false); });
    ObsluzZdarzenie([] { PoradzUkladInstalacji(); });
    FormActivate();
}

TGlowna::~TGlowna() { FormClose(); }

void TGlowna::FormActivate() {
    FForma.Strona = 1;
    FForma.Wysokosc = kWysokoscStrony1;
    Odswiez();
}

void TGlowna::FormClose() {
    // The destructor also calls FormClose; without this flag the settings would be written twice.
    if (FZamknieta)
        return;
    FZamknieta = true;
    ZapiszUstawienia();
}

void TGlowna::rgRodzKopiiClick(int element) {
    FForma.RodzKopii = element;
    FForma.PathInnaLokWidoczna = element == kKopiaWInnejLokalizacji;
    Odswiez();
}

void TGlowna::btnAnulujClick() { FWidok.Zamknij(); }

void TGlowna::btnCofnijClick() { FormActivate(); }

void TGlowna::rbRozpakDoFirmyClick() {
    FForma.RozpakDoFirmy = true;
    PokazSciezkeRozpakowania(false);
}

void TGlowna::rpRozpakWInneClick() {
    FForma.RozpakDoFirmy = false;
    PokazSciezkeRozpakowania(true);
}

void TGlowna::cbAcceptClick(bool zaznaczony) { FForma.Akceptacja = zaznaczony; }

std::string TGlowna::NazwaPlikuBazy(const std::string& nazwaPodstawowa) const {
    // The last dot is used, so "a.b.dat" with extension ".x" gives "a.b.x". A name without a dot
    // gets the extension appended.
    const size_t kropka = nazwaPodstawowa.rfind('.');
    if (kropka == std::string::npos)
        return nazwaPodstawowa + FRozszerzenieBazy;
    return nazwaPodstawowa.substr(0, kropka) + FRozszerzenieBazy;
}

void TGlowna::ZablokujPrzyciski(bool zablokuj) {
    FForma.PrzyciskiZablokowane = zablokuj;
    Odswiez();
}

void TGlowna::PokazSciezkeRozpakowania(bool pokaz) {
    FForma.PathRozpakujWidoczna = pokaz;
    Odswiez();
}

std::string TGlowna::CzytajUstawienie(const std::string& sekcja, const std::string& klucz) {
    try {
        return FUstawienia->CzytajTekst(sekcja, klucz, "");
    } catch (const std::exception& blad) {
        // Every setting comes from the same files: one message for them all,
        // naming the file, the reason and the fix.
        if (!FBladUstawienZgloszony) {
            // WczytajUstawienia clears this flag, so each reading of the settings shows at most
            // one message.
            FBladUstawienZgloszony = true;
            std::string powod = blad.what();
            // The reason is replaced by the first of the main and backup files that cannot be
            // read; an empty path is skipped.
            for (const std::string& plik : {FUstawienia->Sciezka(), FUstawienia->Zapasowa()})
                if (const auto brak = plik.empty() ? std::nullopt : BrakPrawaOdczytu(plik)) {
                    powod = *brak;
                    break;
                }
            KomunikatInfo("Nie można odczytać ustawień z pliku .INI^" + powod);
        }
        // An empty value is returned instead; WczytajUstawienia then falls back to the diskette
        // source whenever the number read is outside 0..2.
        return {};
    }
}

void TGlowna::ZapiszUstawienie(const std::string& sekcja, const std::string& klucz, const std::string& wartosc) {
    try {
        FUstawienia->Zapisz(sekcja, klucz, wartosc);
    } catch (const std::exception&) {
        // Unlike reading, every failed write shows its own message.
        KomunikatInfo("Nie można zapisać do ustawień do pliku .INI");
    }
}

void TGlowna::WczytajUstawienia() {
    FBladUstawienZgloszony = false;
    FForma.PathInnaLok = SciezkaZUstawien(CzytajUstawienie(kSekcja, "PathInnaLokal"));
    FForma.PathRozpakuj = SciezkaZUstawien(CzytajUstawienie(kSekcja, "PathInneMiejsce"));
    const int rodzaj = TekstNaLiczbe(CzytajUstawienie(kSekcja, "RodzOdtwarz"));
    rgRodzKopiiClick(rodzaj >= 0 && rodzaj <= 2 ? rodzaj : kKopiaNaDyskietce);
}

void TGlowna::ZapiszUstawienia() {
    // A path is written only while its choice is active and non-empty; otherwise the value already
    // stored is left as it is.
    if (FForma.RodzKopii == kKopiaWInnejLokalizacji && !FForma.PathInnaLok.empty())
        ZapiszUstawienie(kSekcja, "PathInnaLokal", SciezkaDoUstawien(FForma.PathInnaLok));
    if (!FForma.RozpakDoFirmy && !FForma.PathRozpakuj.empty())
        ZapiszUstawienie(kSekcja, "PathInneMiejsce", SciezkaDoUstawien(FForma.PathRozpakuj));
    ZapiszUstawienie(kSekcja, "RodzOdtwarz", std::to_string(FForma.RodzKopii));
}

}  // namespace ramvel
