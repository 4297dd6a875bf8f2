/*
 * Finds which regular files of a directory another open file holds locked, and waits in a progress
 * window until none are. PlikiZajete takes one snapshot by trying a non-blocking shared flock on
 * each regular file. CzekajNaZadaniaSerwera calls it once and returns at once on an empty list.
 * Otherwise it scans again every kOdstep, refreshing the window with the busy names and the
 * elapsed seconds, until the list empties, the user stops, or the limit passes.
 */
#include "app/zadania_serwera.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>

#include <cerrno>
#include <memory>

#include "platform/pauza.h"
#include "platform/pliki_bez_dowiazan.h"
#include "ui/komunikaty.h"
#include "ui/postep.h"

namespace ramvel {
namespace {

// Pause between two scans. It keeps the window's list and seconds close to the server's progress,
// but each scan opens every file of the directory.
const std::chrono::milliseconds kOdstep{200};

// Joins names with ", " for the messages; an empty list gives '', and {"a", "b"} gives "a, b".
std::string Lista(const std::vector<std::string>& nazwy) {
    std::string wynik;
    for (const auto& n : nazwy)
        wynik += (wynik.empty() ? "" : ", ") + n;
    return wynik;
}

}  // namespace

std::vector<std::string> PlikiZajete(const std::string& katalog) {
    std::vector<std::string> zajete;
    const TDeskryptor otwarty = OtworzKatalog(katalog);
    if (!otwarty.Otwarty())
        return zajete;
    for (const auto& nazwa : NazwyWKataloguOtwartym(otwarty.Fd())) {
        // O_NOFOLLOW makes a symbolic link fail to open, so it is skipped rather than followed.
        // O_NONBLOCK keeps the open from hanging on a FIFO.
        const TDeskryptor plik(openat(otwarty.Fd(), nazwa.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
        struct stat stan{};
        // A file that cannot be opened, or is no regular file, is never reported as held.
        if (!plik.Otwarty() || fstat(plik.Fd(), &stan) != 0 || !S_ISREG(stan.st_mode))
            continue;
        // Our own shared lock is dropped with the descriptor.
        if (flock(plik.Fd(), LOCK_SH | LOCK_NB) != 0 && errno == EWOULDBLOCK)
            zajete.push_back(nazwa);
    }
    return zajete;
}

bool CzekajNaZadaniaSerwera(const std::string& katalog, std::chrono::milliseconds limit) {
    std::vector<std::string> zajete = PlikiZajete(katalog);
    if (zajete.empty())
        return true;
    const auto poczatek = std::chrono::steady_clock::now();
    // Rebuilt on each turn, so the window shows the latest list and the whole seconds since the
    // wait began.
    const auto tekst = [&] {
        const auto sekundy =
            std::chrono::duration_cast<std::chrono::seconds>(std::chrono::steady_clock::now() - poczatek).count();
        return "Serwer bazy danych kończy odtwarzanie rozpoczęte przez przerwane wcześniej odtwarzanie (" +
               Lista(zajete) + "). Czekam na jego koniec: " + std::to_string(sekundy) + " s.";
    };
    {
        // Kept in an inner block, so the window and its closer are gone before the message below
        // appears.
        std::unique_ptr<IPostep> okno = UtworzPostep(tekst(), 0, 0, true);
        okno->Pokaz();
        const TZamknijPostep zamknij(*okno);
        // The limit is checked only between scans, so the wait can run one pause and one scan past
        // it.
        while (!zajete.empty() && !okno->Przerwano() && std::chrono::steady_clock::now() - poczatek < limit) {
            Odczekaj(static_cast<uint32_t>(kOdstep.count()));
            zajete = PlikiZajete(katalog);
            okno->UstawTekst(tekst());
        }
    }
    // A list that emptied on the last scan counts as success, even if the user stopped or the time
    // ran out at the same turn.
    if (zajete.empty())
        return true;
    KomunikatBlad("Serwer bazy danych wciąż odtwarza bazę (" + Lista(zajete) + " w " + katalog +
                  ") dla odtwarzania, które zostało wcześniej przerwane. Poczekaj, aż serwer skończy (duża baza może "
                  "zająć kilka minut), i uruchom odtwarzanie ponownie.^Niczego nie zmieniono.");
    return false;
}

}  // namespace ramvel
