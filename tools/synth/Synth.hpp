#pragma once
#include "Score.hpp"
#include "Wav.hpp"

namespace synth {

constexpr int kRate = 44100;

// Renders a song at 44100 Hz. A loop comes out exactly `length` beats long
// (rounded to a whole sample) and periodic: what rings past the end is folded
// into the start, and the echo and limiter run in their steady state, so the
// last sample leads into the first as if the song went on. Anything else
// ends when its last sound has died away. The result is brought to the
// song's level under a -1 dBFS limiter.
audio::Buffer render(const Song& song);

} // namespace synth
