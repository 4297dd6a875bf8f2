/*
 * Checks whether the program directory is group-writable but lacks the sticky bit. If so, it
 * builds advice with one shell command line for root and shows it at most once per user for each
 * directory. RadaUkladuInstalacji inspects the directory through an opened descriptor and builds
 * the text. PoradzUkladInstalacji calls it, then uses an exclusive-create mark file to decide
 * whether to show the advice.
 */
#include "app/uklad_instalacji.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "files/sciezki.h"
#include "platform/katalogi_uzytkownika.h"
#include "platform/pliki_bez_dowiazan.h"
#include "platform/prawa_instalacji.h"
#include "platform/srodowisko.h"
#include "ui/komunikaty.h"

namespace ramvel {
namespace {

// The shared files a member rewrites in place, made once by the owner.
const char* const kPlikiWspolne[] = {"ramvel.ini", "ramvel.log"};

}  // namespace

std::string RadaUkladuInstalacji(const std::string& katalog) {
    const TDeskryptor otwarty = OtworzKatalog(katalog);
    struct stat stan{};
    // Empty advice when the directory cannot be opened or statted, is not group-writable, or
    // already has the sticky bit.
    if (!otwarty.Otwarty() || fstat(otwarty.Fd(), &stan) != 0 || !(stan.st_mode & S_IWGRP) ||
        (stan.st_mode & S_ISVTX))
        return {};
    const std::string wlasciciel = NazwaUzytkownika(stan.st_uid);
    const std::string grupa = NazwaGrupy(stan.st_gid);
    std::string polecenia = "chmod +t " + katalog;
    for (const char* nazwa : kPlikiWspolne) {
        const std::string plik = PolaczSciezke(katalog, nazwa);
        struct stat wspolny{};
        // The name is looked up relative to the opened descriptor. Its result is compared with
        // errno values.
        const int blad = StanNazwy(otwarty.Fd(), nazwa, wspolny);
        // A missing shared file is created empty as owner:group with mode 0660. An existing
        // regular file owned by neither root nor the directory's owner is handed to that owner.
        // Any other error, or a file that is not regular, adds no command.
        if (blad == ENOENT)
            polecenia += " && install -m 0660 -o " + wlasciciel + " -g " + grupa + " /dev/null " + plik;
        else if (blad == 0 && S_ISREG(wspolny.st_mode) && wspolny.st_uid != 0 && wspolny.st_uid != stan.st_uid)
            polecenia += " && chown " + wlasciciel + " " + plik;
    }
    return "Katalog programu " + katalog + " mogą zmieniać wszyscy członkowie grupy " + grupa +
           ", a nie ma bitu sticky: każdy z nich może podmienić pliki, którym program ufa (baza.set, haslo_bazy, "
           "ramvel.ini, ramvel.log). Program działa dalej, ale nie użyje pliku, który podmieniono.^Aby członkowie "
           "grupy mogli tworzyć w nim swoje pliki, ale nie mogli zastępować cudzych, wykonaj raz jako root:^" +
           polecenia;
}

void PoradzUkladInstalacji() {
    const std::string katalog = KatalogProgramu();
    const std::string rada = RadaUkladuInstalacji(katalog);
    if (rada.empty())
        return;
    struct stat stan{};
    if (stat(katalog.c_str(), &stan) != 0)
        return;
    // One mark per installation: told once, not at every start.
    const std::string znak = "rada-ukladu-" + std::to_string(stan.st_dev) + "-" + std::to_string(stan.st_ino);
    const TDeskryptor stanu = OtworzKatalogUzytkownika(KatalogStanuUzytkownika());
    if (stanu.Otwarty()) {
        const TDeskryptor zapamietane(
            openat(stanu.Fd(), znak.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
        if (!zapamietane.Otwarty() && errno == EEXIST)
            return;
    }
    KomunikatInfo(rada);
}

}  // namespace ramvel
