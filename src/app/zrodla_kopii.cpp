/*
 * Turns the chosen source item of page 1 into the directories where backups are looked for. The
 * diskette item asks until drive A: has media or the user gives up. The automatic item gives the
 * twenty fixed archive directories, and the other-location item gives the one path typed. Stan
 * tells the caller whether to scan, stop quietly, or send the focus to the path box.
 */
#include "app/zrodla_kopii.h"

#include "files/napedy.h"
#include "files/nazwy_windows.h"
#include "files/sciezki.h"
#include "ui/komunikaty.h"

namespace ramvel {

std::vector<std::string> KatalogiKopiiAutomatycznych(const std::string& katalogProgramu) {
    std::vector<std::string> katalogi;
    const std::string kopia = SciezkaWKatalogu(katalogProgramu, "Kopia", TRodzajWpisu::Katalog);
    // Numbers 1 to 9 get a leading zero: 1 gives Arch01, 10 gives Arch10, 20 gives Arch20.
    for (int n = 1; n <= 20; ++n)
        katalogi.push_back(
            SciezkaWKatalogu(kopia, (n <= 9 ? "Arch0" : "Arch") + std::to_string(n), TRodzajWpisu::Katalog));
    return katalogi;
}

TKatalogiZrodla KatalogiZrodla(int pozycja, const std::string& katalogProgramu, const std::string& sciezkaInnaLok) {
    TKatalogiZrodla wynik;
    std::string katalog;
    // pozycja is the group's item index; any value outside 0..2 takes the default branch.
    switch (static_cast<TZrodloKopii>(pozycja)) {
        case TZrodloKopii::Dyskietka:
            // Each answer Tak looks at the mount table again: a stick put in
            // meanwhile is found.
            while ((wynik.Katalogi = NosnikiNapedu('A')).empty())
                if (!KomunikatPytanie("Włóż dyskietkę. Czy kontynuować?")) {
                    wynik.Stan = TStanZrodla::Rezygnacja;
                    return wynik;
                }
            wynik.Nosniki = true;
            return wynik;
        case TZrodloKopii::Automatyczna:
            wynik.Katalogi = KatalogiKopiiAutomatycznych(katalogProgramu);
            return wynik;
        case TZrodloKopii::InnaLokalizacja:
            // Only this branch reaches the empty-path check below; every other case returns inside
            // the switch.
            katalog = SciezkaBezwzgledna(SciezkaNaNapedzie(sciezkaInnaLok));
            break;
        default:
            return wynik;  // no source item chosen: nothing to scan
    }
    if (katalog.empty()) {
        KomunikatInfo("Podaj katalog źródłowy.");
        wynik.Stan = TStanZrodla::BrakKatalogu;
        return wynik;
    }
    wynik.Katalogi.push_back(katalog);
    return wynik;
}

}  // namespace ramvel
