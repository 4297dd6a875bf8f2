#include "ui/qt/postep_op.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <algorithm>
#include <climits>

#include "ui/qt/animacja.h"
#include "ui/qt/okno_glowne.h"
#include "ui/qt/okno_komunikat.h"
#include "ui/qt/zdarzenia_qt.h"
#include "ui/qt/watek_gui.h"

namespace ramvel {
namespace {

QProgressBar* NowyPasek(QWidget* rodzic, const QRect& miejsce) {
    auto* pasek = new QProgressBar(rodzic);
    pasek->setGeometry(miejsce);
    pasek->setRange(0, 100);
    pasek->setValue(0);
    pasek->setTextVisible(false);
    return pasek;
}

// The window goes on the GUI thread, and only when no question's loop runs
// inside it.
struct TUsunPostep {
    void operator()(TfPostepOp* okno) const {
        NaWatkuGui([okno] { okno->Usun(); });
    }
};

// The window as the logic holds it: every call, and the window's end, on the
// GUI thread; the interrupt flag is read where the logic runs.
class TPostepNaWatkuGui : public IPostep {
public:
    explicit TPostepNaWatkuGui(TfPostepOp* okno) : FOkno(okno), FZmiany(okno) {}
    // The two a worker sets often (a server line, a bar after every block)
    // go without waiting for the paint; the rest changes the window's shape.
    void UstawTekst(const std::string& tekst) override {
        FZmiany.Zmien(FOkno->L_Opis, [okno = FOkno.get(), tekst] { okno->UstawTekst(tekst); });
    }
    void UstawPozycje(int64_t pozycja) override {
        FZmiany.Zmien(FOkno->PB_main1, [okno = FOkno.get(), pozycja] { okno->UstawPozycje(pozycja); });
    }
    void UstawMaks(int64_t maks) override { NaWatkuGui([&] { FOkno->UstawMaks(maks); }); }
    void UstawMaksDodatkowy(int64_t maks) override { NaWatkuGui([&] { FOkno->UstawMaksDodatkowy(maks); }); }
    void UstawPrzerywalny(bool przerywalny) override { NaWatkuGui([&] { FOkno->UstawPrzerywalny(przerywalny); }); }
    void Pokaz() override { NaWatkuGui([&] { FOkno->Pokaz(); }); }
    void Zamknij() override { NaWatkuGui([&] { FOkno->Zamknij(); }); }
    bool Przerwano() const override { return FOkno->Przerwano(); }
    void TylkoCzekanie() override { NaWatkuGui([&] { FOkno->TylkoCzekanie(); }); }

private:
    std::unique_ptr<TfPostepOp, TUsunPostep> FOkno;
    TZmianyNaWatkuGui FZmiany;
};

class TPostepyQt : public IPostepy {
public:
    std::unique_ptr<IPostep> Utworz(const std::string& tekst, int64_t maksGlowny, int64_t maksDodatkowy,
                                    bool przerywalny, bool animacja, const std::string& tytul) override {
        return std::make_unique<TPostepNaWatkuGui>(NaWatkuGui([&] {
            return new TfPostepOp(tekst, maksGlowny, maksDodatkowy, przerywalny, animacja, tytul, OknoGlowne());
        }));
    }
};

}  // namespace

TfPostepOp::TfPostepOp(const std::string& tekst, int64_t maksGlowny, int64_t maksDodatkowy, bool przerywalny,
                       bool animacja, const std::string& tytul, QWidget* wlasciciel)
    : QWidget(wlasciciel, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {
    setWindowTitle(QString::fromUtf8(kTytulPostepu));
    setFixedSize(kSzerokoscKlienta, 103);

    Panel = new QFrame(this);
    Panel->setFrameStyle(QFrame::Panel | QFrame::Raised);
    Panel->setGeometry(rect());

    L_Opis = new QLabel(QStringLiteral("Tytuł"), Panel);
    L_Opis->setGeometry(48, 9, 292, 32);
    L_Opis->setWordWrap(true);
    L_Opis->setTextFormat(Qt::PlainText);
    L_Opis->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    QFont czcionkaOpisu = L_Opis->font();
    czcionkaOpisu.setPixelSize(12);
    L_Opis->setFont(czcionkaOpisu);

    Animate1 = new TAnimacja(Panel);
    Animate1->setGeometry(12, 11, 16, 16);

    Image1 = new QLabel(Panel);
    Image1->setGeometry(9, 9, 32, 32);
    Image1->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxInformation).pixmap(32, 32));
    Image1->hide();

    Bevel2 = new QFrame(Panel);
    Bevel2->setFrameStyle(QFrame::Panel | QFrame::Raised);
    Bevel2->setGeometry(9, 49, 333, 14);

    PB_main1 = NowyPasek(Panel, QRect(10, 50, 331, 12));
    PB_main2 = NowyPasek(Panel, QRect(176, 50, 164, 12));
    PB_main2->hide();

    BB_Przerwij = new QPushButton(QStringLiteral("Przerwij"), Panel);
    BB_Przerwij->setGeometry(138, 68, 75, 25);
    BB_Przerwij->hide();
    connect(BB_Przerwij, &QPushButton::clicked, this, &TfPostepOp::Przerwij);

    UstawTekst(tekst);
    UstawPrzerywalny(przerywalny);
    FAnimacja = animacja;
    UstawMaks(maksGlowny);
    UstawMaksDodatkowy(maksDodatkowy);
    if (!tytul.empty())
        setWindowTitle(QString::fromStdString(tytul));
}

