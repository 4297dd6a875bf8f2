#pragma once
// The message window: sized to its text and buttons, rich text from the
// message markup, closed only by one of its buttons.
#include <QDialog>
#include <vector>

#include "ui/komunikaty.h"

class QTextEdit;
class QPushButton;

namespace ramvel {

class TOknoKomunikat : public QDialog {
    Q_OBJECT
public:
    TOknoKomunikat(const std::string& tresc, const std::vector<TKomPrzycisk>& przyciski, TKomPrzycisk domyslny,
                   TKomRodzaj rodzaj, QWidget* rodzic = nullptr);

    TKomPrzycisk Wynik() const { return FWynik; }
    // Closes the window with `odpowiedz`, as if that button was pressed, for
    // a question whose work ended or whose program is ending.
    void Zakoncz(TKomPrzycisk odpowiedz) { Nacisnieto(odpowiedz); }
    // The answer that ends what asked: Anuluj, else Nie, else the default.
    TKomPrzycisk OdpowiedzKonczaca() const { return FKonczaca; }
    QTextEdit* PoleTekstu() const { return FTekst; }
    QPushButton* PrzyciskDomyslny() const { return FDomyslny; }
    const std::vector<QPushButton*>& Przyciski() const { return FPrzyciski; }

protected:
    void closeEvent(QCloseEvent* zdarzenie) override;
    void keyPressEvent(QKeyEvent* zdarzenie) override;
    bool eventFilter(QObject* obiekt, QEvent* zdarzenie) override;

private:
    void Nacisnieto(TKomPrzycisk przycisk);
    void DopasujTekst(int liczbaPrzyciskow, int szerokoscEkranu);

    QTextEdit* FTekst = nullptr;
    QPushButton* FDomyslny = nullptr;
    std::vector<QPushButton*> FPrzyciski;
    TKomPrzycisk FWynik;
    TKomPrzycisk FKonczaca;
    bool FMoznaZamknac = false;
};

class TKomunikatyQt : public IKomunikaty {
public:
    TKomPrzycisk Pokaz(const std::string& tresc, const std::vector<TKomPrzycisk>& przyciski,
                       TKomPrzycisk domyslny, TKomRodzaj rodzaj) override;
};

// The window a message shown now belongs to, for the scope of one question
// asked from a window of its own (the progress window's "Czy na pewno
// przerwać?"): that window owns it and may close it. Otherwise a message
// belongs to the modal window in front, else to the main window.
class TWlascicielKomunikatow {
public:
    explicit TWlascicielKomunikatow(QWidget* okno);
    ~TWlascicielKomunikatow();
    TWlascicielKomunikatow(const TWlascicielKomunikatow&) = delete;
    TWlascicielKomunikatow& operator=(const TWlascicielKomunikatow&) = delete;

private:
    QWidget* FPoprzedni;
};

// Closes, with their ending answer, the messages `okno` owns: its work ended
// or it must go, and nobody is left for the answer to reach.
void ZamknijKomunikatyOkna(QWidget* okno);

// The program ends on a signal: every modal window open now is closed with
// the answer that ends it (messages their ending answer, the other dialogs
// their cancel). Messages asked afterwards get that answer without a window.
void ZamknijOknaModalne();

// Fills a rich-text area from the message markup.
void WypelnijTekstKomunikatu(QTextEdit* pole, const std::string& tresc);

}  // namespace ramvel
