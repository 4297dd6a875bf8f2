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
// returns the lines the server wrote (none for a sound database). What the
// validation found ("Summary of validation errors"), like a file the server
// cannot open as a database, comes as the client's error (EBladFirebird) of
// the service call: only a call that ends without one means a clean database.
std::vector<std::string> WalidujBaze(const std::string& plikBazy);

struct TTabelaBazy {
    std::string Nazwa;
    int64_t Wiersze = 0;
};

// The names of the user tables of a database file (views left out), read
// through the server; EBladFirebird when it cannot be opened.
std::vector<std::string> NazwyTabelBazy(const std::string& plikBazy);

// The user tables of a database file (RDB$SYSTEM_FLAG = 0, views left out) by
// name, each with its row count, read through the server.
std::vector<TTabelaBazy> TabeleBazy(const std::string& plikBazy);

}  // namespace ramvel
