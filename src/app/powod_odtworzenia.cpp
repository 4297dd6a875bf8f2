#include "app/powod_odtworzenia.h"

#include "db/blad_firebird.h"
#include "files/teksty.h"

namespace ramvel {
namespace {

// gbak's "expected backup description record": the file does not begin as
// any backup the server writes.
constexpr int32_t kNieKopiaGbak = 336330835;

}  // namespace

std::string PowodNieudanegoOdtworzenia(const std::exception& blad, const std::string& plikKopii) {
    const auto* firebird = dynamic_cast<const EBladFirebird*>(&blad);
    if (!firebird)
        return {};
    if (firebird->ZawieraKod(kNieKopiaGbak))
        return "plik " + plikKopii + " nie jest kopią bazy danych: serwer nie znalazł w nim nagłówka kopii "
               "programu gbak. Archiwum zawiera pod tą nazwą inny plik albo plik uszkodzony na samym początku.";
    return {};
}

}  // namespace ramvel
