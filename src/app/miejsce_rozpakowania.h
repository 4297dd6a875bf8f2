#pragma once
// Room for unpacking a backup: what its archive declares it will write,
// compared with the free space of the directory it is unpacked into before
// any byte is written, and the words for a disk that fills up all the same.
#include <cstdint>
#include <stdexcept>
#include <string>

namespace ramvel {

// The bytes unpacking the archive file `plik` writes, as the archive declares
// them: a ZIP's central directory, a KVR archive's entries (all its volumes).
// 0 when the archive declares nothing usable: the unpacking then says what is
// wrong with it.
int64_t RozmiarRozpakowania(const std::string& plik, bool zip);

// Raises EBrakMiejsca, naming `katalog`, the bytes needed and those free,
// when its file system has fewer than `potrzeba` bytes free.
void SprawdzMiejsceNaRozpakowanie(const std::string& katalog, int64_t potrzeba);

// Raises EBrakMiejsca for a disk that filled up during the unpacking into
// `katalog` of an archive that needed `potrzeba` bytes.
[[noreturn]] void ZabrakloMiejscaNaRozpakowanie(const std::string& katalog, int64_t potrzeba);

// The cause, in Polish, of a database restore into `katalog` that the server
// gave up for want of space there (its own words name the system's error);
// '' for any other failure.
std::string BrakMiejscaSerwera(const std::exception& blad, const std::string& katalog);

}  // namespace ramvel
