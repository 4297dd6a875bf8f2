/*
 * Shows the archive engine's progress window as one terminal line and prints its error list as
 * plain lines. Each progress setter stores its text and redraws only when the text changed. A
 * redraw rebuilds the whole line, returns to its start with CR and clears the rest with ESC[K, so
 * the line overwrites itself. A progress window keeps a reference to the TOknaPakaKonsoli that
 * opened it for its stream, its switch and its interrupt callback, so that owner must outlive it.
 */
#include "ui/konsola/okna_paka_konsoli.h"

#include <unistd.h>

#include <ostream>

#include "platform/srodowisko.h"
#include "platform/zakonczenie.h"

namespace ramvel {

class TOknaPakaKonsoli::TOknoPostepu : public IOknoPostepuPaka {
public:
    TOknoPostepu(TOknaPakaKonsoli& okna) : FOkna(okna) {}
    // A last forced redraw shows the final values even if the throttle skipped them, then a line
    // end leaves the line standing; nothing is written if no line was ever drawn.
    ~TOknoPostepu() override {
        if (FWypisano) {
            Rysuj(true);
            FOkna.FPostep << "\n" << std::flush;
        }
    }

    void UstawTytul(const std::string& tytul) override { Zmien(FTytul, tytul); }
    void UstawNazwePliku(const std::string& nazwa) override { Zmien(FNazwa, nazwa); }
    void UstawPasekPliku(int, int) override {}
    // The line shows the overall bar as a percentage: at the end the bar is
    // full while the window's percentage label keeps its last value.
    void UstawPasekCalosci(int pozycja, int maksimum) override {
        // Example: 37 of 200 gives 3700 / 200 = 18, so "18 %"; the int64_t product keeps pozycja *
        // 100 from overflowing int, and a maximum of zero or less shows "0 %".
        Zmien(FProcent, std::to_string(maksimum > 0 ? int64_t{pozycja} * 100 / maksimum : 0) + " %");
    }
    void UstawProcent(const std::string&) override {}
    void UstawCzasOdPoczatku(const std::string& tekst) override { Zmien(FCzasOd, tekst); }
    void UstawCzasDoKonca(const std::string& tekst) override { Zmien(FCzasDo, tekst); }
    void UstawCzasCalkowity(const std::string&) override {}
    // A program ending on a signal stops the engine as Anuluj would.
    bool Anulowano() override { return (FOkna.FPrzerwano && FOkna.FPrzerwano()) || ZakonczenieZadane(); }

private:
    void Zmien(std::string& pole, const std::string& tekst) {
        if (pole == tekst)
            return;
        pole = tekst;
        Rysuj(false);
    }

    // At most ten times a second: a terminal that scrolls slowly must not
    // hold up the extraction.
    void Rysuj(bool zawsze) {
        if (!FOkna.FLiniaPostepu)
            return;
        const uint32_t teraz = LicznikMs();
        // The unsigned subtraction keeps the 100 ms test right across a wrap of the millisecond
        // counter.
        if (!zawsze && FWypisano && teraz - FOstatnio < 100)
            return;
        FOstatnio = teraz;
        FWypisano = true;
        std::string linia = FTytul + " | " + FNazwa + " | " + FProcent + " | " + FCzasOd;
        // An empty or zero remaining time adds nothing to the line.
        if (FCzasDo != "00:00:00" && !FCzasDo.empty())
            linia += " (do końca " + FCzasDo + ")";
        FOkna.FPostep << "\r" << ZnakiWidoczne(linia) << "\033[K" << std::flush;
    }

    TOknaPakaKonsoli& FOkna;
    std::string FTytul, FNazwa = "---", FProcent = "0 %", FCzasOd = "00:00:00", FCzasDo;
    uint32_t FOstatnio = 0;
    bool FWypisano = false;
};

TOknaPakaKonsoli::TOknaPakaKonsoli(TKonsola& konsola, bool liniaPostepu)
    : TOknaPakaKonsoli(konsola, liniaPostepu, konsola.Wyjscie()) {}

TOknaPakaKonsoli::TOknaPakaKonsoli(TKonsola& konsola, bool liniaPostepu, std::ostream& postep)
    : FKonsola(konsola), FPostep(postep), FLiniaPostepu(liniaPostepu) {}

// Whether standard error is a terminal only decides if the line is drawn; it is still written to
// the terminal's output stream.
TOknaPakaKonsoli::TOknaPakaKonsoli(TKonsola& konsola) : TOknaPakaKonsoli(konsola, isatty(STDERR_FILENO) == 1) {}

std::unique_ptr<IOknoPostepuPaka> TOknaPakaKonsoli::OtworzPostep() { return std::make_unique<TOknoPostepu>(*this); }

void TOknaPakaKonsoli::PokazListeBledow(const std::vector<std::string>& linie) {
    std::ostream& wyjscie = FKonsola.Wyjscie();
    wyjscie << "\n== Błędy - Komunikaty ==\n";
    for (const auto& linia : linie)
        wyjscie << ZnakiWidoczne(linia) << "\n";
    wyjscie << std::flush;
}

}  // namespace ramvel
