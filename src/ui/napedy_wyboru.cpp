/*
 * Builds the picker's drive list by merging drive-table letters with the mounted file systems. It
 * also tests which drives can be started on and finds the drive holding a path. NapedyDoWyboru
 * orders the list as A and B, then mounted systems tied to no letter, then letters after B.
 * NapedPoczatkowy and NapedSciezki return indexes into that list.
 */
#include "ui/napedy_wyboru.h"

#include <algorithm>

#include "platform/systemy_plikow.h"
#include "platform/tablica_napedow.h"

namespace ramvel {
namespace {

// Comparing against katalog plus "/" keeps "/mnt/ab" from counting as under "/mnt/a"; the root
// needs its own case because it would become "//".
bool LezyPod(const std::string& sciezka, const std::string& katalog) {
    if (katalog == "/")
        return !sciezka.empty() && sciezka.front() == '/';
    return sciezka == katalog || sciezka.rfind(katalog + "/", 0) == 0;
}

}  // namespace

std::string TNaped::Napis() const {
    std::string napis;
    // Letters are stored uppercase and shown lowercase: 'C' gives "c: ".
    if (Litera)
        napis = std::string(1, static_cast<char>(Litera - 'A' + 'a')) + ": ";
    napis += Katalog;
    if (!Etykieta.empty())
        napis += " [" + Etykieta + "]";
    return napis;
}

std::vector<TNaped> NapedyDoWyboru() {
    std::vector<TNaped> litery;
    for (char litera = 'A'; litera <= 'Z'; ++litera)
        for (std::string& katalog : KatalogiNapedu(litera))
            litery.push_back({litera, std::move(katalog), {}, {}});
    std::vector<TNaped> napedy;
    for (const TNaped& l : litery)
        if (l.Litera <= 'B')
            napedy.push_back(l);
    for (const TSystemPlikow& system : SystemyPlikowDoWyboru()) {
        auto litera = std::find_if(litery.begin(), litery.end(),
                                   [&](const TNaped& l) { return l.Katalog == system.Katalog; });
        if (litera != litery.end()) {
            litera->Typ = system.Typ;
            litera->Etykieta = system.Etykieta;
            auto pokazana = std::find_if(napedy.begin(), napedy.end(), [&](const TNaped& n) {
                return n.Litera == litera->Litera && n.Katalog == litera->Katalog;
            });
            if (pokazana != napedy.end())
                *pokazana = *litera;
            continue;
        }
        // A system matching a letter after B gets no entry here; its type and label reach that
        // letter when it is added at the end.
        napedy.push_back({0, system.Katalog, system.Typ, system.Etykieta});
    }
    for (const TNaped& l : litery)
        if (l.Litera > 'B')
            napedy.push_back(l);
    return napedy;
}

bool NapedGotowy(const TNaped& naped) {
    static const char* const kNieprzydatne[] = {"tmpfs", "ramfs", "iso9660", "udf"};
    for (const char* typ : kNieprzydatne)
        if (naped.Typ == typ)
            return false;
    if (!NosnikObecny(naped.Katalog) || RozmiarSystemuPlikow(naped.Katalog) == -1)
        return false;
    const int64_t wolne = WolneBajty(naped.Katalog);
    // The check counts whole mebibytes: 1048575 free bytes gives 0 and fails, and any negative
    // count fails.
    return wolne >= 0 && wolne / 1048576 >= 1;
}

int NapedPoczatkowy(const std::vector<TNaped>& napedy, const std::function<bool(const TNaped&)>& gotowy) {
    for (size_t i = 0; i < napedy.size(); ++i) {
        if (napedy[i].Litera == 'A' || napedy[i].Litera == 'B')
            continue;
        if (gotowy(napedy[i]))
            return static_cast<int>(i);
    }
    return -1;
}

int NapedSciezki(const std::vector<TNaped>& napedy, const std::string& sciezka) {
    int najlepszy = -1;
    size_t dlugosc = 0;
    for (size_t i = 0; i < napedy.size(); ++i)
        if (LezyPod(sciezka, napedy[i].Katalog) && (najlepszy < 0 || napedy[i].Katalog.size() > dlugosc)) {
            najlepszy = static_cast<int>(i);
            dlugosc = napedy[i].Katalog.size();
        }
    return najlepszy;
}

}  // namespace ramvel
