/*
 * Builds the database error dialog and shows it modally from any thread. One dialog is created on
 * first use, kept behind a QPointer and refilled for every message; a post routine deletes it
 * before the application goes. Pokaz turns CR and CR LF into line ends, fills the dialog and runs
 * it on the GUI thread. Inside it, the details button and the context menu item stay in step: the
 * item toggles the button, and the button switches the stacked page and checks the item.
 */
#include "ui/qt/ib_error_wnd.h"

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QStackedWidget>
#include <QStyle>
#include <QTimer>
#include <QVBoxLayout>

#include "platform/zakonczenie.h"
#include "ui/qt/watek_gui.h"

namespace ramvel {
namespace {

// A fixed client size; both stacked pages share this area, so switching to the details does not
// resize the window.
constexpr int kSzerokosc = 419;
constexpr int kWysokosc = 157;

// Texts from the server and the tables end their lines with CR or CR LF.
QString ZwyklymiLiniami(const std::string& tekst) {
    QString wynik = QString::fromStdString(tekst);
    // CR LF must go first: replacing lone CRs first would turn each CR LF into two line ends. For
    // example "a\r\nb\rc" becomes "a\nb\nc".
    wynik.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    wynik.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return wynik;
}

QPointer<TfIbErrorWnd>& Wspolne() {
    // The QPointer turns null if the dialog is deleted, and Okno then builds a new one.
    static QPointer<TfIbErrorWnd> okno;
    return okno;
}

// The window is a top-level widget; it must go before the application does.
void UsunWspolne() { delete Wspolne().data(); }

}  // namespace

TfIbErrorWnd::TfIbErrorWnd(QWidget* rodzic) : QDialog(rodzic) {
    setWindowTitle(QString::fromUtf8(kTytulOknaBleduBazy));
    // A dialog frame with the system menu only.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint);
    setFixedSize(kSzerokosc, kWysokosc);

    auto* uklad = new QVBoxLayout(this);
    uklad->setContentsMargins(6, 6, 6, 6);
    uklad->setSpacing(6);

    Notebook1 = new QStackedWidget(this);
    auto* strona0 = new QWidget(Notebook1);
    auto* ukladStrony0 = new QHBoxLayout(strona0);
    ukladStrony0->setContentsMargins(4, 4, 4, 4);
    Ikona = new QLabel(strona0);
    Ikona->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxWarning).pixmap(32, 32));
    Ikona->setFixedSize(32, 32);
    Ikona->setAlignment(Qt::AlignTop);
    L_except = new QLabel(strona0);
    L_except->setWordWrap(true);
    // Plain text, so characters that look like markup in a server message are shown as they are.
    L_except->setTextFormat(Qt::PlainText);
    L_except->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    QFont czcionka = L_except->font();
    czcionka.setPixelSize(13);
    L_except->setFont(czcionka);
    ukladStrony0->addWidget(Ikona, 0, Qt::AlignTop);
    ukladStrony0->addWidget(L_except, 1);

    auto* strona1 = new QWidget(Notebook1);
    strona1->setObjectName(QStringLiteral("Sczegoly"));
    auto* ukladStrony1 = new QVBoxLayout(strona1);
    ukladStrony1->setContentsMargins(0, 0, 0, 0);
    M_details = new QPlainTextEdit(strona1);
    M_details->setReadOnly(true);
    M_details->setFrameShape(QFrame::NoFrame);
    M_details->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Without wrapping, SQL lines keep their layout and long ones scroll sideways.
    M_details->setLineWrapMode(QPlainTextEdit::NoWrap);
    ukladStrony1->addWidget(M_details);
    // Page 0 is the message and page 1 the details; PokazStrone selects by these indices.
    Notebook1->addWidget(strona0);
    Notebook1->addWidget(strona1);
    uklad->addWidget(Notebook1, 1);

    auto* przyciski = new QHBoxLayout();
    SB_details = new QPushButton(QString::fromUtf8("&Szczegóły"), this);
    SB_details->setCheckable(true);
    // Not auto-default, so focusing the details button does not take Enter away from Ok.
    SB_details->setAutoDefault(false);
    BBNie = new QPushButton(QStringLiteral("Nie"), this);
    BBNie->setVisible(false);
    BBok = new QPushButton(QStringLiteral("Ok"), this);
    BBok->setDefault(true);
    BBpomoc = new QPushButton(QStringLiteral("Pomoc"), this);
    BBpomoc->setAutoDefault(false);
    przyciski->addWidget(SB_details);
    przyciski->addStretch(1);
    przyciski->addWidget(BBNie);
    przyciski->addWidget(BBok);
    przyciski->addWidget(BBpomoc);
    uklad->addLayout(przyciski);

    PopupMenu1 = new QMenu(this);
    Szczegy1 = PopupMenu1->addAction(QString::fromUtf8("&Szczegóły"));
    Szczegy1->setCheckable(true);
    Szczegy1->setShortcut(QKeySequence(Qt::ALT | Qt::Key_S));
    Szczegy1->setShortcutContext(Qt::WindowShortcut);
    // The menu's shortcut must work while the menu is closed.
    addAction(Szczegy1);

    connect(SB_details, &QPushButton::toggled, this, [this](bool wcisniety) { PokazStrone(wcisniety); });
    // The menu item first flips the button; the button then shows the page.
    connect(Szczegy1, &QAction::triggered, this, [this] { SB_details->toggle(); });
    connect(BBok, &QPushButton::clicked, this, &QDialog::accept);
}