void TfPostepOp::UstawTekst(const std::string& tekst) {
    L_Opis->setText(QString::fromStdString(tekst));
    // An operation run on the GUI thread itself keeps the event loop waiting:
    // paint now, or the text would show only after it ends. The same goes for
    // the animation. (One on the worker has the loop paint for it.)
    L_Opis->repaint();
    if (!Animate1->isHidden())
        Animate1->NastepnaKlatka();
}

int TfPostepOp::NaPasek(int64_t wartosc) const {
    return static_cast<int>(std::clamp<int64_t>(wartosc / FSkala, 0, INT_MAX));
}

void TfPostepOp::UstawPozycje(int64_t pozycja) {
    // A position past the end fills the bar (QProgressBar would ignore it).
    PB_main1->setValue(std::min(NaPasek(pozycja), PB_main1->maximum()));
}

void TfPostepOp::UstawMaks(int64_t maks) {
    FSkala = maks > INT_MAX ? maks / INT_MAX + 1 : 1;
    PB_main1->setMaximum(NaPasek(maks));
    const bool pasek = maks > 0;
    PB_main1->setVisible(pasek);
    Bevel2->setVisible(pasek);
    const bool animacja = !pasek || FAnimacja;
    Animate1->setVisible(animacja);
    Animate1->Uruchom(animacja);
    Image1->setVisible(!animacja);
    UstawWysokosc();
}

void TfPostepOp::UstawMaksDodatkowy(int64_t maks) {
    PB_main2->setMaximum(static_cast<int>(std::clamp<int64_t>(maks, 0, INT_MAX)));
    PB_main2->setVisible(maks > 0);
    PB_main1->resize(maks > 0 ? 164 : 331, PB_main1->height());
    PB_main1->repaint();
    L_Opis->repaint();
}

void TfPostepOp::UstawPrzerywalny(bool przerywalny) {
    FPrzerywalny = przerywalny;
    BB_Przerwij->setVisible(przerywalny);
    UstawWysokosc();
}

void TfPostepOp::UstawWysokosc() {
    const int wysokosc = FPrzerywalny          ? kWysokoscPrzerywalnego
                         : !PB_main1->isHidden() ? kWysokoscZPaskiem
                                                 : kWysokoscBezPaska;
    setFixedSize(kSzerokoscKlienta, wysokosc - kRamka);
    Panel->setGeometry(rect());
}

void TfPostepOp::Pokaz() {
    if (isHidden()) {
        if (QScreen* ekran = screen())
            move(ekran->availableGeometry().center() - rect().center());
        show();
        raise();
        // The user's Escape must reach the window of the work now running,
        // not the main window, which takes no keys while it works. A window
        // that only says what is awaited leaves the focus where it is.
        if (!FTylkoCzekanie) {
            QWidget* aktywne = QApplication::activeWindow();
            if (aktywne != this)
                FMialFokus = aktywne;
            activateWindow();
        }
        // Unlike the system this was drawn for, an X11 window is mapped and
        // exposed through the event queue; for an operation on the GUI thread
        // itself nothing would show until it ends without one pass over it.
        // User input stays queued.
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    }
    repaint();
}

void TfPostepOp::Zamknij() {
    hide();
    OddajFokus();
    ZamknijKomunikatyOkna(this);
}

void TfPostepOp::OddajFokus() {
    // Only a focus this window still holds: another window the user or the
    // work has brought up since keeps it.
    const QWidget* aktywne = QApplication::activeWindow();
    if (FMialFokus && FMialFokus->isVisible() && (aktywne == nullptr || aktywne == this))
        FMialFokus->activateWindow();
    FMialFokus.clear();
}

void TfPostepOp::Usun() {
    if (!FPytaOPrzerwanie) {
        delete this;
        return;
    }
    FDoUsuniecia = true;
    Zamknij();
}

void TfPostepOp::keyPressEvent(QKeyEvent* zdarzenie) {
    if (zdarzenie->key() == Qt::Key_Escape && FTylkoCzekanie)
        return;
    if (zdarzenie->key() == Qt::Key_Escape) {
        // A job that watches Escape itself (the ZIP extraction) stops on this
        // very press: that stop is the answer, and a question would be left
        // over it.
        if (!TZdarzeniaQt::EscapeObserwowany())
            Przerwij();
        return;
    }
    QWidget::keyPressEvent(zdarzenie);
}

void TfPostepOp::closeEvent(QCloseEvent* zdarzenie) {
    // The window has no close box, but a window manager closes any window on
    // request: take that for Escape rather than losing the window unasked.
    if (zdarzenie->spontaneous()) {
        zdarzenie->ignore();
        if (!FTylkoCzekanie)
            Przerwij();
        return;
    }
    QWidget::closeEvent(zdarzenie);
}

void TfPostepOp::Przerwij() {
    // The question runs its own event loop: a second Escape meanwhile must not
    // ask again on top of it.
    if (FPrzerwano || FPytaOPrzerwanie)
        return;
    FPytaOPrzerwanie = true;
    // An operation on the worker goes on meanwhile and may end before the
    // question is answered: then the question is closed as "Nie" and the
    // window is deleted only here, after the question's loop (Usun).
    bool przerwac = false;
    {
        const TWlascicielKomunikatow wlasciciel(this);
        przerwac = PotwierdzPrzerwanie();
    }
    FPytaOPrzerwanie = false;
    if (FDoUsuniecia) {
        deleteLater();
        return;
    }
    if (przerwac) {
        FPrzerwano = true;
        hide();
        OddajFokus();
    }
}

IPostepy& PostepyQt() {
    static TPostepyQt postepy;
    return postepy;
}

}  // namespace ramvel
