#pragma once
// What a backup check asks of a restored database: the server's full
// validation (the service manager's validation action, read-only) and the
// row count of every user table.
#include <cstdint>
#include <string>
#include <vector>

namespace ramvel {

// The bytes of the start request: validate `plikBazy` (the server's path),
// record structures included, and repair nothing.
std::string ZadanieWalidacji(const std::string& plikBazy);

// Runs the validation through the service manager of baza.set's server and
// returns what the server wrote: nothing when it found no error, otherwise its
// own words, line by line. The client's error (EBladFirebird) when the server
// refuses to validate.
std::vector<std::string> WalidujBaze(const std::string& plikBazy);

struct TTabelaBazy {
    std::string Nazwa;
    int64_t Wiersze = 0;
};

// The user tables of a database file (RDB$SYSTEM_FLAG = 0, views left out) by
// name, each with its row count, read through the server.
std::vector<TTabelaBazy> TabeleBazy(const std::string& plikBazy);

}  // namespace ramvel
