#pragma once
// The terminal front end: messages and questions on a text stream, answers
// read from another. Used when there is no display, by ramvel-archiwum, and
// (with string streams) by tests of the terminal's wording.
#include <iosfwd>
#include <memory>
#include <string>

#include "platform/bledy.h"
#include "ui/komunikaty.h"

namespace ramvel {

class TKonsola {
public:
    TKonsola(std::istream& wejscie, std::ostream& wyjscie);
    ~TKonsola();

    IKomunikaty& Komunikaty();
    std::istream& Wejscie() { return FWejscie; }
    std::ostream& Wyjscie() { return FWyjscie; }

    // One answer line; false at the end of input, which is remembered. With
    // PrzerywajBezWejscia the end of input raises EBrakOdpowiedzi instead.
    bool CzytajLinie(std::string& linia);
    // A run that must not go on without its answers: a question at the end of
    // input stops it instead of taking the answer that ends its loop.
    void PrzerywajBezWejscia(bool przerywaj) { FPrzerywaj = przerywaj; }
    // A question found the input ended: the run must end as unanswered.
    bool WejscieZakonczone() const { return FWejscieZakonczone; }
    // kBrakOdpowiedzi was shown where the input ended (PrzerywajBezWejscia).
    bool BrakOdpowiedziPokazany() const { return FBrakOdpowiedziPokazany; }

private:
    class TKomunikatyKonsoli;
    std::istream& FWejscie;
    std::ostream& FWyjscie;
    std::unique_ptr<TKomunikatyKonsoli> FKomunikaty;
    bool FWejscieZakonczone = false;
    bool FPrzerywaj = false;
    bool FBrakOdpowiedziPokazany = false;
};

// The input ended where a question needed an answer (PrzerywajBezWejscia):
// unwinds as the silent abort, with nothing chosen for the user. The line
// that asked has been ended.
class EBrakOdpowiedzi : public EPrzerwanie {};

// The process's terminal (std::cin, std::cerr).
TKonsola& Konsola();

// A message text as plain terminal text: "^" and CR LF become line ends and
// the markup tags of the message windows are dropped. Its control
// characters are made visible (ZnakiWidoczne).
std::string TekstBezZnacznikow(const std::string& tresc);

// Text that may come from a backup (descriptions, stored names), fit for a
// terminal: every control character but the line end and the tab is written
// out ("\x1B", "\u009B" for the C1 range of UTF-8) instead of reaching the
// terminal, where it could move the cursor, retitle the window or hide text;
// a CR, alone or before LF, becomes one line end.
std::string ZnakiWidoczne(const std::string& tekst);

// The message shown once when a run ends because its input ended while a
// question waited: with PrzerywajBezWejscia right where it ended, before
// anything the way out shows.
extern const char* const kBrakOdpowiedzi;

}  // namespace ramvel
