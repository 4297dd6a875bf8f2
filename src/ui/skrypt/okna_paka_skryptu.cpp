/*
 * Scripted progress windows of the archive engine. Each OtworzPostep call counts one opening and
 * creates a TOknoPostepu that writes into the owner's single TStanOknaPaka, so the last window's
 * state can still be read after it closes. Its setters update that state, write selected texts to
 * the transcript and call the PoZmianie observer. Anulowano checks the AnulujGdy condition against
 * the current state.
 */
#include "ui/skrypt/okna_paka_skryptu.h"

namespace ramvel {

class TOknaPakaSkryptu::TOknoPostepu : public IOknoPostepuPaka {
public:
    explicit TOknoPostepu(TOknaPakaSkryptu& okna) : FOkna(okna) {
        // A new window resets the state to its defaults, so it replaces the previous window's
        // values; two windows open at the same time would share one state.
        FOkna.FStan = TStanOknaPaka{};
        FOkna.FStan.Otwarte = true;
        FOkna.FSkrypt.Zapisz("Postęp: otwarte");
    }
    ~TOknoPostepu() override {
        FOkna.FStan.Otwarte = false;
        FOkna.FSkrypt.Zapisz("Postęp: zamknięte");
    }

    void UstawTytul(const std::string& tytul) override { Zmien(Stan().Tytul, tytul, "tytuł"); }
    void UstawNazwePliku(const std::string& nazwa) override { Zmien(Stan().NazwaPliku, nazwa, "plik"); }
    void UstawPasekPliku(int pozycja, int maksimum) override {
        Stan().PozycjaPliku = pozycja;
        Stan().MaksimumPliku = maksimum;
        Zmiana();
    }
    void UstawPasekCalosci(int pozycja, int maksimum) override {
        Stan().PozycjaCalosci = pozycja;
        Stan().MaksimumCalosci = maksimum;
        Zmiana();
    }
    void UstawProcent(const std::string& tekst) override { Zmien(Stan().Procent, tekst, nullptr); }
    void UstawCzasOdPoczatku(const std::string& tekst) override { Zmien(Stan().CzasOdPoczatku, tekst, nullptr); }
    void UstawCzasDoKonca(const std::string& tekst) override { Zmien(Stan().CzasDoKonca, tekst, "do końca"); }
    void UstawCzasCalkowity(const std::string& tekst) override { Zmien(Stan().CzasCalkowity, tekst, "całkowity"); }
    bool Anulowano() override {
        // Once the condition holds, the window stays cancelled and "Postęp: Anuluj" is written
        // only once; with no condition set, it is never cancelled.
        if (!FAnulowano && FOkna.FAnulujGdy && FOkna.FAnulujGdy(FOkna.FStan)) {
            FAnulowano = true;
            FOkna.FSkrypt.Zapisz("Postęp: Anuluj");
        }
        return FAnulowano;
    }

private:
    TStanOknaPaka& Stan() { return FOkna.FStan; }
    // The observer sees the whole state after every control change, bars included.
    void Zmiana() {
        if (FOkna.FPoZmianie)
            FOkna.FPoZmianie(FOkna.FStan);
    }
    // Only the texts a test reads are written to the transcript; bars and
    // percentages change with every block.
    void Zmien(std::string& pole, const std::string& tekst, const char* doPrzebiegu) {
        pole = tekst;
        if (doPrzebiegu)
            FOkna.FSkrypt.Zapisz(std::string("Postęp: ") + doPrzebiegu + " " + tekst);
        Zmiana();
    }

    TOknaPakaSkryptu& FOkna;
    bool FAnulowano = false;
};

TOknaPakaSkryptu::TOknaPakaSkryptu(TSkrypt& skrypt) : FSkrypt(skrypt) {}

std::unique_ptr<IOknoPostepuPaka> TOknaPakaSkryptu::OtworzPostep() {
    ++FOtwarcia;
    return std::make_unique<TOknoPostepu>(*this);
}

void TOknaPakaSkryptu::PokazListeBledow(const std::vector<std::string>& linie) {
    std::string tekst;
    // Example: {"a", "b"} gives "a\nb"; an empty list gives a step with empty text.
    for (size_t i = 0; i < linie.size(); ++i)
        tekst += (i ? "\n" : "") + linie[i];
    FSkrypt.Krok("Błędy - Komunikaty", tekst, "Zamknij");
}

}  // namespace ramvel
