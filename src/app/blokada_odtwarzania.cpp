#include "app/blokada_odtwarzania.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>

#include <cerrno>
#include <filesystem>

#include "app/odtworz.h"
#include "files/prawa_zapisu.h"
#include "files/sciezki.h"
#include "platform/srodowisko.h"
#include "ui/komunikaty.h"

namespace ramvel {
namespace {

const char* const kPoczekaj = "^Poczekaj na jego zakończenie i spróbuj ponownie. Niczego nie zmieniono.";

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

// Close-on-exec: a server started meanwhile must not inherit the lock and
// hold it after we are gone. O_RDONLY of a directory needs its read right
// alone, which every member has.
TDeskryptor OtworzDoBlokady(const std::string& katalog) {
    TDeskryptor opis(open(katalog.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!opis.Otwarty())
        KomunikatBlad("Nie można otworzyć katalogu \"" + katalog + "\", by zablokować go na czas odtwarzania.^" +
                      OpisOstatniegoBledu());
    return opis;
}

// False when another process holds it (or the lock failed), told with `zajety`.
bool Zablokuj(const TDeskryptor& opis, const std::string& katalog, const std::string& zajety) {
    if (flock(opis.Fd(), LOCK_EX | LOCK_NB) == 0)
        return true;
    if (errno == EWOULDBLOCK)
        KomunikatBlad(zajety + kPoczekaj);
    else
        KomunikatBlad("Nie można zablokować katalogu \"" + katalog + "\".^" + OpisOstatniegoBledu());
    return false;
}

bool TenSam(int a, int b) {
    struct stat pa{}, pb{};
    return fstat(a, &pa) == 0 && fstat(b, &pb) == 0 && pa.st_dev == pb.st_dev && pa.st_ino == pb.st_ino;
}

}  // namespace

bool KatalogiRoboczeBezpieczne() {
    return KatalogRoboczyBezpieczny(KatalogRoboczy()) && KatalogRoboczyBezpieczny(KatalogRozpakowania());
}

std::unique_ptr<TBlokadaOdtwarzania> ZajmijOdtwarzanie(const std::string& katalogBaz) {
    const std::string program = KatalogProgramu();
    TDeskryptor blokadaProgramu = OtworzDoBlokady(program);
    if (!blokadaProgramu.Otwarty() ||
        !Zablokuj(blokadaProgramu, program,
                  "W katalogu programu \"" + program + "\" trwa już odtwarzanie z kopii albo cofnięcie odtworzenia."))
        return nullptr;
    TDeskryptor blokadaCelu;
    if (!katalogBaz.empty()) {
        // A file in the way is the copy's own failure, told where it copies:
        // the lock goes to the directory above it.
        std::filesystem::path istniejacy = NajblizszyIstniejacy(katalogBaz);
        std::error_code blad;
        while (!std::filesystem::is_directory(istniejacy, blad) && istniejacy.has_relative_path())
            istniejacy = istniejacy.parent_path();
        const std::string cel = istniejacy.string();
        blokadaCelu = OtworzDoBlokady(cel);
        if (!blokadaCelu.Otwarty())
            return nullptr;
        // A second flock on the same directory would wait for our own first.
        if (TenSam(blokadaProgramu.Fd(), blokadaCelu.Fd()))
            blokadaCelu.Zamknij();
        else if (!Zablokuj(blokadaCelu, cel,
                           "Bazy danych w katalogu \"" + cel + "\" zmienia już inne odtwarzanie z kopii albo "
                           "cofnięcie odtworzenia, być może z innego katalogu programu o tym samym katalogu baz."))
            return nullptr;
    }
    if (!KatalogiRoboczeBezpieczne())
        return nullptr;
    return std::make_unique<TBlokadaOdtwarzania>(std::move(blokadaProgramu), std::move(blokadaCelu));
}

}  // namespace ramvel
