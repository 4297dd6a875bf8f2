/*
 * Maps drive letters onto the directories the platform's drive table gives them and answers
 * questions about them: which hold a readable medium, whether a path is a diskette (A: or B:)
 * path, what a drive-letter path is in Linux form, and how much space is free. Letters are folded
 * to upper case, and free space is clamped into int32_t with -1 for failure.
 */
#include "files/napedy.h"

#include <algorithm>
#include <limits>

#include "platform/bledy.h"
#include "platform/tablica_napedow.h"

namespace ramvel {
namespace {

// True when sciezka is katalog itself or lies below it. Appending '/' keeps "/mnt/a" from matching
// "/mnt/ab", and the root directory contains every absolute path.
bool LezyPod(const std::string& sciezka, const std::string& katalog) {
    if (katalog.empty())
        return false;
    if (katalog == "/")
        return !sciezka.empty() && sciezka.front() == '/';
    return sciezka == katalog || sciezka.rfind(katalog + "/", 0) == 0;
}

char WielkaLiteraNapedu(char litera) {
    return (litera >= 'a' && litera <= 'z') ? static_cast<char>(litera - 'a' + 'A') : litera;
}

// Clamps to INT32_MAX, so a 5 GiB result reads as 2147483647 rather than wrapping.
int32_t Obetnij(int64_t wartosc) {
    return static_cast<int32_t>(std::min<int64_t>(wartosc, std::numeric_limits<int32_t>::max()));
}

}  // namespace

bool SprawdzNaped(char litera) {
    litera = WielkaLiteraNapedu(litera);
    if (litera < 'A' || litera > 'Z')
        throw EBlad("Błędny identyfikator napędu.");
    return !NosnikiNapedu(litera).empty();
}

std::vector<std::string> NosnikiNapedu(char litera) {
    std::vector<std::string> obecne;
    for (std::string& katalog : KatalogiNapedu(litera))
        if (NosnikObecny(katalog))
            obecne.push_back(std::move(katalog));
    return obecne;
}

char LiteraDyskietki(const std::string& sciezka) {
    // A written letter decides first; only without one is the path matched against the directories
    // mounted for A: and B:.
    if (sciezka.size() >= 2 && sciezka[1] == ':') {
        const char litera = WielkaLiteraNapedu(sciezka[0]);
        if (litera == 'A' || litera == 'B')
            return litera;
    }
    for (const char litera : {'A', 'B'})
        for (const std::string& katalog : KatalogiNapedu(litera))
            if (LezyPod(sciezka, katalog))
                return litera;
    return 0;
}

std::string KatalogNosnika(const std::string& sciezka) {
    std::string najglebszy;
    for (const char litera : {'A', 'B'})
        for (const std::string& katalog : KatalogiNapedu(litera))
            if (LezyPod(sciezka, katalog) && katalog.size() > najglebszy.size())
                najglebszy = katalog;
    return najglebszy;
}

bool JestDyskietka(const std::string& sciezka) { return LiteraDyskietki(sciezka) != 0; }

std::string SciezkaNaNapedzie(const std::string& sciezka) {
    if (sciezka.size() < 2 || sciezka[1] != ':')
        return sciezka;
    const auto katalog = KatalogNapedu(sciezka[0]);
    if (!katalog)
        return sciezka;
    // For "A:\kopia\x.kvp", reszta becomes "kopia/x.kvp" after the backslashes are swapped and
    // leading slashes stripped, and is then joined to the drive's directory.
    std::string reszta = sciezka.substr(2);
    std::replace(reszta.begin(), reszta.end(), '\\', '/');
    while (!reszta.empty() && reszta.front() == '/')
        reszta.erase(0, 1);
    return reszta.empty() ? *katalog : *katalog + "/" + reszta;
}

int32_t WolneNaDyskietce(char litera) {
    const auto katalog = KatalogNapedu(litera);
    if (!katalog || !NosnikObecny(*katalog))
        return -1;
    const int64_t wolne = WolneBajty(*katalog);
    return wolne < 0 ? -1 : Obetnij(wolne);
}

int32_t WolneKB(const std::string& sciezka) {
    const int64_t wolne = WolneBajty(SciezkaNaNapedzie(sciezka));
    return wolne < 0 ? -1 : Obetnij(wolne / 1024);
}

}  // namespace ramvel
