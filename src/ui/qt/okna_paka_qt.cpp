/*
 * Implements the archive engine's Qt windows: a progress dialog with two bars, time labels and an
 * Anuluj button, and a modal list of error lines. The engine reaches them through IOknaPaka from
 * any thread. The progress dialog is built and deleted on the GUI thread, its label and bar
 * changes go through a TZmianyNaWatkuGui keyed by the widget, and cancelling sets an atomic flag
 * the engine polls. When the engine runs on the GUI thread itself, that polling also lets pending
 * events run.
 */
#include "ui/qt/okna_paka_qt.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

#include "platform/srodowisko.h"
#include "platform/zakonczenie.h"
#include "ui/qt/okno_glowne.h"
#include "ui/qt/watek_gui.h"

namespace ramvel {
namespace {

// Converts with an explicit length, so the bytes are read as UTF-8 up to size(), zero bytes
// included.
QString Q(const std::string& tekst) { return QString::fromUtf8(tekst.data(), static_cast<qsizetype>(tekst.size())); }

QLabel* Etykieta(QWidget* rodzic, const char* nazwa, const QString& tekst, const QRect& miejsce) {
    auto* etykieta = new QLabel(tekst, rodzic);
    etykieta->setObjectName(nazwa);
    etykieta->setGeometry(miejsce);
    return etykieta;
}

QProgressBar* Pasek(QWidget* rodzic, const char* nazwa, const QRect& miejsce) {
    auto* pasek = new QProgressBar(rodzic);
    pasek->setObjectName(nazwa);
    pasek->setGeometry(miejsce);
    // 0..100 at 0 until the engine sends its first position.
    pasek->setRange(0, 100);
    pasek->setValue(0);
    pasek->setTextVisible(false);
    return pasek;
}

void Wysrodkuj(QWidget* okno) {
    if (const QScreen* ekran = okno->screen())
        okno->move(ekran->availableGeometry().center() - okno->rect().center());
}

// A bar whose maximum is 0 would turn into Qt's busy indicator.
void UstawPasek(QProgressBar* pasek, int pozycja, int maksimum) {
    // For example (5, 0) gives the range 0..1 at 0, an empty bar, while (5, 10) shows half.
    pasek->setRange(0, maksimum > 0 ? maksimum : 1);
    pasek->setValue(maksimum > 0 ? pozycja : 0);
    // repaint draws at once, since an engine on the GUI thread may not let the event loop run
    // between updates.
    pasek->repaint();
}

void UstawEtykiete(QLabel* etykieta, const std::string& tekst) {
    etykieta->setText(Q(tekst));
    // Painted at once for the same reason as the bars.
    etykieta->repaint();
}

// Made, changed and destroyed on the GUI thread, whichever thread the engine
// runs on.
class TOknoPostepuQt : public IOknoPostepuPaka {
public:
    TOknoPostepuQt()
        : FOkno(NaWatkuGui([] {
              auto* okno = new TfwinPak(OknoGlowne());
              // Shown and painted at once, so the window is on screen before the engine's first
              // step.
              okno->show();
              okno->repaint();
              return okno;
          })),
          FZmiany(FOkno.get()) {}
    void UstawTytul(const std::string& tytul) override {
        // Captures by reference; the title is set inside the call given to NaWatkuGui.
        NaWatkuGui([&] { FOkno->setWindowTitle(Q(tytul)); });
    }
    bool NaEkranie() const override { return true; }
    void UstawNazwePliku(const std::string& nazwa) override { ZmienEtykiete(FOkno->L_fileName, nazwa); }
    void UstawPasekPliku(int pozycja, int maksimum) override { ZmienPasek(FOkno->PB_file, pozycja, maksimum); }
    void UstawPasekCalosci(int pozycja, int maksimum) override { ZmienPasek(FOkno->PB_all, pozycja, maksimum); }
    void UstawProcent(const std::string& tekst) override { ZmienEtykiete(FOkno->L_proc, tekst); }
    void UstawCzasOdPoczatku(const std::string& tekst) override { ZmienEtykiete(FOkno->L_elapsed, tekst); }
    void UstawCzasDoKonca(const std::string& tekst) override { ZmienEtykiete(FOkno->L_estimated, tekst); }
    void UstawCzasCalkowity(const std::string& tekst) override { ZmienEtykiete(FOkno->L_all, tekst); }
    // Polled by the engine between steps; the flag is atomic because the Anuluj click writes it on
    // the GUI thread.
    bool Anulowano() override {
        // On a worker the GUI thread delivers the click by itself. An engine
        // run on the GUI thread never yields: the click arrives here, at most
        // twenty times a second so that the extraction keeps its pace.
        if (NaWatkuGuiTeraz()) {
            const uint32_t teraz = LicznikMs();
            // Unsigned subtraction keeps the test right across a counter wrap: a FOstatnio of
            // 4294967290 and a teraz of 44 give 50.
            if (teraz - FOstatnio >= 50) {
                FOstatnio = teraz;
                // Delivers pending events, the Anuluj click among them, which would otherwise
                // never arrive while the engine holds the GUI thread.
                QCoreApplication::processEvents();
            }
        }
        // A program ending on a signal stops the engine as Anuluj would.
        return FOkno->Anulowano || ZakonczenieZadane();
    }

private:
    void ZmienEtykiete(QLabel* etykieta, const std::string& tekst) {
        // The text is captured by value, so the change does not depend on the caller's string.
        FZmiany.Zmien(etykieta, [etykieta, tekst] { UstawEtykiete(etykieta, tekst); });
    }
    void ZmienPasek(QProgressBar* pasek, int pozycja, int maksimum) {
        // The widget, position and maximum are copied into the change.
        FZmiany.Zmien(pasek, [=] { UstawPasek(pasek, pozycja, maksimum); });
    }

