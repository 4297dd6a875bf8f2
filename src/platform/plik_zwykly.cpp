#include "platform/plik_zwykly.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>

namespace ramvel {
namespace {

int RodzajNieZwyklego(const struct stat& stan) {
    if (S_ISLNK(stan.st_mode))
        return ELOOP;
    return S_ISDIR(stan.st_mode) ? EISDIR : EINVAL;
}

}  // namespace

int OtworzPlikZwykly(int katalog, const std::string& nazwa, TDeskryptor& plik) {
    plik = TDeskryptor();
    struct stat przed{};
    if (fstatat(katalog, nazwa.c_str(), &przed, AT_SYMLINK_NOFOLLOW) != 0)
        return errno;
    if (!S_ISREG(przed.st_mode))
        return RodzajNieZwyklego(przed);
    TDeskryptor otwarty(openat(katalog, nazwa.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (!otwarty.Otwarty())
        return errno;
    struct stat po{};
    if (fstat(otwarty.Fd(), &po) != 0)
        return errno;
    if (!S_ISREG(po.st_mode))
        return RodzajNieZwyklego(po);
    const int flagi = fcntl(otwarty.Fd(), F_GETFL);
    if (flagi < 0 || fcntl(otwarty.Fd(), F_SETFL, flagi & ~O_NONBLOCK) != 0)
        return errno;
    plik = std::move(otwarty);
    return 0;
}

}  // namespace ramvel
