/*
 * Records the requested cursor at once and applies it to Qt's override cursor stack on the GUI
 * thread.
 */
#include "ui/qt/kursor_qt.h"

#include <QCursor>
#include <QGuiApplication>

#include "ui/qt/watek_gui.h"

namespace ramvel {

void TKursorQt::Ustaw(TKursor kursor) {
    FBiezacy = kursor;
    NaWatkuGui([kursor] {
        if (kursor == TKursor::Normalny) {
            // Unwinds the whole stack, so Normalny clears however many override cursors were
            // pushed.
            while (QGuiApplication::overrideCursor())
                QGuiApplication::restoreOverrideCursor();
            return;
        }
        const QCursor ksztalt(kursor == TKursor::Klepsydra ? Qt::WaitCursor : Qt::BusyCursor);
        // The top entry is changed rather than a new one pushed, so repeated busy calls keep the
        // stack one deep.
        if (QGuiApplication::overrideCursor())
            QGuiApplication::changeOverrideCursor(ksztalt);
        else
            QGuiApplication::setOverrideCursor(ksztalt);
    });
}

}  // namespace ramvel