    std::unique_ptr<TfwinPak, TUsunNaWatkuGui> FOkno;
    TZmianyNaWatkuGui FZmiany;
    // Starts at construction, so the first processEvents comes at least 50 ms after the window
    // opens.
    uint32_t FOstatnio = LicznikMs();
};

class TOknaPakaQt : public IOknaPaka {
public:
    // Each call opens a new progress window, deleted when the returned object is destroyed.
    std::unique_ptr<IOknoPostepuPaka> OtworzPostep() override { return std::make_unique<TOknoPostepuQt>(); }
    void PokazListeBledow(const std::vector<std::string>& linie) override {
        NaWatkuGui([&] {
            // A program ending on a signal waits for nobody to read the list.
            if (ZakonczenieZadane())
                return;
            // On the stack and owned by the main window: exec blocks until Zamknij or the close
            // box, and the dialog goes at scope end.
            TfwinPakError okno(linie, OknoGlowne());
            okno.exec();
        });
    }
};

}  // namespace

TfwinPak::TfwinPak(QWidget* rodzic)
    : QDialog(rodzic, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {
    setObjectName("fwinPak");
    // Fixed size; the absolute geometries below are laid out for 413 by 139.
    setFixedSize(413, 139);
    Label1 = Etykieta(this, "Label1", "Plik:", {8, 8, 40, 16});
    L_fileName = Etykieta(this, "L_fileName", "---", {48, 8, 357, 16});
    PB_file = Pasek(this, "PB_file", {8, 28, 397, 16});
    Label3 = Etykieta(this, "Label3", "Czas od począkku:", {8, 52, 190, 16});
    L_elapsed = Etykieta(this, "L_elapsed", "00:00:00", {200, 52, 80, 16});
    Label5 = Etykieta(this, "Label5", "Przewidywany czas do końca:", {8, 70, 190, 16});
    L_estimated = Etykieta(this, "L_estimated", "00:00:00", {200, 70, 80, 16});
    Label7 = Etykieta(this, "Label7", "Przewidywany czas całkowity:", {8, 88, 190, 16});
    L_all = Etykieta(this, "L_all", "00:00:00", {200, 88, 80, 16});
    L_proc = Etykieta(this, "L_proc", "00 %", {320, 88, 85, 16});
    L_proc->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    PB_all = Pasek(this, "PB_all", {8, 112, 397, 18});
    auto* przycisk = new QPushButton("Anuluj", this);
    przycisk->setObjectName("Button1");
    przycisk->setGeometry(320, 54, 85, 26);
    // The button only sets the flag; the window stays until the engine sees it through Anulowano
    // and ends.
    connect(przycisk, &QPushButton::clicked, this, [this] { Anulowano = true; });
    // Centred once, at construction, on its screen's available area.
    Wysrodkuj(this);
}

// Ignored, so neither Alt+F4 nor the window system can close the dialog.
void TfwinPak::closeEvent(QCloseEvent* zdarzenie) { zdarzenie->ignore(); }

TfwinPakError::TfwinPakError(const std::vector<std::string>& linie, QWidget* rodzic) : QDialog(rodzic) {
    setObjectName("fwinPakError");
    setWindowTitle("Błędy - Komunikaty");
    // resize rather than a fixed size, so the user may enlarge the list.
    resize(456, 306);
    auto* uklad = new QVBoxLayout(this);
    auto* memo = new QPlainTextEdit(this);
    memo->setObjectName("Memo1");
    memo->setReadOnly(true);
    memo->setLineWrapMode(QPlainTextEdit::NoWrap);
    memo->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    QString tekst;
    for (size_t i = 0; i < linie.size(); ++i)
        tekst += (i ? "\n" : "") + Q(linie[i]);
    memo->setPlainText(tekst);
    uklad->addWidget(memo, 1);
    auto* dol = new QHBoxLayout;
    dol->addStretch(1);
    auto* przycisk = new QPushButton("Zamknij", this);
    przycisk->setObjectName("Button1");
    connect(przycisk, &QPushButton::clicked, this, &QDialog::accept);
    dol->addWidget(przycisk);
    uklad->addLayout(dol);
    Wysrodkuj(this);
}

IOknaPaka& OknaPakaQt() {
    // A function-local static: the one instance InstalujFrontQt installs.
    static TOknaPakaQt okna;
    return okna;
}

}  // namespace ramvel
