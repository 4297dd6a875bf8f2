#include "platform/punkty_kontrolne.h"

#include <atomic>
#include <memory>
#include <mutex>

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

}  // namespace ramvel
