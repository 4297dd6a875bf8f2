/*
 * Keeps one process-wide test hook behind a mutex, with an atomic flag that lets PunktKontrolny
 * return without locking while nothing is installed. The hook is held in a shared_ptr, copied
 * under the lock and called outside it. A hook can therefore install another hook without
 * deadlock, and replacing a hook does not destroy one that is still running.
 */
#include "platform/punkty_kontrolne.h"

#include <signal.h>

#include <atomic>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <string>

namespace ramvel {
namespace {

std::mutex& Zamek() {
    static std::mutex zamek;
    return zamek;
}

std::shared_ptr<TPunktKontrolny>& Zainstalowany() {
    static std::shared_ptr<TPunktKontrolny> punkt;
    return punkt;
}

std::atomic<bool>& Ustawiony() {
    static std::atomic<bool> ustawiony{false};
    return ustawiony;
}

}  // namespace

TPunktKontrolny UstawPunktKontrolny(TPunktKontrolny punkt) {
    const std::lock_guard<std::mutex> blokada(Zamek());
    std::shared_ptr<TPunktKontrolny> poprzedni = std::move(Zainstalowany());
    Ustawiony() = static_cast<bool>(punkt);
    Zainstalowany() = punkt ? std::make_shared<TPunktKontrolny>(std::move(punkt)) : nullptr;
    return poprzedni ? *poprzedni : TPunktKontrolny();
}

void PunktKontrolny(std::string_view moment) {
    if (!Ustawiony().load(std::memory_order_relaxed))
        return;
    std::shared_ptr<TPunktKontrolny> punkt;
    {
        const std::lock_guard<std::mutex> blokada(Zamek());
        punkt = Zainstalowany();
    }
    if (punkt)
        (*punkt)(moment);
}

void UstawPunktyZeSrodowiska() {
    const char* zabij = std::getenv("RAMVEL_TEST_ZABIJ_W");
    const char* zatrzymaj = std::getenv("RAMVEL_TEST_ZATRZYMAJ_W");
    if (!zabij && !zatrzymaj)
        return;
    UstawPunktKontrolny([zabij = std::string(zabij ? zabij : ""),
                         zatrzymaj = std::string(zatrzymaj ? zatrzymaj : "")](std::string_view moment) {
        if (!zabij.empty() && moment == zabij)
            raise(SIGKILL);
        if (!zatrzymaj.empty() && moment == zatrzymaj)
            raise(SIGSTOP);
    });
}

}  // namespace ramvel
