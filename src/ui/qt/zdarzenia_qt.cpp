/*
 * Watches the Escape key for a job through an application-wide event filter that Rozpocznij
 * installs and Zakoncz removes; nested pairs of these calls install the filter once, counted in
 * FZagniezdzenie. Both calls run on the GUI thread, while PrzerwanieWcisniete reads the two atomic
 * flags from the job's own thread.
 */
#include "ui/qt/zdarzenia_qt.h"

#include <QCoreApplication>
#include <QKeyEvent>

#include "platform/zakonczenie.h"
#include "ui/qt/watek_gui.h"

namespace ramvel {
namespace {

// The number of handlers whose filter is installed now, over all instances; EscapeObserwowany
// reads it.
int& Obserwujacy() {
    static int ile = 0;  // GUI thread only
    return ile;
}

}  // namespace

bool TZdarzeniaQt::EscapeObserwowany() { return Obserwujacy() > 0; }

void TZdarzeniaQt::Rozpocznij() {
    NaWatkuGui([this] {
        // Only the outermost call resets the flags and installs the filter; inner calls only
        // count.
        if (FZagniezdzenie++ > 0)
            return;
        // Resetting the flags means an Escape pressed before the job cannot stop it.
        FTrzymany = FNacisniety = false;
        ++Obserwujacy();
        if (QCoreApplication::instance())
            QCoreApplication::instance()->installEventFilter(this);
    });
}

void TZdarzeniaQt::Zakoncz() {
    NaWatkuGui([this] {
        // A Zakoncz with no matching Rozpocznij is ignored, and only the last one removes the
        // filter.
        if (FZagniezdzenie == 0 || --FZagniezdzenie > 0)
            return;
        --Obserwujacy();
        if (QCoreApplication::instance())
            QCoreApplication::instance()->removeEventFilter(this);
    });
}

void TZdarzeniaQt::PrzetworzZdarzenia() {
    // On a worker this does nothing: the GUI thread's own loop runs the filter.
    if (NaWatkuGuiTeraz())
        QCoreApplication::processEvents();
}

bool TZdarzeniaQt::PrzerwanieWcisniete() {
    // The exchange reports a single press once; a key that is held keeps reporting through
    // FTrzymany.
    const bool nacisniety = FNacisniety.exchange(false);
    // A program ending on a signal stops the job as the key would.
    return FTrzymany || nacisniety || ZakonczenieZadane();
}

bool TZdarzeniaQt::eventFilter(QObject* obiekt, QEvent* zdarzenie) {
    if (zdarzenie->type() == QEvent::KeyPress || zdarzenie->type() == QEvent::KeyRelease) {
        const auto* klawisz = static_cast<QKeyEvent*>(zdarzenie);
        // Auto-repeat events are skipped, so a held key does not toggle FTrzymany.
        if (klawisz->key() == Qt::Key_Escape && !klawisz->isAutoRepeat()) {
            const bool wcisniety = zdarzenie->type() == QEvent::KeyPress;
            FTrzymany = wcisniety;
            if (wcisniety)
                FNacisniety = true;
        }
    }
    // The event is not consumed and still reaches its widget.
    return QObject::eventFilter(obiekt, zdarzenie);
}

}  // namespace ramvel
