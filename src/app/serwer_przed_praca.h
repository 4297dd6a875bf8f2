#pragma once
// A restore or a check needs the database server from its first step: it is
// asked for before anything starts, so that a stopped server is told as what
// it is and never as a bad backup or a failed restore.
#include <string>

namespace ramvel {

// The texts of a stopped server and of a failed connection: what happened,
// and what the user can check on this computer (the server, the baza.set of
// the program directory).
extern const char* const kSerwerNieOdpowiada;
std::string CoSprawdzicWPolaczeniu();
// For a user who may not start the server: the administrator's exact command,
// as the lines that follow the first sentence ('' for anyone else).
std::string KtoUruchomiSerwer();

// Whether the server answers, after kPytanieOUruchomienie and a start when
// the user may start it and agreed. When it does not: the message
// kSerwerNieOdpowiada with `skutek` ("Nic nie zostało zmienione."), the
// administrator's command for a user who may not start it, and what to
// check; false. Reading
// baza.set may end in EPrzerwanie after its own message.
bool SerwerGotowyDoPracy(const std::string& skutek);

}  // namespace ramvel
