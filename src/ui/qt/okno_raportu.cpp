/*
 * Shows a titled text report in a modal dialog. The text is in a read-only, non-wrapping box with
 * a fixed-width font, with one button that copies it all to the clipboard and one that closes the
 * window. TRaportyQt runs each report on the GUI thread in a fresh, ownerless TfRaport and skips
 * it once a signal has asked the program to end.
 */
#include "ui/qt/okno_raportu.h"

#include <QApplication>
#include <QClipboard>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/zakonczenie.h"
#include "ui/qt/watek_gui.h"

namespace ramvel {
namespace {

class TRaportyQt : public IRaport {
public:
    void Pokaz(const std::string& tytul, const std::string& tresc) override {
        NaWatkuGui([&] {
            // A program ending on a signal waits for nobody to read it.
            if (ZakonczenieZadane())
                return;
            TfRaport okno;
            okno.Pokaz(tytul, tresc);
        });
    }
};

}  // namespace

TfRaport::TfRaport(QWidget* wlasciciel) : QDialog(wlasciciel) {
    memRaport = new QPlainTextEdit(this);
    memRaport->setReadOnly(true);
    memRaport->setLineWrapMode(QPlainTextEdit::NoWrap);
    // The report lines its columns up with blanks.
    memRaport->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    btnKopiuj = new QPushButton("&Kopiuj", this);
    btnZamknij = new QPushButton("&Zamknij", this);
    btnZamknij->setDefault(true);
    connect(btnKopiuj, &QPushButton::clicked, this,
            [this] { QApplication::clipboard()->setText(memRaport->toPlainText()); });
    connect(btnZamknij, &QPushButton::clicked, this, &QDialog::accept);

    auto* przyciski = new QHBoxLayout;
    przyciski->addStretch();
    przyciski->addWidget(btnKopiuj);
    przyciski->addWidget(btnZamknij);
    auto* uklad = new QVBoxLayout(this);
    uklad->addWidget(memRaport);
    uklad->addLayout(przyciski);
    resize(640, 420);
}

void TfRaport::Pokaz(const std::string& tytul, const std::string& tresc) {
    setWindowTitle(QString::fromStdString(tytul));
    memRaport->setPlainText(QString::fromStdString(tresc));
    // Blocks until the dialog closes; the result is ignored because closing is the only outcome.
    exec();
}

IRaport& RaportyQt() {
    static TRaportyQt raporty;
    return raporty;
}

}  // namespace ramvel
