#pragma once
// The main window: draws TFormaGlowna and forwards every user action to TGlowna.
// The long handlers ("Start", "Odtwórz", the browse buttons) run on a worker
// thread; meanwhile the window takes no input and refuses to close, and the
// flow reaches the windows through the ui/ interfaces, each of which does its
// work on the GUI thread (ui/qt/watek_gui.h).
#include <QWidget>
#include <atomic>
#include <functional>
#include <memory>
#include <thread>

#include "app/forma_glowna.h"

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QToolButton;

namespace ramvel {

class TGlowna;

class TfGlowna : public QWidget, public IWidokGlowny {
    Q_OBJECT
public:
    TfGlowna();
    ~TfGlowna() override;

    TGlowna& Logika() { return *FLogika; }

    void Odswiez(const TFormaGlowna& forma) override;
    void Zamknij() override;
    void FokusNaAkceptacji() override;
    void FokusNaPathInnaLok() override;

    // Whether a handler's work runs on the worker now.
    bool Pracuje() const { return FPracuje; }
    // Runs this thread's events until the work has ended.
    void DoczekajKoncaPracy();
    // The program was told to end (SIGTERM, SIGINT): every modal window is
    // closed with the answer that ends it and the window closes as
    // "Wyjście" would, at once when idle, else once the work, which stops as
    // if cancelled (platform/zakonczenie.h), has ended. GUI thread.
    void ZakonczNaSygnal();

protected:
    void closeEvent(QCloseEvent* zdarzenie) override;
    void keyPressEvent(QKeyEvent* zdarzenie) override;
    bool eventFilter(QObject* obiekt, QEvent* zdarzenie) override;

private:
    // Drops the mouse and key input meant for the window while work runs.
    class TBlokada : public QObject {
    public:
        explicit TBlokada(TfGlowna& okno) : FOkno(okno) {}
        bool eventFilter(QObject* obiekt, QEvent* zdarzenie) override;

    private:
        TfGlowna& FOkno;
    };

    void ZbudujStrone1();
    void ZbudujStrone2();
    void Narysuj(const TFormaGlowna& forma);
    // A short handler, at once on this thread.
    void Obsluz(const std::function<void()>& akcja);
    // A long handler, on the worker; ignored while one runs.
    void ObsluzWTle(std::function<void()> akcja);
    void KoniecPracy();

    QWidget* panRodzKopii = nullptr;
    QWidget* panOdtworz = nullptr;
    QButtonGroup* rgRodzKopii = nullptr;
    QLabel* imgKopia[3] = {};
    QLineEdit* edPathInnaLok = nullptr;
    QToolButton* slbtnInnaLok = nullptr;
    QPushButton* btnStart = nullptr;
    QPushButton* btnAnuluj = nullptr;

    QComboBox* cmbKopie = nullptr;
    QComboBox* cmbDataKopii = nullptr;
    QLabel* labIdent = nullptr;
    QLabel* labOpis = nullptr;
    QLabel* labDataCzas = nullptr;
    QLabel* labIlDysk = nullptr;
    QLabel* L_DaneLic = nullptr;
    QLabel* L_DaneProg = nullptr;
    QCheckBox* cbAccept = nullptr;
    QRadioButton* rbRozpakDoFirmy = nullptr;
    QRadioButton* rpRozpakWInne = nullptr;
    QLineEdit* edPathRozpakuj = nullptr;
    QToolButton* slBtnRozpakuj = nullptr;
    QPushButton* btnCofnij = nullptr;
    QPushButton* btnOdtworz = nullptr;
    QPushButton* btnWyjscie = nullptr;
    QPushButton* btnSprawdz = nullptr;  // "Sprawdź kopię"
    QPushButton* btnCofnijOdtworzenie = nullptr;  // "Cofnij ostatnie odtworzenie"

    std::unique_ptr<TGlowna> FLogika;
    std::thread FPraca;
    std::atomic<bool> FPracuje = false;
    bool FZamknijPoPracy = false;
    TBlokada FBlokada{*this};
    bool FOdswiezanie = false;
    bool FPierwszaAktywacja = true;
};

}  // namespace ramvel
