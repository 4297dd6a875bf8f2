#include "app/prawa_odtwarzania.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <optional>
#include <vector>

#include "db/uzytkownik_bazy.h"
#include "files/prawa_zapisu.h"
#include "files/sciezki.h"
#include "platform/prawa_instalacji.h"
#include "platform/srodowisko.h"
#include "ui/komunikaty.h"

namespace ramvel {
namespace {

// The group the working directories are given to the server through.
std::optional<gid_t> GrupaInstalacji() {
    struct stat program{};
    if (stat(KatalogProgramu().c_str(), &program) != 0)
        return std::nullopt;
    return GrupaRobocza(program);
}

// The server writes the directories Ramvel makes for it through their group:
// one that is there already with the group's rights will do, a new one needs
// a user who may give it that group.
bool SerwerDotrze(const std::string& czynnosc, const std::vector<std::string>& katalogi) {
    const std::optional<gid_t> grupa = GrupaInstalacji();
    if (!grupa)
        return true;  // no server's group on this system: the server's own error will tell
    for (const std::string& katalog : katalogi) {
        struct stat s{};
        if (lstat(katalog.c_str(), &s) == 0 && S_ISDIR(s.st_mode) && s.st_gid == *grupa &&
            (s.st_mode & S_IRWXG) == S_IRWXG)
            continue;
        if (geteuid() == 0 || DzialaWGrupie(*grupa))
            continue;
        const std::string kto = NazwaUzytkownika(geteuid());
        const std::string nazwaGrupy = NazwaGrupy(*grupa);
        KomunikatBlad(czynnosc + " wymaga katalogu roboczego " + katalog + " dostępnego dla serwera bazy danych "
                      "przez grupę " + nazwaGrupy + ", a użytkownik " + kto + " do niej nie należy.^Administrator "
                      "dopisuje go poleceniem: usermod -aG " + nazwaGrupy + " " + kto +
                      " (zmiana działa od następnego zalogowania).");
        return false;
    }
    return true;
}

bool PrawoZapisu(const std::string& czynnosc, const std::string& katalog) {
    // No directory named is the copy's own failure, told where it copies.
    if (katalog.empty())
        return true;
    const std::optional<gid_t> grupa = GrupaInstalacji();
    if (const auto brak = grupa ? BrakPrawaZapisu(katalog, *grupa) : BrakPrawaZapisu(katalog)) {
        KomunikatBlad(czynnosc + " wymaga prawa zapisu w katalogu " + katalog + ".^" + *brak);
        return false;
    }
    return true;
}

// The password of the database user, unless the environment gives it.
bool HasloDoOdczytu(const std::string& czynnosc) {
    if (const char* zmienna = std::getenv(kZmiennaHaslaBazy); zmienna && *zmienna)
        return true;
    const std::string plik = PolaczSciezke(KatalogProgramu(), kPlikHaslaBazy);
    if (const auto brak = BrakPrawaOdczytu(plik)) {
        KomunikatBlad(czynnosc + " wymaga hasła bazy danych z pliku " + plik + ".^" + *brak);
        return false;
    }
    return true;
}

}  // namespace

bool PrawaZapisuOdtwarzania(const std::string& katalogRoboczy, const std::string& katalogRozpakowania,
                            const std::string& katalogDocelowy) {
    const std::string czynnosc = "Odtworzenie";
    for (const std::string* katalog : {&katalogRoboczy, &katalogRozpakowania, &katalogDocelowy})
        if (!PrawoZapisu(czynnosc, *katalog))
            return false;
    return SerwerDotrze(czynnosc, {katalogRoboczy, katalogRozpakowania}) && HasloDoOdczytu(czynnosc);
}

bool PrawaSprawdzenia() {
    const std::string czynnosc = "Sprawdzenie kopii";
    return PrawoZapisu(czynnosc, KatalogProgramu()) &&
           SerwerDotrze(czynnosc, {PolaczSciezke(KatalogProgramu(), ".sprawdzenie-XXXXXX")}) &&
           HasloDoOdczytu(czynnosc);
}

bool PrawaCofniecia(const std::string& katalogBazy) { return PrawoZapisu("Cofnięcie odtworzenia", katalogBazy); }

}  // namespace ramvel
