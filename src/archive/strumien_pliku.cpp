/*
 * Implements the file an archive entry is written to. The constructor opens every directory level
 * below the destination and keeps that directory's descriptor plus the last level's name, so
 * Istnieje, Utworz and Usun act relative to that directory rather than through the full path.
 * Utworz opens the file descriptor that Rozmiar, UstawCzas and ZapiszDoStrumienia then use, so it
 * has to run first. ZapiszDoStrumienia loops until every byte is written, turning a full-disk
 * errno into EBrakMiejsca and any other failure into EBlad.
 */
#include "archive/strumien_pliku.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <ctime>

#include "platform/bledy.h"
#include "platform/miejsce_na_dysku.h"
#include "platform/srodowisko.h"

namespace ramvel {
namespace {

[[noreturn]] void NieMoznaUtworzyc(const std::string& sciezka, int blad) {
    throw EBlad("Nie można utworzyć pliku \"" + sciezka + "\". " + OpisBleduSystemu(blad));
}

}  // namespace

TStrumienPliku::TStrumienPliku(const TKatalogDocelowy& katalog, const std::vector<std::string>& poziomy,
                               const std::string& sciezka)
    : FSciezka(sciezka) {
    // An empty level list leaves no file name to take, so it is reported as EINVAL before back()
    // is called on it.
    if (poziomy.empty())
        NieMoznaUtworzyc(sciezka, EINVAL);
    FNazwa = poziomy.back();
    // Every level but the last is opened as a directory; e.g. {"a","b","f.txt"} opens a/b and
    // keeps "f.txt" as FNazwa, and a failure reports the errno that OtworzPoziomy left.
    FKatalog = OtworzPoziomy(katalog, std::vector<std::string>(poziomy.begin(), poziomy.end() - 1), true);
    if (!FKatalog.Otwarty())
        NieMoznaUtworzyc(sciezka, errno);
}

bool TStrumienPliku::Istnieje() const {
    struct stat stan{};
    return StanNazwy(FKatalog.Fd(), FNazwa, stan) == 0;
}

void TStrumienPliku::Utworz() {
    if (const int blad = OtworzDoZapisu(FKatalog.Fd(), FNazwa, FPlik))
        NieMoznaUtworzyc(FSciezka, blad);
}

int64_t TStrumienPliku::Rozmiar() const {
    struct stat s{};
    return fstat(FPlik.Fd(), &s) == 0 ? static_cast<int64_t>(s.st_size) : -1;
}

void TStrumienPliku::UstawCzas(int64_t czas) {
    const timespec czasy[2] = {{static_cast<time_t>(czas), 0}, {static_cast<time_t>(czas), 0}};
    futimens(FPlik.Fd(), czasy);
}

void TStrumienPliku::Usun() {
    // Only a file this object opened is deleted; if Utworz never succeeded, whatever already bears
    // the name is left alone.
    if (!FPlik.Otwarty())
        return;
    FPlik.Zamknij();
    // The name is unlinked relative to the held directory descriptor, not by path.
    unlinkat(FKatalog.Fd(), FNazwa.c_str(), 0);
}

void ZapiszDoStrumienia(TStrumienPliku& strumien, const uint8_t* bufor, size_t ile) {
    size_t zapisane = 0;
    while (zapisane < ile) {
        const ssize_t n = write(strumien.Deskryptor(), bufor + zapisane, ile - zapisane);
        // A write interrupted by a signal is retried with the same remaining range.
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && BrakMiejscaNaDysku(errno)) {
            const std::string& plik = strumien.Sciezka();
            // The directory is everything before the last '/', e.g. "/dst/a/f.txt" gives "/dst/a";
            // a path without '/' yields the whole path.
            const std::string katalog = plik.substr(0, plik.find_last_of('/'));
            throw EBrakMiejsca("Brak miejsca na dysku: plik \"" + plik + "\" nie zmieścił się w katalogu \"" +
                                   katalog + "\" (wolne jest " + WolneMiejsce(katalog) + ").",
                               katalog);
        }
        // A return of zero bytes counts as a failure too, so the loop cannot spin without
        // progress.
        if (n <= 0)
            throw EBlad("Błąd zapisu do strumienia.");
        zapisane += static_cast<size_t>(n);
    }
}

}  // namespace ramvel
