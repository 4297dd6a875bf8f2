/*
 * Finds backup archives in a directory and in its subdirectories one level down, and reads each
 * one's description into the company list. Wpisy lists a directory's regular files or
 * subdirectories, without hidden names, in an order that does not depend on the file system.
 * SzukajWOtwartym reads the description of each archive and adds it; a description whose key
 * cannot be a file name is set aside. OpisOdrzuconych turns those set-aside names into the message
 * shown to the user.
 */
#include "app/szukaj_kopii.h"

#include <sys/stat.h>

#include <algorithm>
#include <vector>

#include "app/klucz_firmy.h"
#include "app/opis_kopii.h"
#include "files/sciezki.h"
#include "files/teksty.h"
#include "platform/cp1250.h"
#include "platform/pliki_bez_dowiazan.h"

namespace ramvel {
namespace {

enum class TRodzajWpisu { Plik, Katalog };

// Names of the visible entries of one kind, in the order Windows' file
// systems list them (by the name in capitals), so that "the first found" does
// not depend on the order the directory happens to keep. A link is neither
// kind: a medium is anyone's, and nothing on it is followed.
std::vector<std::string> Wpisy(int katalog, TRodzajWpisu rodzaj) {
    std::vector<std::string> nazwy;
    for (std::string& nazwa : NazwyWKataloguOtwartym(katalog)) {
        // Names with a leading dot are skipped, including any check's scratch directories in the
        // program directory.
        if (nazwa.empty() || nazwa.front() == '.')
            continue;
        struct stat stan{};
        if (StanNazwy(katalog, nazwa, stan) != 0)
            continue;
        if (rodzaj == TRodzajWpisu::Plik ? S_ISREG(stan.st_mode) : S_ISDIR(stan.st_mode))
            nazwy.push_back(std::move(nazwa));
    }
    // Names that differ only in case sort by their bytes, so "a.zip" and "A.zip" always come in
    // the same order.
    std::stable_sort(nazwy.begin(), nazwy.end(), [](const std::string& a, const std::string& b) {
        const std::string wa = WielkieLitery(a), wb = WielkieLitery(b);
        return wa != wb ? wa < wb : a < b;
    });
    return nazwy;
}

void SzukajWOtwartym(int katalog, const std::string& sciezka, TListaFirm& lista, std::vector<std::string>* odrzucone,
                     const std::string& nosnik = "") {
    for (const std::string& nazwa : Wpisy(katalog, TRodzajWpisu::Plik)) {
        if (!JestArchiwum(nazwa))
            continue;
        const std::string archiwum = PolaczSciezke(sciezka, nazwa);
        auto rekord = std::make_unique<TRekKat>();
        // An archive whose description cannot be read is dropped without a word; one with no
        // program name is kept.
        if (!CzytajOpisKopii(katalog, archiwum, *rekord))
            continue;
        if (!rekord->ProgramName.empty() && !TekstyRowne(rekord->ProgramName, "Morvanta PRO"))
            continue;
        if (!KluczJestNazwaPliku(rekord->PodKatalog)) {
            // The description file's name is reported when it has one, otherwise the archive's own
            // name.
            if (odrzucone)
                odrzucone->push_back(PlikOpisuKopii(archiwum).value_or(nazwa));
            continue;
        }
        rekord->Nosnik = nosnik;
        lista.DodajKopie(std::move(rekord));
    }
}

}  // namespace

bool JestArchiwum(const std::string& nazwa) {
    const std::string plik = NazwaPliku(nazwa);
    const size_t kropka = plik.rfind('.');
    if (kropka == std::string::npos)
        return false;
    // The text from the last dot on is looked up in ".zip.kvp", ignoring case.
    return PozycjaBezWielkosci(plik.substr(kropka), ".zip.kvp") > 0;
}

bool PasujeDoWzorca(const std::string& nazwa, const std::string& wzor) {
    size_t wNazwie = 0, weWzorze = 0;
    while (wNazwie < nazwa.size() && weWzorze < wzor.size()) {
        const char32_t znak = NastepnyZnakUtf8(nazwa, wNazwie);
        const char32_t wzorzec = NastepnyZnakUtf8(wzor, weWzorze);
        if (wzorzec != U'?' && WielkaLitera(znak) != WielkaLitera(wzorzec))
            return false;
    }
    return wNazwie == nazwa.size() && weWzorze == wzor.size();
}

void SzukajKopii(const std::string& katalog, TListaFirm& lista, std::vector<std::string>* odrzucone,
                 const std::string& nosnik) {
    // The directory the source names; below it nothing is followed.
    const TDeskryptor otwarty = OtworzKatalog(katalog);
    // A directory that cannot be opened adds nothing and raises nothing.
    if (!otwarty.Otwarty())
        return;
    SzukajWOtwartym(otwarty.Fd(), katalog, lista, odrzucone, nosnik);
    for (const std::string& nazwa : Wpisy(otwarty.Fd(), TRodzajWpisu::Katalog)) {
        if (!PasujeDoWzorca(nazwa, "????_??"))
            continue;
        const TDeskryptor podkatalog = OtworzPoziom(otwarty.Fd(), nazwa, false);
        if (podkatalog.Otwarty())
            SzukajWOtwartym(podkatalog.Fd(), PolaczSciezke(katalog, nazwa), lista, odrzucone, nosnik);
    }
}

// Searches this one directory only: no subdirectories, and no medium is recorded.
void SzukajWKatalogu(const std::string& katalog, TListaFirm& lista, std::vector<std::string>* odrzucone) {
    const TDeskryptor otwarty = OtworzKatalog(katalog);
    if (otwarty.Otwarty())
        SzukajWOtwartym(otwarty.Fd(), katalog, lista, odrzucone);
}

std::string OpisOdrzuconych(const std::vector<std::string>& odrzucone) {
    if (odrzucone.empty())
        return {};
    const size_t ile = odrzucone.size();
    const size_t reszta10 = ile % 10, reszta100 = ile % 100;
    // Polish plural: 1 gives "kopię"; 2 to 4, 22 and 34 give "kopie"; 12 to 14, 5 and 25 give
    // "kopii".
    const char* const kopie = ile == 1 ? "kopię"
                              : reszta10 >= 2 && reszta10 <= 4 && (reszta100 < 12 || reszta100 > 14) ? "kopie"
                                                                                                      : "kopii";
    std::string opis = "^Pominięto " + std::to_string(ile) + " " + kopie +
                       ", bo identyfikator firmy (PodKatalog) w ich opisie nie może być nazwą pliku (jest pusty, "
                       "jest \".\" lub \"..\", albo zawiera \"/\", \"\\\", literę dysku lub znak sterujący):";
    // A directory full of them would not fit any window.
    constexpr size_t kNajwyzej = 5;
    for (size_t i = 0; i < ile && i < kNajwyzej; ++i)
        opis += "^" + odrzucone[i];
    // For 8 archives, 5 names are listed and then "i 3 innych."
    if (ile > kNajwyzej)
        opis += "^i " + std::to_string(ile - kNajwyzej) + " innych.";
    return opis;
}

}  // namespace ramvel
