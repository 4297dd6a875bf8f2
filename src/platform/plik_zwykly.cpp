/*
 * Opens a name in an already open directory only when it is a regular file: the entry is examined
 * without following links, opened with O_NOFOLLOW and O_NONBLOCK, checked again on the descriptor,
 * then switched to blocking. A single helper turns a non-regular entry into ELOOP, EISDIR or
 * EINVAL, and OtworzPlikZwykly is the read-only form.
 */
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

int OtworzZwykly(int katalog, const std::string& nazwa, int dostep, TDeskryptor& plik, struct stat& stan) {
    // Outputs are reset first, so every failure leaves `plik` closed.
    plik = TDeskryptor();
    stan = {};
    if (const int blad = StanNazwy(katalog, nazwa, stan))
        return blad;
    if (!S_ISREG(stan.st_mode))
        return RodzajNieZwyklego(stan);
    TDeskryptor otwarty(openat(katalog, nazwa.c_str(), dostep | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (!otwarty.Otwarty()) {
        const int blad = errno;
        // Swapped between the look and the open: a link, or a FIFO that a
        // writer without a reader cannot open.
        if ((blad == ELOOP || blad == ENXIO) && StanNazwy(katalog, nazwa, stan) == 0 && !S_ISREG(stan.st_mode))
            return RodzajNieZwyklego(stan);
        // The errno here is unrelated to a wrong file type, so `stan` must not describe any entry.
        stan = {};
        return blad;
    }
    // Checked again on the descriptor, since the name may have changed after the look.
    if (fstat(otwarty.Fd(), &stan) != 0) {
        const int blad = errno;
        stan = {};
        return blad;
    }
    if (!S_ISREG(stan.st_mode))
        return RodzajNieZwyklego(stan);
    const int flagi = fcntl(otwarty.Fd(), F_GETFL);
    if (flagi < 0 || fcntl(otwarty.Fd(), F_SETFL, flagi & ~O_NONBLOCK) != 0) {
        const int blad = errno;
        stan = {};
        return blad;
    }
    plik = std::move(otwarty);
    return 0;
}

int OtworzPlikZwykly(int katalog, const std::string& nazwa, TDeskryptor& plik) {
    struct stat stan{};
    return OtworzZwykly(katalog, nazwa, O_RDONLY, plik, stan);
}

}  // namespace ramvel
