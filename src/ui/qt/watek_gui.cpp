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

void TZmianyNaWatkuGui::Zmien(const QObject* kontrolka, std::function<void()> rysuj) {
    if (NaWatkuGuiTeraz()) {
        rysuj();
        return;
    }
    std::lock_guard blokada(FCzekajace->Blokada);
    FCzekajace->Rysunki[kontrolka] = std::move(rysuj);
    if (FCzekajace->Zaplanowane)
        return;
    FCzekajace->Zaplanowane = true;
    QMetaObject::invokeMethod(FOkno, [czekajace = FCzekajace] { Narysuj(*czekajace); }, Qt::QueuedConnection);
}

void TZmianyNaWatkuGui::Narysuj(TCzekajace& czekajace) {
    std::map<const QObject*, std::function<void()>> rysunki;
    {
        std::lock_guard blokada(czekajace.Blokada);
        rysunki.swap(czekajace.Rysunki);
        czekajace.Zaplanowane = false;
    }
    for (auto& [kontrolka, rysuj] : rysunki)
        rysuj();
}

}  // namespace ramvel
