/*
 * Works out disk room for unpacking a backup: the size a ZIP or KVR archive declares is checked
 * against the directory's free space before unpacking, and a disk that fills all the same, or a
 * server's out-of-space error, becomes a Polish message.
 */
#include "app/miejsce_rozpakowania.h"

#include <algorithm>

#include "archive/kvr/paczki.h"
#include "archive/kvr/przeglad_kvr.h"
#include "archive/zip/rozpakuj_archiwum.h"
#include "platform/bledy.h"
#include "platform/miejsce_na_dysku.h"

namespace ramvel {

int64_t RozmiarRozpakowania(const std::string& plik, bool zip) {
    // A negative size from the ZIP reader is clamped to 0, so the space check passes and the
    // unpacking itself reports the archive.
    if (zip)
        return std::max<int64_t>(0, RozmiarPoRozpakowaniu(plik));
    try {
        TCzytnikArchiwum archiwum(PaczkiNaDysku(), plik);
        return RozmiarPoRozpakowaniu(archiwum);
    } catch (const EBlad&) {
        // A volume that cannot be opened: the engine says so.
        return 0;
    }
}

void SprawdzMiejsceNaRozpakowanie(const std::string& katalog, int64_t potrzeba) {
    SprawdzWolneMiejsce(katalog, potrzeba, "rozpakowanie kopii");
}

void ZabrakloMiejscaNaRozpakowanie(const std::string& katalog, int64_t potrzeba) {
    throw EBrakMiejsca("Zabrakło miejsca na dysku podczas rozpakowania kopii w katalogu \"" + katalog +
                           "\": kopia wymaga " + OpisRozmiaru(potrzeba) + ", wolne jest " + WolneMiejsce(katalog) +
                           ".",
                       katalog);
}

std::string BrakMiejscaSerwera(const std::exception& blad, const std::string& katalog) {
    // The server reports the system's error in its own (English) words.
    const std::string tresc = blad.what();
    // Either text, quota included, counts as lack of space; any other failure gives '' for the
    // caller's own reason.
    if (tresc.find("No space left on device") == std::string::npos &&
        tresc.find("Disk quota exceeded") == std::string::npos)
        return {};
    return "Zabrakło miejsca na dysku w katalogu \"" + katalog +
           "\": serwer bazy danych nie zmieścił tam odtwarzanej bazy. Zwolnij miejsce na tym dysku i spróbuj "
           "ponownie.";
}

}  // namespace ramvel
