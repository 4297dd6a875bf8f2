#include "platform/pauza.h"

#include <algorithm>
#include <chrono>
#include <thread>

#include "platform/srodowisko.h"

namespace ramvel {

void Odczekaj(uint32_t milisekundy) {
    const uint32_t poczatek = LicznikMs();
    for (;;) {
        const uint32_t teraz = LicznikMs();
        if (teraz < poczatek || teraz - poczatek >= milisekundy)
            return;
        // Same end as spinning on the tick, without burning a core.
        std::this_thread::sleep_for(std::chrono::milliseconds(std::min<uint32_t>(10, milisekundy - (teraz - poczatek))));
    }
}

}  // namespace ramvel
