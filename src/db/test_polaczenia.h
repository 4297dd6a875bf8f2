#pragma once
// Whether the system database can be attached at all, tried once with the
// settings of baza.set; a local server that is not running may be started
// first, when the user agrees.
#include <cstdint>
#include <string>

namespace ramvel {

inline constexpr const char* kBazaSystemowa = "systemkv";

class TTestDatabaseConnect {
public:
    bool Zdalna = false;
    std::string NazwaSerwera;
    std::string KatalogBazy;
    uint8_t Protokol = 0;
    std::string PlikBazy;
    std::string OstatniBlad;      // the reason of the last failed attach; '' after a success
    std::string RozszerzenieBazy;

    // The settings from baza.set, and the system database as the file to try.
    // A reading failure ends the caller's operation (EPrzerwanie after the
    // message of the settings reader).
    void CzytajUstawienia();

    // One attach. True on success; on failure the reason goes to OstatniBlad
    // and, with `pokazBlad`, to the user. No exception of the attach reaches
    // the caller.
    bool Testuj(bool pokazBlad);
};

// When baza.set names the local server and it does not answer: asks
// kPytanieOUruchomienie of a user who may start it (MozeUruchomicSerwer) and,
// on Tak, starts it, then waits `czekajMs` at most (at least 2 s) in the
// "please wait" window for it to listen. False when the user may not start
// it, answered Nie, or the start failed (told); true otherwise (the caller's
// attach or SerwerOdpowiada tells whether it came up).
bool ZaproponujUruchomienie(bool zdalna, int czekajMs = 2000);

// Before work that needs the server (a restore, a check): the server on this
// computer (baza.set with REMOTE=0, or naming localhost or this computer)
// answers, started first when it did not and the user agreed, and waited for
// up to `limitMs`. True also for another computer's server, not probed here.
// Exceptions of reading baza.set go to the caller.
bool SerwerOdpowiada(int limitMs = 15000);

inline constexpr const char* kPytanieOUruchomienie = "Serwer bazy danych nie jest uruchomiony.^Czy uruchomić?";
// The text of the window shown while a started server is awaited.
extern const char* const kCzekanieNaSerwer;

}  // namespace ramvel
