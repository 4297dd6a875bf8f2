#pragma once
// The report window: the text in a read-only box the user can select and
// copy from, a button that copies all of it, and one that closes the window.
#include <QDialog>

#include "ui/raport.h"

class QPlainTextEdit;
class QPushButton;

namespace ramvel {

class TfRaport : public QDialog {
    Q_OBJECT
public:
    explicit TfRaport(QWidget* wlasciciel = nullptr);
    // Modal.
    void Pokaz(const std::string& tytul, const std::string& tresc);

    QPlainTextEdit* memRaport;
    QPushButton* btnKopiuj;
    QPushButton* btnZamknij;
};

// Shows each report on a TfRaport with no owner.
IRaport& RaportyQt();

}  // namespace ramvel