void TfIbErrorWnd::Wypelnij(const QString& tekst, const QStringList& szczegoly) {
    // Each reuse starts on the message page. setChecked emits toggled only when the state changes,
    // so PokazStrone is also called directly.
    SB_details->setChecked(false);
    PokazStrone(false);
    L_except->setText(tekst);
    // Painting is held while the text is replaced, so a long details list is drawn once.
    M_details->setUpdatesEnabled(false);
    M_details->setPlainText(szczegoly.join(QLatin1Char('\n')));
    M_details->setUpdatesEnabled(true);
}

void TfIbErrorWnd::PokazStrone(bool szczegoly) {
    Notebook1->setCurrentIndex(szczegoly ? 1 : 0);
    // Keeps the menu item's check right when the page was changed with the button.
    Szczegy1->setChecked(szczegoly);
}

void TfIbErrorWnd::showEvent(QShowEvent* zdarzenie) {
    QDialog::showEvent(zdarzenie);
    if (const QScreen* ekran = screen())
        move(ekran->availableGeometry().center() - rect().center());
    // Ok takes the focus, so Enter or Space closes the dialog at once.
    BBok->setFocus();
}

// exec blocks until the menu closes; a chosen item fires its triggered handler.
void TfIbErrorWnd::contextMenuEvent(QContextMenuEvent* zdarzenie) { PopupMenu1->exec(zdarzenie->globalPos()); }

TfIbErrorWnd& TOknoBleduBazyQt::Okno() {
    // Built without a parent. Each creation registers UsunWspolne with qAddPostRoutine, which runs
    // when the application object is destroyed.
    if (!Wspolne()) {
        Wspolne() = new TfIbErrorWnd();
        qAddPostRoutine(UsunWspolne);
    }
    return *Wspolne();
}

void TOknoBleduBazyQt::Pokaz(const std::string& tekst, const std::vector<std::string>& szczegoly) {
    // The check, the fill and exec all run in the call given to NaWatkuGui, so the widgets are
    // touched only there.
    NaWatkuGui([&] {
        // A program ending on a signal waits for nobody to read it.
        if (ZakonczenieZadane())
            return;
        QStringList linie;
        for (const auto& linia : szczegoly)
            linie << ZwyklymiLiniami(linia);
        TfIbErrorWnd& okno = Okno();
        okno.Wypelnij(ZwyklymiLiniami(tekst), linie);
        // exec runs a nested event loop until Ok, Escape or the close box ends the dialog.
        okno.exec();
    });
}

TOknoBleduBazyQt& OknoBleduBazyQt() {
    // A function-local static: the one instance InstalujFrontQt installs.
    static TOknoBleduBazyQt okno;
    return okno;
}

}  // namespace ramvel
