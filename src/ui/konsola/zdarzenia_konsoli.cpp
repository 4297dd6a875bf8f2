#include "ui/konsola/zdarzenia_konsoli.h"

#include "platform/zakonczenie.h"

namespace ramvel {

void TZdarzeniaKonsoli::Rozpocznij() {
    if (FZagniezdzenie++ > 0)
        return;
    FCtrlC.emplace();
}

void TZdarzeniaKonsoli::Zakoncz() {
    if (FZagniezdzenie == 0 || --FZagniezdzenie > 0)
        return;
    FCtrlC.reset();
}

bool TZdarzeniaKonsoli::PrzerwanieWcisniete() {
    // A program ending on a signal stops the job as Ctrl+C would.
    return (FCtrlC && FCtrlC->Odbierz()) || ZakonczenieZadane();
}

}  // namespace ramvel
