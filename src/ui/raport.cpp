#include "ui/raport.h"

#include "ui/konsola/raport_konsoli.h"

namespace ramvel {
namespace {

IRaport*& Zainstalowane() {
    static IRaport* raporty = nullptr;
    return raporty;
}

}  // namespace

IRaport& Raporty() {
    if (Zainstalowane())
        return *Zainstalowane();
    return RaportyKonsoli();
}

IRaport* UstawRaporty(IRaport* raporty) {
    IRaport* poprzednie = Zainstalowane();
    Zainstalowane() = raporty;
    return poprzednie;
}

void PokazRaport(const std::string& tytul, const std::string& tresc) { Raporty().Pokaz(tytul, tresc); }

}  // namespace ramvel
