// The arithmetic of the message-pumping wait, apart from the clock.
#pragma once

#include <cstdint>

namespace keypad {

// Milliseconds still to wait, at tick `now`, for a wait of `ms` begun at tick
// `start`; 0 once more than `ms` have passed. Differences of the 32-bit tick
// count are taken modulo 2^32, so a wait across its wrap ends on time.
std::uint32_t MillisecondsLeft(std::uint32_t start, std::uint32_t now, int ms);

}  // namespace keypad
