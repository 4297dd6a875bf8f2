#include "files/prawa_zapisu.h"

#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <vector>

#include "files/sciezki.h"
#include "platform/srodowisko.h"

namespace ramvel {
namespace {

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

// The groups the process acts with now; a group added to the user since the
// login is not among them until the next one.
bool WGrupie(gid_t gid) {
    if (getegid() == gid)
        return true;
    const int ile = getgroups(0, nullptr);
    if (ile <= 0)
        return false;
    std::vector<gid_t> grupy(static_cast<size_t>(ile));
    const int odczytane = getgroups(ile, grupy.data());
    for (int i = 0; i < odczytane; ++i)
        if (grupy[static_cast<size_t>(i)] == gid)
            return true;
    return false;
}

std::string IstniejacyNadrzedny(const std::string& katalog) {
    std::filesystem::path sciezka = std::filesystem::absolute(katalog).lexically_normal();
    std::error_code blad;
    while (!std::filesystem::exists(sciezka, blad) && sciezka.has_relative_path())
        sciezka = sciezka.parent_path();
    std::string wynik = sciezka.string();
    while (wynik.size() > 1 && wynik.back() == '/')
        wynik.pop_back();
    return wynik;
}

}  // namespace

std::optional<std::string> BrakPrawaZapisu(const std::string& katalog) {
    // Its parents would be walked one by one, each walk as long as the path.
    if (SciezkaZaDluga(katalog))
        return OpisZaDlugiejSciezki(katalog);
    const std::string sprawdzany = IstniejacyNadrzedny(katalog);
    const std::string kto = NazwaUzytkownika(geteuid());
    struct stat s{};
    if (stat(sprawdzany.c_str(), &s) != 0)
        return "Użytkownik " + kto + " nie może dotrzeć do katalogu " + sprawdzany + ": " + OpisOstatniegoBledu();
    // A file where a directory should be is no matter of rights: creating
    // the directory fails later and says so in its own words.
    if (!S_ISDIR(s.st_mode))
        return std::nullopt;
    if (access(sprawdzany.c_str(), W_OK | X_OK) == 0)
        return std::nullopt;
    if (errno == EROFS)
        return "Katalog " + sprawdzany + " leży na systemie plików tylko do odczytu.";
    const std::string wlasciciel = NazwaUzytkownika(s.st_uid);
    const std::string grupa = NazwaGrupy(s.st_gid);
    const bool grupaPisze = (s.st_mode & S_IWGRP) && (s.st_mode & S_IXGRP);
    if (s.st_uid == geteuid())
        return "Użytkownik " + kto + " jest właścicielem katalogu " + sprawdzany +
               ", ale prawa katalogu nie pozwalają mu w nim pisać.";
    if (grupaPisze && !WGrupie(s.st_gid))
        return "Pisać w katalogu " + sprawdzany + " mogą członkowie grupy " + grupa + ", a użytkownik " + kto +
               " do niej nie należy. Dopisz go do grupy (adduser " + kto + " " + grupa +
               ") i zaloguj go ponownie.";
    return "Użytkownik " + kto + " nie ma prawa zapisu w katalogu " + sprawdzany + " (właściciel " + wlasciciel +
           ", grupa " + grupa + (grupaPisze ? "" : ", która nie ma w nim prawa zapisu") + ").";
}

}  // namespace ramvel
