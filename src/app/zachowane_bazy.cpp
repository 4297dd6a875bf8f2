#include "app/zachowane_bazy.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <optional>
#include <string_view>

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

namespace {

struct TWersja {
    std::string Czas;  // "YYYYMMDD-HHMMSS"
    int Numer = 1;     // the "-N" of a second replace within one second
    std::string Sciezka;
};

// The time and number after the marker of a kept name: "20260301-000000" or
// "20260301-000000-2". False for anything else, which is then no version of
// ours and is neither taken back nor removed.
bool CzytajZnacznik(const std::string& reszta, TWersja& wersja) {
    const auto cyfry = [&](size_t od, size_t ile) {
        for (size_t i = od; i < od + ile; ++i)
            if (i >= reszta.size() || reszta[i] < '0' || reszta[i] > '9')
                return false;
        return true;
    };
    const size_t kDlugoscCzasu = 15;
    if (!cyfry(0, 8) || reszta.size() < kDlugoscCzasu || reszta[8] != '-' || !cyfry(9, 6))
        return false;
    wersja.Czas = reszta.substr(0, kDlugoscCzasu);
    if (reszta.size() == kDlugoscCzasu)
        return true;
    const size_t cyfryNumeru = reszta.size() - kDlugoscCzasu - 1;
    if (reszta[kDlugoscCzasu] != '-' || cyfryNumeru == 0 || cyfryNumeru > 2 || !cyfry(kDlugoscCzasu + 1, cyfryNumeru))
        return false;
    wersja.Numer = TekstNaLiczbe(reszta.substr(kDlugoscCzasu + 1));
    return true;
}

}  // namespace

std::vector<std::string> ZachowaneWersje(const std::string& plikBazy) {
    const std::string katalog = KatalogNadrzedny(plikBazy);
    const std::string przedrostek = NazwaPliku(plikBazy) + kZnacznikZachowanej;
    std::vector<TWersja> wersje;
    for (const auto& nazwa : NazwyWKatalogu(katalog)) {
        TWersja wersja;
        if (nazwa.compare(0, przedrostek.size(), przedrostek) == 0 &&
            CzytajZnacznik(nazwa.substr(przedrostek.size()), wersja)) {
            wersja.Sciezka = PolaczSciezke(katalog, nazwa);
            wersje.push_back(std::move(wersja));
        }
    }
    std::sort(wersje.begin(), wersje.end(), [](const TWersja& a, const TWersja& b) {
        return a.Czas != b.Czas ? a.Czas > b.Czas : a.Numer > b.Numer;
    });
    std::vector<std::string> sciezki;
    for (auto& wersja : wersje)
        sciezki.push_back(std::move(wersja.Sciezka));
    return sciezki;
}

std::string CzasZachowanej(const std::string& sciezka, const QLocale& region) {
    const std::string nazwa = NazwaPliku(sciezka);
    const size_t znacznik = nazwa.rfind(kZnacznikZachowanej);
    TWersja wersja;
    if (znacznik == std::string::npos ||
        !CzytajZnacznik(nazwa.substr(znacznik + std::string_view(kZnacznikZachowanej).size()), wersja))
        return {};
    const std::string& c = wersja.Czas;  // YYYYMMDD-HHMMSS
    const auto liczba = [&c](size_t od, size_t ile) { return TekstNaLiczbe(c.substr(od, ile)); };
    const std::optional<double> dzien =
        KodujDateCzas(liczba(0, 4), liczba(4, 2), liczba(6, 2), liczba(9, 2), liczba(11, 2));
    const int sekundy = liczba(13, 2);
    if (!dzien || sekundy < 0 || sekundy > 59)
        return {};
    // Written as the window writes the backups' dates.
    return TekstDatyCzasu(*dzien + sekundy / 86400.0, region);
}

void UsunNadmiaroweWersje(const std::string& plikBazy, int ile) {
    const std::vector<std::string> wersje = ZachowaneWersje(plikBazy);
    for (size_t i = static_cast<size_t>(std::max(ile, 0)); i < wersje.size(); ++i)
        unlink(wersje[i].c_str());
}

int IleZachowanychWersji(TGlowna& glowna) {
    const std::string wartosc = glowna.CzytajUstawienie("USTAWIENIA", "ZachowanychWersji");
    // Only a number replaces the default: a mistyped value must not silently
    // turn the keeping off.
    const int ile = TekstNaLiczbe(wartosc);
    if (ile == 0 && wartosc != "0")
        return kDomyslnieZachowanych;
    return std::max(ile, 0);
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
    if (FZatwierdzona || FZachowana.empty())
        return;
    // The extra name goes only while the database still is that same file: a
    // replace that went through yet reported a failure left the old version
    // under the kept name alone.
    struct stat baza{}, zachowana{};
    if (lstat(FPlikBazy.c_str(), &baza) == 0 && lstat(FZachowana.c_str(), &zachowana) == 0 &&
        baza.st_dev == zachowana.st_dev && baza.st_ino == zachowana.st_ino)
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
