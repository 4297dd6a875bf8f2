#include "platform/prawa_instalacji.h"

#include <grp.h>
#include <pwd.h>
#include <unistd.h>

#include <cerrno>
#include <string>

namespace ramvel {
namespace {

// Group and mode of the open `opis` as asked, each changed only where it
// differs. The group first: a change of owner may clear the set-id bits.
int UstawGrupeIPrawa(int opis, gid_t grupa, mode_t prawa) {
    struct stat stan{};
    if (fstat(opis, &stan) != 0)
        return errno;
    if (stan.st_gid != grupa && fchown(opis, static_cast<uid_t>(-1), grupa) != 0)
        return errno;
    if (fstat(opis, &stan) != 0)
        return errno;
    if ((stan.st_mode & 07777) != prawa && fchmod(opis, prawa) != 0)
        return errno;
    return 0;
}

}  // namespace

std::string NazwaUzytkownika(uid_t uid) {
    if (const passwd* wpis = getpwuid(uid))
        return wpis->pw_name;
    return std::to_string(uid);
}

std::string NazwaGrupy(gid_t gid) {
    if (const group* wpis = getgrgid(gid))
        return wpis->gr_name;
    return std::to_string(gid);
}

bool SerwerWGrupie(gid_t grupa) {
    const passwd* serwer = getpwnam(kUzytkownikSerwera);
    if (!serwer)
        return false;
    if (serwer->pw_gid == grupa)
        return true;
    const std::string nazwa = serwer->pw_name;
    const group* wpis = getgrgid(grupa);
    if (!wpis)
        return false;
    for (char** czlonek = wpis->gr_mem; czlonek && *czlonek; ++czlonek)
        if (nazwa == *czlonek)
            return true;
    return false;
}

std::optional<gid_t> GrupaRobocza(const struct stat& katalogProgramu) {
    if (SerwerWGrupie(katalogProgramu.st_gid))
        return katalogProgramu.st_gid;
    if (const group* serwera = getgrnam(kGrupaSerwera))
        return serwera->gr_gid;
    return std::nullopt;
}

int UdostepnijKatalogGrupie(int katalog, gid_t grupa) { return UstawGrupeIPrawa(katalog, grupa, kPrawaKataloguGrupy); }

int UdostepnijPlikJakKatalog(int plik, int katalog) {
    struct stat stanKatalogu{};
    if (fstat(katalog, &stanKatalogu) != 0)
        return errno;
    // A directory of one user keeps what the umask gave: those who read it
    // before (settings read over the program directory's) still do.
    if (!(stanKatalogu.st_mode & S_IWGRP))
        return 0;
    return UstawGrupeIPrawa(plik, stanKatalogu.st_gid, S_IRUSR | S_IWUSR | S_IRGRP | S_IWGRP);
}

int PrawaZastepujacegoPliku(int plik, int katalog, const struct stat* poprzedni) {
    if (!poprzedni)
        return UdostepnijPlikJakKatalog(plik, katalog);
    return UstawGrupeIPrawa(plik, poprzedni->st_gid, poprzedni->st_mode & 0777);
}

int UstawPrawaNowejBazy(int plik, int katalog) {
    struct stat stanKatalogu{};
    if (fstat(katalog, &stanKatalogu) != 0)
        return errno;
    return UstawGrupeIPrawa(plik, stanKatalogu.st_gid, kPrawaBazy);
}

}  // namespace ramvel
