#pragma once
// What must hold before a restore or a take-back touches anything: nothing
// else changing the same databases (two restores would unpack into the same
// Temp/Baza, and either could put the other's backup in place, or replace
// the other's fresh database without the overwrite question), and working
// directories that are directories of their own, not links that lead the
// emptying and the unpacking elsewhere.
#include <memory>
#include <string>

#include "platform/pliki_bez_dowiazan.h"

namespace ramvel {

// The lock over one change of databases: an flock on the program directory
// itself and one on the directory whose databases change, each on a
// read-only descriptor of the directory, so that taking it needs no right
// beyond reading and every member of the installation's group shares it
// (the kernel drops it when the process dies). Held until the object goes.
class TBlokadaOdtwarzania {
public:
    TBlokadaOdtwarzania(TDeskryptor program, TDeskryptor cel) : FProgram(std::move(program)), FCel(std::move(cel)) {}

private:
    TDeskryptor FProgram;
    TDeskryptor FCel;  // closed when it is the program directory itself
};

// Takes the lock for a change of the databases in `katalogBaz` (a restore's
// destination, the take-back's database directory; for one not there yet, the
// nearest directory above it): the program directory first, then that one, so
// that program directories sharing one database directory exclude each other
// too. Then checks the working directories. nullptr, the reason told to the
// user and nothing changed, when another restore or take-back holds either,
// a directory cannot be opened, or a working directory is not a real one.
std::unique_ptr<TBlokadaOdtwarzania> ZajmijOdtwarzanie(const std::string& katalogBaz);

// Temp and Temp/Baza of the program directory: true when each is missing or
// a directory that is not a link; else the message naming it, and false.
bool KatalogiRoboczeBezpieczne();

}  // namespace ramvel
