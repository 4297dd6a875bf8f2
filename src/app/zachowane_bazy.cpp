#include "app/zachowane_bazy.h"

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "app/glowna.h"
#include "files/kopiuj_plik.h"
#include "files/sciezki.h"
#include "files/teksty.h"
#include "platform/bledy.h"
#include "platform/srodowisko.h"
#include "ui/komunikaty.h"

namespace ramvel {

std::string NazwaZachowanej(const std::string& plikBazy, time_t czas) {
    tm lokalny{};
    localtime_r(&czas, &lokalny);
    char bufor[32];
    const size_t dlugosc = strftime(bufor, sizeof bufor, "%Y%m%d-%H%M%S", &lokalny);
    return plikBazy + kZnacznikZachowanej + std::string(bufor, dlugosc);
}

std::vector<std::string> ZachowaneWersje(const std::string& plikBazy) {
    const std::string katalog = KatalogNadrzedny(plikBazy);
    const std::string przedrostek = NazwaPliku(plikBazy) + kZnacznikZachowanej;
    std::vector<std::string> wersje;
    DIR* strumien = opendir(katalog.c_str());
    if (!strumien)
        return wersje;
    while (const dirent* wpis = readdir(strumien)) {
        const std::string nazwa = wpis->d_name;
        if (nazwa.size() > przedrostek.size() && nazwa.compare(0, przedrostek.size(), przedrostek) == 0)
            wersje.push_back(PolaczSciezke(katalog, nazwa));
    }
    closedir(strumien);
    // The time in the name sorts as text; a second replace within one second
    // carries a "-N" after it, which sorts after the plain name.
    std::sort(wersje.begin(), wersje.end(), [](const std::string& a, const std::string& b) {
        return a.size() != b.size() ? a.size() > b.size() : a > b;
    });
    return wersje;
}

void UsunNadmiaroweWersje(const std::string& plikBazy, int ile) {
    const std::vector<std::string> wersje = ZachowaneWersje(plikBazy);
    for (size_t i = static_cast<size_t>(std::max(ile, 0)); i < wersje.size(); ++i)
        unlink(wersje[i].c_str());
}

int IleZachowanychWersji(TGlowna& glowna) {
    const std::string wartosc = glowna.CzytajUstawienie("USTAWIENIA", "ZachowanychWersji");
    if (wartosc.empty())
        return kDomyslnieZachowanych;
    return std::max(TekstNaLiczbe(wartosc), 0);
}

TZachowanieBazy::TZachowanieBazy(const std::string& plikBazy, int ile) : FPlikBazy(plikBazy), FIle(ile) {
    if (ile <= 0 || !PlikIstnieje(plikBazy))
        return;
    const std::string nazwa = NazwaZachowanej(plikBazy, time(nullptr));
    for (int numer = 1; numer < 100; ++numer) {
        const std::string kandydat = numer == 1 ? nazwa : nazwa + "-" + std::to_string(numer);
        // No AT_SYMLINK_FOLLOW: a link in place of the database is kept as the link.
        if (linkat(AT_FDCWD, plikBazy.c_str(), AT_FDCWD, kandydat.c_str(), 0) == 0) {
            FZachowana = kandydat;
            return;
        }
        if (errno != EEXIST)
            break;
    }
    KomunikatInfo("Nie można zachować poprzedniej wersji pliku " + NazwaPliku(plikBazy) + ":^" +
                  OpisOstatniegoBledu());
}

TZachowanieBazy::~TZachowanieBazy() {
    if (!FZatwierdzona && !FZachowana.empty())
        unlink(FZachowana.c_str());
}

void TZachowanieBazy::Zatwierdz() {
    FZatwierdzona = true;
    if (!FZachowana.empty())
        UsunNadmiaroweWersje(FPlikBazy, FIle);
}

bool CofnijOdtworzenie(const std::string& plikBazy, int ile, std::string& przywrocona) {
    const std::vector<std::string> wersje = ZachowaneWersje(plikBazy);
    if (wersje.empty()) {
        KomunikatBlad("Nie ma zachowanej poprzedniej wersji pliku " + plikBazy + ".");
        return false;
    }
    przywrocona = wersje.front();
    // The version being taken back is kept in its turn, so that this too can
    // be taken back.
    TZachowanieBazy zachowanie(plikBazy, std::max(ile, 1));
    while (!KopiujPlik(przywrocona, plikBazy, true)) {
        if (!KomunikatPytanieNie("Plik bazy nie może zostać zastąpiony. Być może program Morvanta jest "
                                 "uruchomiony.^Przed cofnięciem odtworzenia należy wyjść z programu. Czy spróbować "
                                 "jeszcze raz?"))
            return false;
    }
    unlink(przywrocona.c_str());
    zachowanie.Zatwierdz();
    return true;
}

}  // namespace ramvel
