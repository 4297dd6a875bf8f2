#include "app/blokada_odtwarzania.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>

#include <cerrno>

#include "app/odtworz.h"
#include "files/sciezki.h"
#include "platform/srodowisko.h"
#include "ui/komunikaty.h"

namespace ramvel {
namespace {

// True when `katalog` is missing or a real directory; else tells why not.
bool KatalogRoboczyBezpieczny(const std::string& katalog) {
    struct stat stan{};
    if (lstat(katalog.c_str(), &stan) != 0)
        return errno == ENOENT;
    if (S_ISDIR(stan.st_mode))
        return true;
    const std::string czym =
        S_ISLNK(stan.st_mode) ? "jest dowiązaniem symbolicznym, a nie katalogiem" : "nie jest katalogiem";
    KomunikatBlad("Katalog roboczy \"" + katalog + "\" " + czym +
                  ".^Odtwarzanie przerwano, zanim cokolwiek zostało zmienione. Usuń \"" + katalog +
                  "\" i spróbuj ponownie.");
    return false;
}

}  // namespace

std::string PlikBlokadyOdtwarzania() { return PolaczSciezke(KatalogProgramu(), ".ramvel-odtwarzanie.blokada"); }

bool KatalogiRoboczeBezpieczne() {
    return KatalogRoboczyBezpieczny(KatalogRoboczy()) && KatalogRoboczyBezpieczny(KatalogRozpakowania());
}

std::unique_ptr<TBlokadaOdtwarzania> ZajmijOdtwarzanie() {
    const std::string plik = PlikBlokadyOdtwarzania();
    // Close-on-exec: a server started during the restore must not inherit
    // the lock and hold it after we are gone.
    TDeskryptor blokada(open(plik.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0660));
    if (!blokada.Otwarty()) {
        KomunikatBlad("Nie można otworzyć pliku blokady odtwarzania \"" + plik + "\".^" + OpisOstatniegoBledu());
        return nullptr;
    }
    if (flock(blokada.Fd(), LOCK_EX | LOCK_NB) != 0) {
        if (errno == EWOULDBLOCK)
            KomunikatBlad("W katalogu programu \"" + KatalogProgramu() +
                          "\" trwa już odtwarzanie z kopii.^Poczekaj na jego zakończenie i spróbuj ponownie. "
                          "Niczego nie zmieniono.");
        else
            KomunikatBlad("Nie można zablokować pliku \"" + plik + "\".^" + OpisOstatniegoBledu());
        return nullptr;
    }
    if (!KatalogiRoboczeBezpieczne())
        return nullptr;
    return std::make_unique<TBlokadaOdtwarzania>(std::move(blokada));
}

}  // namespace ramvel
