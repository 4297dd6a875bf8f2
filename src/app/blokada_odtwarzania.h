#pragma once
// What must hold before a restore touches anything: no other restore running
// on the same program directory (both would unpack into the same Temp/Baza and
// each could put the other's backup in place), and working directories that
// are directories of their own, not links that lead the emptying and the
// unpacking elsewhere.
#include <memory>
#include <string>

#include "platform/pliki_bez_dowiazan.h"

namespace ramvel {

// The lock of one program directory: an flock on a file in it, held by this
// process until the object goes (the kernel drops it when the process dies).
class TBlokadaOdtwarzania {
public:
    explicit TBlokadaOdtwarzania(TDeskryptor plik) : FPlik(std::move(plik)) {}

private:
    TDeskryptor FPlik;
};

// The lock file of the program directory.
std::string PlikBlokadyOdtwarzania();

// Takes the lock and checks the working directories; nullptr (the reason
// told to the user) when another restore holds it, the lock file cannot be
// opened, or a working directory is not a real one.
std::unique_ptr<TBlokadaOdtwarzania> ZajmijOdtwarzanie();

// Temp and Temp/Baza of the program directory: true when each is missing or
// a directory that is not a link; else the message naming it, and false.
bool KatalogiRoboczeBezpieczne();

}  // namespace ramvel
