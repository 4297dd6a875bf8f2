/*
 * Asks a yes/no question on the terminal and reads one answer line as its reply.
 */
#include "ui/konsola/pytanie_konsoli.h"

#include <ostream>

#include "platform/teksty_proste.h"
#include "ui/konsola/konsola.h"

namespace ramvel {

bool TPytaniaKonsoli::Zadaj(const std::string& tytul, const std::string& tresc) {
    std::ostream& wyjscie = FKonsola.Wyjscie();
    wyjscie << "\n== " << tytul << " ==\n"
            << ZnakiWidoczne(TekstPytania(tresc)) << "\n"
            << kInstrukcjaPotwierdzenia << ": " << std::flush;
    std::string linia;
    // At the end of input the prompt line is ended and the answer counts as no.
    if (!FKonsola.CzytajLinie(linia)) {
        wyjscie << "\n";
        return false;
    }
    // The answer is judged only after spaces, tabs and line ends are trimmed from both sides.
    return JestPotwierdzeniem(Przytnij(linia, kSpacjeTabulatoryIKonceLinii));
}

TPytaniaKonsoli& PytaniaKonsoli() {
    static TPytaniaKonsoli* pytania = new TPytaniaKonsoli(Konsola());
    return *pytania;
}

}  // namespace ramvel
