#pragma once
// The Qt windows live on the GUI thread; the flows that open them run on a
// worker (TfGlowna starts them there), so that the window system is answered
// and every window is painted while the work goes on. Every Qt implementation
// of a ui/ interface therefore runs its body through NaWatkuGui:
//
//     TKomPrzycisk TKomunikatyQt::Pokaz(...) {
//         return NaWatkuGui([&] { ...the body as it would run on the GUI thread... });
//     }
//
// On the GUI thread (the windows' own calls, the tests of one window) the
// body runs at once; from another thread it is queued to the GUI thread and
// the caller waits for its result, or for its exception, which is raised
// again in the caller. The GUI thread must keep its event loop running while
// a worker may call: it never waits for the worker.
#include <exception>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <type_traits>
#include <utility>

class QObject;

namespace ramvel {

// True on the thread of the QApplication, or while there is none.
bool NaWatkuGuiTeraz();

// Runs `zadanie` on the GUI thread and returns when it has run. It must not
// throw; NaWatkuGui is the one to use.
void WykonajNaWatkuGui(const std::function<void()>& zadanie);

template <class F>
std::invoke_result_t<F&> NaWatkuGui(F&& zadanie) {
    using TWynik = std::invoke_result_t<F&>;
    if (NaWatkuGuiTeraz())
        return zadanie();
    std::exception_ptr blad;
    if constexpr (std::is_void_v<TWynik>) {
        WykonajNaWatkuGui([&] {
            try {
                zadanie();
            } catch (...) {
                blad = std::current_exception();
            }
        });
        if (blad)
            std::rethrow_exception(blad);
    } else {
        std::optional<TWynik> wynik;
        WykonajNaWatkuGui([&] {
            try {
                wynik.emplace(zadanie());
            } catch (...) {
                blad = std::current_exception();
            }
        });
        if (blad)
            std::rethrow_exception(blad);
        return std::move(*wynik);
    }
}

// What a worker changes often in one window (a bar after every block, a
// label): the newest drawing of each part waits here, and one call queued to
// the GUI thread draws whatever waits when its turn comes. The worker never
// waits for a paint: waiting after each block made an unpacking many times
// slower in the window than in the terminal. Calls queued to the GUI thread
// keep their order, so a drawing never lands after a later NaWatkuGui call of
// the same worker. A drawing still waiting when `okno` goes is dropped with it.
// On the GUI thread the drawing is done at once.
class TZmianyNaWatkuGui {
public:
    explicit TZmianyNaWatkuGui(QObject* okno) : FOkno(okno) {}
    // `rysuj` draws the control `kontrolka`, replacing a drawing of that
    // control that waits.
    void Zmien(const QObject* kontrolka, std::function<void()> rysuj);

private:
    struct TCzekajace {
        std::mutex Blokada;
        std::map<const QObject*, std::function<void()>> Rysunki;
        bool Zaplanowane = false;
    };
    static void Narysuj(TCzekajace& czekajace);

    QObject* FOkno;
    std::shared_ptr<TCzekajace> FCzekajace = std::make_shared<TCzekajace>();
};

// A deleter for std::unique_ptr: a window made through NaWatkuGui is
// destroyed on the GUI thread too, whichever thread lets it go.
struct TUsunNaWatkuGui {
    template <class T>
    void operator()(T* obiekt) const {
        NaWatkuGui([obiekt] { delete obiekt; });
    }
};

}  // namespace ramvel
