#pragma once
// The progress window of a long operation, as a small tool window that stays
// on screen while the operation runs inside the handler that started it. The
// logic gets it through PostepyQt as a proxy that does every call on the GUI
// thread (ui/qt/watek_gui.h).
#include <QPointer>
#include <QWidget>
#include <atomic>

#include "ui/postep.h"

class QFrame;
class QLabel;
class QProgressBar;
class QPushButton;

namespace ramvel {

class TAnimacja;

class TfPostepOp : public QWidget, public IPostep {
    Q_OBJECT
public:
    // Window heights with the caption and borders, by what the window holds.
    static constexpr int kWysokoscPrzerywalnego = 130;
    static constexpr int kWysokoscZPaskiem = 98;
    static constexpr int kWysokoscBezPaska = 77;
    // The caption and borders of the tool window those heights were drawn with
    // (outer 130 around a client of 103). The window manager draws its own
    // frame; the client keeps the height its controls were placed in.
    static constexpr int kRamka = 130 - 103;
    static constexpr int kSzerokoscKlienta = 351;

    TfPostepOp(const std::string& tekst, int64_t maksGlowny, int64_t maksDodatkowy, bool przerywalny,
               bool animacja, const std::string& tytul, QWidget* wlasciciel = nullptr);

    void UstawTekst(const std::string& tekst) override;
    void UstawPozycje(int64_t pozycja) override;
    void UstawMaks(int64_t maks) override;
    void UstawMaksDodatkowy(int64_t maks) override;
    void UstawPrzerywalny(bool przerywalny) override;
    void Pokaz() override;
    // Hides the window; a question it asked and that is still open is closed
    // as if answered "Nie": the work it asked about has ended.
    void Zamknij() override;
    bool Przerwano() const override { return FPrzerwano; }
    void TylkoCzekanie() override { FTylkoCzekanie = true; }

    // The window's end when its work lets it go: at once, or, while its
    // question's own event loop runs inside it, once that loop has given
    // control back (the question is closed first, as answered "Nie").
    void Usun();
    // Whether the question "Czy na pewno przerwać?" is open now.
    bool Pyta() const { return FPytaOPrzerwanie; }

    // The outer height the window stands for: 130, 98 or 77.
    int Wysokosc() const { return height() + kRamka; }

    QFrame* Panel;
    QLabel* L_Opis;
    TAnimacja* Animate1;
    QLabel* Image1;
    QFrame* Bevel2;
    QProgressBar* PB_main1;
    QProgressBar* PB_main2;
    QPushButton* BB_Przerwij;

protected:
    void keyPressEvent(QKeyEvent* zdarzenie) override;
    void closeEvent(QCloseEvent* zdarzenie) override;

private:
    void UstawWysokosc();
    void Przerwij();
    // A bar holds an int: larger counts are scaled down to fit.
    int NaPasek(int64_t wartosc) const;

    // Hidden, it gives the keyboard focus back to the window it took it from.
    void OddajFokus();

    bool FPrzerywalny = false;
    bool FTylkoCzekanie = false;
    QPointer<QWidget> FMialFokus;  // the window active before this one took the focus
    std::atomic<bool> FPrzerwano = false;  // set on the GUI thread, read by the operation
    bool FAnimacja = false;
    bool FPytaOPrzerwanie = false;
    bool FDoUsuniecia = false;
    int64_t FSkala = 1;  // units of the main count per step of PB_main1
};

// Makes TfPostepOp windows owned by the main window (ui/qt/okno_glowne.h).
IPostepy& PostepyQt();

}  // namespace ramvel
