/*
 * Maps drive letters to directories. A letter set in the NAPEDY settings section wins; otherwise
 * B: is a fixed floppy directory, and A: is every removable-media mount point in the current mount
 * table except B:'s directory. The other functions say whether a drive's directory holds a medium,
 * and give the free and total bytes of the file system under a path, after climbing to the nearest
 * existing directory. Each call reads the settings and the mount table afresh, so the results
 * follow mounts as they change.
 */
#include "platform/tablica_napedow.h"

#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>

#include "platform/plik_ini.h"
#include "platform/srodowisko.h"

namespace ramvel {
namespace {

// A mount point sits on another device than its parent, or is its own parent, as "/" is: "/.." has
// the same inode.
bool JestPunktemMontowania(const std::string& katalog) {
    struct stat ten{}, nadrzedny{};
    if (stat(katalog.c_str(), &ten) != 0)
        return false;
    const std::string wyzej = katalog + "/..";
    if (stat(wyzej.c_str(), &nadrzedny) != 0)
        return false;
    return ten.st_dev != nadrzedny.st_dev || ten.st_ino == nadrzedny.st_ino;
}

bool LezyPod(const std::string& sciezka, const std::string& katalog) {
    // The appended '/' keeps "/mediax" from counting as lying under "/media".
    return sciezka == katalog || sciezka.rfind(katalog + "/", 0) == 0;
}

// Climbs from the path to its nearest existing ancestor, so "/media/usb/nowy/plik" reports the
// file system of "/media/usb" before that file exists; an empty path means the current directory.
std::optional<struct statvfs> StatystykaSystemuPlikow(const std::string& sciezka) {
    std::filesystem::path p = sciezka.empty() ? std::filesystem::path(".") : std::filesystem::path(sciezka);
    std::error_code blad;
    while (!p.empty() && !std::filesystem::exists(p, blad)) {
        const auto wyzej = p.parent_path();
        // parent_path of "/" is "/" itself; a relative path with no parent runs out to empty,
        // which gives nullopt.
        if (wyzej == p)
            break;
        p = wyzej;
    }
    struct statvfs s{};
    if (p.empty() || statvfs(p.c_str(), &s) != 0)
        return std::nullopt;
    return s;
}

std::optional<std::string> KatalogZUstawien(char litera) {
    std::optional<std::string> zUstawien;
    try {
        // The key is the letter itself; a throw from the settings reader leaves zUstawien unset.
        zUstawien = UstawieniaProgramu().Czytaj("NAPEDY", std::string(1, litera));
    } catch (...) {
        // An unreadable settings file leaves the defaults in force.
    }
    if (!zUstawien || zUstawien->empty())
        return std::nullopt;
    std::string katalog = *zUstawien;
    // "/mnt/dysk//" becomes "/mnt/dysk", while "/" stays "/" because at least one character is
    // kept.
    while (katalog.size() > 1 && katalog.back() == '/')
        katalog.pop_back();
    return katalog;
}

// The components of an absolute path; empty ones (a doubled '/') left out.
std::vector<std::string> Poziomy(const std::string& sciezka) {
    std::vector<std::string> poziomy;
    // Starting at 1 skips the leading '/'; "/media/jan/USB" gives media, jan, USB.
    size_t od = 1;
    while (od <= sciezka.size()) {
        // With no further '/', find gives npos, the last component runs to the end, and od then
        // passes the size, ending the loop.
        const size_t do_ = std::min(sciezka.find('/', od), sciezka.size());
        if (do_ > od)
            poziomy.push_back(sciezka.substr(od, do_ - od));
        od = do_ + 1;
    }
    return poziomy;
}

// A depth of 2 or 3 under media, or exactly 4 under run/media, is accepted; "/media" alone and
// deeper directories inside a medium are not.
bool JestNosnikiemWymiennym(const std::string& katalog) {
    if (katalog.empty() || katalog.front() != '/')
        return false;
    const std::vector<std::string> p = Poziomy(katalog);
    // /media/<label> as older automounters and pmount do, /media/<user>/<label>
    // as udisks2 does on Debian, /run/media/<user>/<label> elsewhere.
    const bool podMedia = (p.size() == 2 || p.size() == 3) && p[0] == "media";
    const bool podRunMedia = p.size() == 4 && p[0] == "run" && p[1] == "media";
    return podMedia || podRunMedia;
}

}  // namespace

std::vector<std::string> NosnikiWymienne(const std::vector<TSystemPlikow>& zamontowane) {
    std::vector<std::string> nosniki;
    // A directory mounted again is skipped by the linear search, so it keeps the place of its
    // first mount.
    for (const TSystemPlikow& system : zamontowane)
        if (JestNosnikiemWymiennym(system.Katalog) &&
            std::find(nosniki.begin(), nosniki.end(), system.Katalog) == nosniki.end())
            nosniki.push_back(system.Katalog);
    return nosniki;
}

std::vector<std::string> KatalogiNapedu(char litera) {
    if (litera >= 'a' && litera <= 'z')
        litera = static_cast<char>(litera - 'a' + 'A');
    if (litera < 'A' || litera > 'Z')
        return {};
    // Settings are checked before any default, so a directory set for A: replaces the whole list
    // of media.
    if (auto zUstawien = KatalogZUstawien(litera))
        return {std::move(*zUstawien)};
    if (litera == 'B')
        return {"/media/floppy1"};
    if (litera != 'A')
        return {};
    // B:'s directory, from settings or its default, is left out of A:, so a stick set as B: in the
    // settings is not listed under A: as well.
    const std::vector<std::string> b = KatalogiNapedu('B');
    std::vector<std::string> nosniki;
    for (std::string& katalog : NosnikiWymienne(ZamontowaneTeraz()))
        if (std::find(b.begin(), b.end(), katalog) == b.end())
            nosniki.push_back(std::move(katalog));
    return nosniki;
}

std::optional<std::string> KatalogNapedu(char litera) {
    std::vector<std::string> katalogi = KatalogiNapedu(litera);
    if (katalogi.empty())
        return std::nullopt;
    return std::move(katalogi.front());
}

bool NosnikObecny(const std::string& katalog) {
    struct stat s{};
    // The directory must exist and be both readable and searchable, or there is nothing to list in
    // it.
    if (stat(katalog.c_str(), &s) != 0 || !S_ISDIR(s.st_mode) || access(katalog.c_str(), R_OK | X_OK) != 0)
        return false;
    if (LezyPod(katalog, "/media") || LezyPod(katalog, "/mnt"))
        return JestPunktemMontowania(katalog);
    return true;
}

int64_t WolneBajty(const std::string& sciezka) {
    const auto s = StatystykaSystemuPlikow(sciezka);
    if (!s)
        return -1;
    // f_bavail counts the blocks an unprivileged process may use, in units of f_frsize.
    return static_cast<int64_t>(s->f_bavail) * static_cast<int64_t>(s->f_frsize);
}

int64_t RozmiarSystemuPlikow(const std::string& sciezka) {
    const auto s = StatystykaSystemuPlikow(sciezka);
    if (!s)
        return -1;
    // f_blocks is the whole size in f_frsize units, reserved blocks included.
    return static_cast<int64_t>(s->f_blocks) * static_cast<int64_t>(s->f_frsize);
}

}  // namespace ramvel
