#pragma once
// What the play script's clock steps do to the game: moving the clock forward
// is the app spending that long in the background (the pause notice, the device
// and world clocks moved, the resume notice, one frame as long as the time
// away), so the game clock and every timer on it move too. Setting the clock
// back moves only the device clock: the game clock never runs backwards.

#include <cstdint>

namespace ClockSteps {

// "clock +SECONDS". False (nothing done) for a negative or non-finite amount.
bool Forward(double seconds);
// "clock set TIME" with TIME as Unix seconds.
void SetTo(int64_t unixSeconds);

}  // namespace ClockSteps
