#pragma once
// The main window's logic: settings, page switching and the handlers that the
// window forwards to. The window itself only draws TFormaGlowna.
#include <memory>
#include <string>

#include "app/forma_glowna.h"
#include "app/lista_firm.h"
#include "app/sprawdz_kopie.h"
#include "platform/plik_ini.h"

namespace ramvel {

class IPostep;

class TGlowna {
public:
    // FormCreate: caption, settings file, stored choices.
    TGlowna(IWidokGlowny& widok, TPlikIni ustawienia);
    TGlowna(IWidokGlowny& widok, std::string plikUstawien) : TGlowna(widok, TPlikIni(std::move(plikUstawien))) {}
    // FormClose: stores the settings.
    ~TGlowna();
    TGlowna(const TGlowna&) = delete;
    TGlowna& operator=(const TGlowna&) = delete;

    TFormaGlowna& Forma() { return FForma; }
    const TFormaGlowna& Forma() const { return FForma; }
    void Odswiez() { FWidok.Odswiez(FForma); }

    // Handlers. Each runs inside ObsluzZdarzenie (obsluga.h) when the window calls it.
    void FormActivate();
    void FormClose();
    void rgRodzKopiiClick(int element);
    void btnAnulujClick();
    void btnCofnijClick();
    void rbRozpakDoFirmyClick();
    void rpRozpakWInneClick();
    void btnStartClick();
    void slbtnInnaLokClick();
    void slBtnRozpakujClick();
    void cmbKopieChange(int indeks);
    void cmbDataKopiiChange(int indeks);
    void cbAcceptClick(bool zaznaczony);
    void btnOdtworzClick();
    // "Sprawdź kopię" (glowna_sprawdz.cpp): the chosen backup checked, the report shown.
    void btnSprawdzClick();
    // "Cofnij odtworzenie" (glowna_sprawdz.cpp): after the user confirms, the
    // newest kept version of the chosen company's database is put back.
    void btnCofnijOdtworzenieClick();

    // Operations the other flows use.
    std::string NazwaPlikuBazy(const std::string& nazwaPodstawowa) const;
    void ZablokujPrzyciski(bool zablokuj);
    void PokazSciezkeRozpakowania(bool pokaz);
    std::string CzytajUstawienie(const std::string& sekcja, const std::string& klucz);
    void ZapiszUstawienie(const std::string& sekcja, const std::string& klucz, const std::string& wartosc);

    // Checks backup `kopia` of company `firma` of the catalogue and records
    // the run in the log (glowna_sprawdz.cpp).
    TWynikSprawdzenia SprawdzKopie(int firma, int kopia);
    // Puts back the newest kept version of database `nazwaPodstawowa` in the
    // database directory, records the run; true when it was put back. Refused
    // with a message while a restore or another take-back changes the
    // databases of the program directory or of that database directory.
    bool CofnijOdtworzenie(const std::string& nazwaPodstawowa);
    // The newest kept version of database `nazwaPodstawowa` in the database
    // directory of the last catalogue search; '' when there is none.
    std::string ZachowanaWersjaFirmy(const std::string& nazwaPodstawowa) const;

    // Whether the last check found the backup good.
    bool OstatnieSprawdzeniePoprawne() const { return FSprawdzeniePoprawne; }
    // Whether the last check reached a verdict on the backup, good or bad
    // (not: the server did not run, the user stopped it).
    bool OstatnieSprawdzenieWykonane() const { return FSprawdzenieWykonane; }
    // Whether the last restore ended with the success verdict.
    bool OstatnieOdtworzenieUdane() const { return FOdtworzenieUdane; }

    TListaFirm FListaFirm;  // the companies found by the last ZnajdzKopie
    std::string FKatalogBazy;
    std::string FRozszerzenieBazy;

private:
    // The restore (glowna_odtworz.cpp).
    void Odtworz();

    // The catalogue (glowna_katalog.cpp).
    void ZnajdzKopie();
    void SortujKopie();

    // The database file of `nazwaPodstawowa` in FKatalogBazy: the existing one
    // in any letter case, else the name as built.
    std::string PlikBazyFirmy(const std::string& nazwaPodstawowa) const;
    // CofniecieMozliwe for the chosen company.
    void UstawCofniecie();
    // The take-back itself, under the lock the caller holds, its log line
    // written. Its success verdict comes back in `werdykt`, for the caller to
    // show once the lock is released; a failure has been told.
    bool CofnijPodBlokada(const std::string& nazwaPodstawowa, std::string& werdykt);

    void WczytajUstawienia();
    void ZapiszUstawienia();

    IWidokGlowny& FWidok;
    TFormaGlowna FForma;
    std::unique_ptr<TPlikIni> FUstawienia;
    // The settings could not be read during this reading of them: told once.
    bool FBladUstawienZgloszony = false;
    std::unique_ptr<IPostep> FPostep;  // the shared progress window of the ZIP extraction
    bool FZamknieta = false;
    bool FOdtworzenieUdane = false;
    bool FSprawdzeniePoprawne = false;
    bool FSprawdzenieWykonane = false;
};

// "Ramvel dla programu Morvanta PRO " + the program's file version.
std::string TytulOknaGlownego();

}  // namespace ramvel
