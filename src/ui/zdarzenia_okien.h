#pragma once
// What a long job may ask of the front end while it runs: to handle the
// window messages that piled up (where the job runs on the thread of the
// windows), and whether the user asked to stop (Escape in a window, Ctrl+C on
// a terminal).
#include "ui/front.h"

namespace ramvel {

class IZdarzeniaOkien {
public:
    virtual ~IZdarzeniaOkien() = default;
    // A job that may be stopped begins and ends; between the two the stop key
    // is watched. Calls may nest.
    virtual void Rozpocznij() = 0;
    virtual void Zakoncz() = 0;
    // Handles the pending window messages and returns.
    virtual void PrzetworzZdarzenia() = 0;
    // True when the stop key is down now, or was pressed since the last call.
    virtual bool PrzerwanieWcisniete() = 0;
};

// The default front end: the terminal's.
template <>
IZdarzeniaOkien& TFront<IZdarzeniaOkien>::Domyslny();

// The front end in use; installing one returns the one it replaced.
inline IZdarzeniaOkien& ZdarzeniaOkien() { return TFront<IZdarzeniaOkien>::Biezacy(); }
inline IZdarzeniaOkien* UstawZdarzeniaOkien(IZdarzeniaOkien* front) { return TFront<IZdarzeniaOkien>::Ustaw(front); }

// Watches the stop key for its lifetime.
class TNasluchPrzerwania {
public:
    TNasluchPrzerwania() : FZdarzenia(ZdarzeniaOkien()) { FZdarzenia.Rozpocznij(); }
    ~TNasluchPrzerwania() { FZdarzenia.Zakoncz(); }
    TNasluchPrzerwania(const TNasluchPrzerwania&) = delete;
    TNasluchPrzerwania& operator=(const TNasluchPrzerwania&) = delete;

private:
    IZdarzeniaOkien& FZdarzenia;
};

}  // namespace ramvel
