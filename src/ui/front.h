#pragma once
// The front end in use for one ui/ interface I: the implementation installed
// last (the Qt windows, a test's scripted one), or the interface's default
// (the terminal) while none is. One template for every interface; each
// interface defines its default once, beside it:
//
//     template <> IKomunikaty& TFront<IKomunikaty>::Domyslny();   // its header
//     template <> IKomunikaty& TFront<IKomunikaty>::Domyslny() { ... }  // its .cpp
#include <utility>

namespace ramvel {

template <class I>
class TFront {
public:
    static I& Biezacy() {
        I* zainstalowany = Zainstalowany();
        return zainstalowany ? *zainstalowany : Domyslny();
    }
    // Installs `front` (not owned; nullptr goes back to the default) and
    // returns the one it replaced.
    static I* Ustaw(I* front) { return std::exchange(Zainstalowany(), front); }

private:
    static I*& Zainstalowany() {
        static I* zainstalowany = nullptr;
        return zainstalowany;
    }
    static I& Domyslny();
};

// Installs a front end for its lifetime and puts back the one it replaced.
template <class I>
class TUstawionyFront {
public:
    explicit TUstawionyFront(I& front) : FPoprzedni(TFront<I>::Ustaw(&front)) {}
    ~TUstawionyFront() { TFront<I>::Ustaw(FPoprzedni); }
    TUstawionyFront(const TUstawionyFront&) = delete;
    TUstawionyFront& operator=(const TUstawionyFront&) = delete;

private:
    I* FPoprzedni;
};

}  // namespace ramvel
