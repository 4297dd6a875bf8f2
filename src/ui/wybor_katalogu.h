#pragma once
// The directory picker: the user picks an existing directory from a drive
// list and a directory tree.
#include <string>

#include "ui/front.h"

namespace ramvel {

class IWyborKatalogu {
public:
    virtual ~IWyborKatalogu() = default;
    // The directory chosen with OK, or `katalogPoczatkowy` unchanged when the
    // picker was cancelled in any way. With `sprawdzaj` off the user cannot
    // type a name, only pick one.
    virtual std::string Wybierz(const std::string& katalogPoczatkowy, bool sprawdzaj, const std::string& opis,
                                const std::string& tytul) = 0;
};

// The default front end: the terminal's.
template <>
IWyborKatalogu& TFront<IWyborKatalogu>::Domyslny();

// The front end in use; installing one returns the one it replaced.
inline IWyborKatalogu& WyborKatalogu() { return TFront<IWyborKatalogu>::Biezacy(); }
inline IWyborKatalogu* UstawWyborKatalogu(IWyborKatalogu* front) { return TFront<IWyborKatalogu>::Ustaw(front); }

std::string WybierzKatalog(const std::string& katalogPoczatkowy, bool sprawdzaj, const std::string& opis,
                           const std::string& tytul);

}  // namespace ramvel
