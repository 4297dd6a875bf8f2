#include "app/szczegoly_kopii.h"

namespace ramvel {

TSzczegolyKopii SzczegolyKopii(const TRekKat& kopia, const QLocale& region) {
    return TSzczegolyKopii{
        kopia.PodKatalog,
        kopia.NazwaSkr,
        TekstDatyCzasu(kopia.Czas, region),
        // The medium a backup of diskettes was found on goes with their
        // count: with several sticks mounted, the user sees which one.
        std::to_string(kopia.IloscDysk) + (kopia.Nosnik.empty() ? "" : " (nośnik \"" + kopia.Nosnik + "\")"),
        kopia.LicencjaNazwa + ", Nr = " + std::to_string(kopia.LicencjaNr),
        kopia.ProgramName + " " + kopia.Wersja,
    };
}

std::string PozycjaListyKopii(const TRekKat& kopia, const QLocale& region) {
    return TekstDatyCzasu(kopia.Czas, region) + "  " + kopia.ArchiveExt;
}

}  // namespace ramvel
