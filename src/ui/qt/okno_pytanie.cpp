/*
 * Asks a yes/no question that can only be confirmed by typing the confirmation word, on a
 * fixed-layout dialog. TPytaniaQt moves each question onto the GUI thread and opens a fresh
 * TfrmPytanie for it. ZadajPytanie fills in the text, centres the window and runs it modally. The
 * overridden done() holds the dialog open on Tak until the box matches the word, while the focus
 * handlers keep the Nie button focused. PytaniaQt hands out the single shared instance.
 */
#include "ui/qt/okno_pytanie.h"

#include <QEvent>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QValidator>
#include <algorithm>

#include "platform/zakonczenie.h"
#include "ui/qt/watek_gui.h"

namespace ramvel {
namespace {

constexpr int kDlugoscSlowa = 3;

// Every letter typed or pasted into the box shows in upper case.
class TWielkieLitery : public QValidator {
public:
    using QValidator::QValidator;
    State validate(QString& tekst, int& pozycja) const override {
        // Upper case may lengthen a letter (ß → SS): the box still holds three.
        tekst = tekst.toUpper().left(kDlugoscSlowa);
        // left() may have cut the text, so the cursor is clamped back inside it.
        pozycja = std::min<int>(pozycja, tekst.size());
        // Nothing is ever rejected: the validator only rewrites the text, and setMaxLength handles
        // the limit.
        return Acceptable;
    }
};

QFont CzcionkaPikseli(QFont czcionka, int piksele) {
    czcionka.setPixelSize(piksele);
    return czcionka;
}

class TPytaniaQt : public IPytanie {
public:
    bool Zadaj(const std::string& tytul, const std::string& tresc) override {
        // The lambda runs on the GUI thread, and its bool becomes the answer, whichever thread
        // called.
        return NaWatkuGui([&] {
            // A program ending on a signal confirms nothing.
            if (ZakonczenieZadane())
                return false;
            // A new window for each question, with no owner, destroyed when the lambda returns.
            TfrmPytanie okno;
            return okno.ZadajPytanie(tytul, tresc);
        });
    }
};

}  // namespace

TfrmPytanie::TfrmPytanie(QWidget* wlasciciel) : QDialog(wlasciciel) {
    setFixedSize(492, 180);

    Panel1 = new QFrame(this);
    Panel1->setFrameStyle(QFrame::Panel | QFrame::Raised);
    Panel1->setGeometry(0, 0, 492, 145);

    Image1 = new QLabel(Panel1);
    Image1->setGeometry(14, 10, 32, 32);
    Image1->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxQuestion).pixmap(32, 32));

    labPytanie = new QLabel(Panel1);
    labPytanie->setGeometry(60, 10, 425, 90);
    labPytanie->setWordWrap(true);
    labPytanie->setTextFormat(Qt::PlainText);
    labPytanie->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    labPytanie->setFont(CzcionkaPikseli(labPytanie->font(), 13));

    edPotwierdz = new QLineEdit(Panel1);
    edPotwierdz->setGeometry(370, 105, 32, 23);
    edPotwierdz->setFont(CzcionkaPikseli(edPotwierdz->font(), 12));
    edPotwierdz->setMaxLength(kDlugoscSlowa);
    edPotwierdz->setValidator(new TWielkieLitery(edPotwierdz));
    // Three capitals of this font need the whole 32 pixels of the box.
    edPotwierdz->setTextMargins(0, 0, 0, 0);

    labPotwierdz = new QLabel(QString::fromUtf8(kInstrukcjaPotwierdzenia), Panel1);
    labPotwierdz->setTextFormat(Qt::PlainText);
    labPotwierdz->setFont(CzcionkaPikseli(labPotwierdz->font(), 13));
    labPotwierdz->adjustSize();
    // The instruction starts at 90 when the font leaves room for it; a wider
    // font moves it left rather than under the box it points at.
    const int doPola = edPotwierdz->x() - 6;
    // For example, with the box at 370, doPola is 364: a 200-pixel label gives min(90, 164), so x
    // is 90; a 300-pixel label gives 64; a 400-pixel label gives -36, which is lifted to 8.
    labPotwierdz->move(std::max(8, std::min(90, doPola - labPotwierdz->width())), 108);

    btnTak = new QPushButton(QStringLiteral("&Tak"), this);
    btnTak->setGeometry(169, 151, 75, 25);
    btnTak->setDefault(true);
    connect(btnTak, &QPushButton::clicked, this, &QDialog::accept);

    btnNie = new QPushButton(QStringLiteral("&Nie"), this);
    btnNie->setGeometry(249, 151, 75, 25);
    connect(btnNie, &QPushButton::clicked, this, &QDialog::reject);
}

bool TfrmPytanie::ZadajPytanie(const std::string& tytul, const std::string& tresc) {
    // Clearing the box means a word typed for an earlier question can never confirm this one.
    edPotwierdz->clear();
    labPytanie->setText(QString::fromStdString(TekstPytania(tresc)));
    setWindowTitle(QString::fromStdString(tytul));
    if (QScreen* ekran = screen())
        move(ekran->availableGeometry().center() - rect().center());
    // Only an accept that got past done() counts as yes; Nie, Escape or closing the window returns
    // false.
    return exec() == QDialog::Accepted;
}

void TfrmPytanie::done(int wynik) {
    // Tak (and Enter while Tak is default) ends here: returning without the base call keeps the
    // dialog open until the exact word is typed. A reject always passes through.
    if (wynik == QDialog::Accepted && edPotwierdz->text() != QString::fromUtf8(kSlowoPotwierdzenia))
        return;
    QDialog::done(wynik);
}

void TfrmPytanie::showEvent(QShowEvent* zdarzenie) {
    QDialog::showEvent(zdarzenie);
    // A key pressed without looking lands on Nie, not on Tak or in the word box.
    btnNie->setFocus();
}

void TfrmPytanie::changeEvent(QEvent* zdarzenie) {
    QDialog::changeEvent(zdarzenie);
    // The focus is set again each time the window becomes active, for example after the user
    // switches back to it.
    if (zdarzenie->type() == QEvent::ActivationChange && isActiveWindow())
        btnNie->setFocus();
}

IPytanie& PytaniaQt() {
    static TPytaniaQt pytania;
    return pytania;
}

}  // namespace ramvel
