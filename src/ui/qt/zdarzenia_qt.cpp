#include "ui/qt/zdarzenia_qt.h"

#include <QCoreApplication>
#include <QKeyEvent>

#include "ui/qt/watek_gui.h"

namespace ramvel {

void TZdarzeniaQt::Rozpocznij() {
    NaWatkuGui([this] {
        if (FZagniezdzenie++ > 0)
            return;
        FTrzymany = FNacisniety = false;
        if (QCoreApplication::instance())
            QCoreApplication::instance()->installEventFilter(this);
    });
}

void TZdarzeniaQt::Zakoncz() {
    NaWatkuGui([this] {
        if (FZagniezdzenie == 0 || --FZagniezdzenie > 0)
            return;
        if (QCoreApplication::instance())
            QCoreApplication::instance()->removeEventFilter(this);
    });
}

void TZdarzeniaQt::PrzetworzZdarzenia() {
    if (NaWatkuGuiTeraz())
        QCoreApplication::processEvents();
}

bool TZdarzeniaQt::PrzerwanieWcisniete() {
    const bool nacisniety = FNacisniety.exchange(false);
    return FTrzymany || nacisniety;
}

bool TZdarzeniaQt::eventFilter(QObject* obiekt, QEvent* zdarzenie) {
    if (zdarzenie->type() == QEvent::KeyPress || zdarzenie->type() == QEvent::KeyRelease) {
        const auto* klawisz = static_cast<QKeyEvent*>(zdarzenie);
        if (klawisz->key() == Qt::Key_Escape && !klawisz->isAutoRepeat()) {
            const bool wcisniety = zdarzenie->type() == QEvent::KeyPress;
            FTrzymany = wcisniety;
            if (wcisniety)
                FNacisniety = true;
        }
    }
    return QObject::eventFilter(obiekt, zdarzenie);
}

}  // namespace ramvel
