#include "ui/qt/watek_gui.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QThread>

namespace ramvel {

bool NaWatkuGuiTeraz() {
    const QCoreApplication* aplikacja = QCoreApplication::instance();
    return aplikacja == nullptr || QThread::currentThread() == aplikacja->thread();
}

void WykonajNaWatkuGui(const std::function<void()>& zadanie) {
    // The application object lives on the GUI thread, so a call queued to it
    // runs there, in whatever event loop that thread is in (a modal window's
    // included).
    QMetaObject::invokeMethod(QCoreApplication::instance(), zadanie, Qt::BlockingQueuedConnection);
}

}  // namespace ramvel
