#pragma once
// The Qt program's handler: the Escape key is watched through an
// application-wide event filter while a job runs. A job on a worker leaves the
// events to the GUI thread's own loop; one on the GUI thread processes them in
// place.
#include <QObject>
#include <atomic>

#include "ui/zdarzenia_okien.h"

namespace ramvel {

class TZdarzeniaQt : public QObject, public IZdarzeniaOkien {
    Q_OBJECT
public:
    void Rozpocznij() override;
    void Zakoncz() override;
    void PrzetworzZdarzenia() override;
    // Escape held now, or pressed since the last call: a press and its release
    // often arrive within one round of event processing.
    bool PrzerwanieWcisniete() override;
    // On the GUI thread: whether a job watches Escape now, so that the press
    // is its stop and nothing else's.
    static bool EscapeObserwowany();

protected:
    bool eventFilter(QObject* obiekt, QEvent* zdarzenie) override;

private:
    int FZagniezdzenie = 0;  // on the GUI thread only
    // Written by the filter on the GUI thread, read by the job on its thread.
    std::atomic<bool> FTrzymany = false;
    std::atomic<bool> FNacisniety = false;
};

}  // namespace ramvel
