#pragma once
// A pause that blocks its thread, measured on the program's tick.
#include <cstdint>

namespace ramvel {

// Blocks the caller (no window messages) for the given milliseconds of the
// tick counter, or until the counter wraps.
void Odczekaj(uint32_t milisekundy);

}  // namespace ramvel
