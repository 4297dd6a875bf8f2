#pragma once
// The rights a restore, a check or a take-back needs, checked before anything
// is unpacked or changed. Each refusal is one message (KomunikatBlad) naming
// the directory or file, what is missing and the command an administrator
// runs to grant it; the caller then stops with nothing changed.
#include <string>

namespace ramvel {

// The restore writes the working directory Temp (diskette volumes, the
// unpacked backup in Temp/Baza, which the server must write too) and the
// destination, and reads the database password.
bool PrawaZapisuOdtwarzania(const std::string& katalogRoboczy, const std::string& katalogRozpakowania,
                            const std::string& katalogDocelowy);

// The check makes its scratch directory in the program directory, which the
// server must write too, and reads the database password.
bool PrawaSprawdzenia();

// The take-back replaces a database in `katalogBazy`.
bool PrawaCofniecia(const std::string& katalogBazy);

}  // namespace ramvel
