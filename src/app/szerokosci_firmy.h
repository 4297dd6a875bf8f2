#pragma once
// The registration writes the company key and its description into table
// FIRMA of the system database. A text longer than its column fails there
// ("string right truncation"), after the unpacking and the restore; so the
// columns are measured before anything starts.
#include <cstdint>
#include <string>

namespace ramvel {

// Characters that FIRMA.IDENTYFIKATOR and FIRMA.OPIS hold; 0 when unknown.
struct TSzerokosciFirmy {
    int64_t Identyfikator = 0;
    int64_t Opis = 0;
};

// The widths in the system database that baza.set names; unknown (zeros)
// when it cannot be attached, whose reason the registration tells later.
TSzerokosciFirmy SzerokosciFirmy();

// Why the company `klucz` with the description `opis` cannot be registered
// in columns of `szerokosci`: the text that is too long, its length and the
// limit. '' when both fit or a width is unknown.
std::string PowodOdrzuceniaRejestracji(const std::string& klucz, const std::string& opis,
                                       const TSzerokosciFirmy& szerokosci);

}  // namespace ramvel
