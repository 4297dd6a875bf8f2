#pragma once
// Files Ramvel reads from an installation (its settings, baza.set, the
// password file, the log, run records, records of kept versions) decide what
// a run does, and a run of root does it with root's rights. So before such a
// file is used it is opened without following a link and without blocking,
// and judged by who could have put it where it stands: a link, a FIFO, a
// device or another user's file in its place is never used. What decides is
// who could have replaced the file, not who last wrote its content (a shared
// file the group rewrites in place is read as untrusted input by everyone):
//
//  - the file must be a regular file with one name, owned by root, by the
//    installation's owner (the owner of the program directory) or by the user
//    running, and not writable by everyone;
//  - its directory must belong to one of them too, and must not let everyone
//    replace names in it (writable by others without the sticky bit).
//
// A directory the group may write without the sticky bit (the program
// directory laid out the old way, the database directories by design) lets
// any member replace a name; a file found there still passes the checks above
// on the file itself, and the caller is told (`KatalogBezT`) so that it can
// advise tightening the layout.
#include <sys/stat.h>
#include <sys/types.h>

#include <string>

#include "platform/pliki_bez_dowiazan.h"

namespace ramvel {

// The verdict on one file.
struct TOcenaPliku {
    int Blad = 0;             // the open's errno (ENOENT: nothing there); 0 when it was opened
    std::string Powod;        // what makes it unusable, in Polish; '' when usable
    std::string Kto;          // who could have put or changed it
    std::string Naprawa;      // the command that sets it right
    bool KatalogBezT = false;  // its directory lets the group replace names (no sticky bit)
    bool CudzyWlasciciel = false;  // refused only because another user owns it

    bool Uzywalny() const { return Blad == 0 && Powod.empty(); }
    // One message for the user: the file, what is wrong, who could have
    // changed it and the fix. Only for a file that is not usable.
    std::string Komunikat(const std::string& sciezka) const;
};

// How the file is opened.
enum class TDostepZaufany { Odczyt, Dopisywanie, OdczytIZapis };

// The owner of the installation whose program directory is `katalogProgramu`
// (root when it cannot be told).
uid_t WlascicielInstalacji(const std::string& katalogProgramu);

// Opens `nazwa` in the open directory `katalog` (`sciezkaKatalogu` names it
// in messages) and judges it as above, with `wlasciciel` the installation's
// owner. The descriptor is returned only for a usable file; otherwise it is
// closed and `ocena` says why. Never blocks on a FIFO; never follows a link.
TDeskryptor OtworzZaufany(int katalog, const std::string& sciezkaKatalogu, const std::string& nazwa,
                          uid_t wlasciciel, TDostepZaufany dostep, TOcenaPliku& ocena);

// The same for the file at `sciezka`: its directory is reached along the path
// as OtworzSciezkeZaufana walks it (a link on the way only where root or this
// user could have put it).
TDeskryptor OtworzZaufany(const std::string& sciezka, uid_t wlasciciel, TDostepZaufany dostep,
                          TOcenaPliku& ocena);

// The whole content of a usable file at `sciezka`, at most `limit` bytes:
// 0, ENOENT when nothing is there, EFBIG when larger, another errno when it
// cannot be read, or -1 when it is not usable (`ocena` says why).
int CzytajZaufany(const std::string& sciezka, uid_t wlasciciel, size_t limit, std::string& tresc,
                  TOcenaPliku& ocena);

}  // namespace ramvel
