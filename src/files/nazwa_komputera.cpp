/*
 * Takes the computer's name from the text after the first parameter that starts with "/S:",
 * falling back to the host name when there is no such parameter or its value is empty.
 */
#include "files/nazwa_komputera.h"

#include "platform/srodowisko.h"

namespace ramvel {

std::string WartoscParametru(const std::string& przelacznik) {
    const std::string przedrostek = przelacznik + ":";
    for (const auto& parametr : ParametryProgramu())
        if (parametr.rfind(przedrostek, 0) == 0)
            return parametr.substr(przedrostek.size());
    return {};
}

std::string NazwaKomputera() {
    const std::string zParametru = WartoscParametru("/S");
    return zParametru.empty() ? NazwaHosta() : zParametru;
}

}  // namespace ramvel
