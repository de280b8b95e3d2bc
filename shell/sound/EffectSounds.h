/*
 * Declares functions that take no arguments and return a complete wave by value. Each call
 * synthesises the clip again from scratch, so a caller that needs a sound repeatedly should keep
 * the result. The waves are already normalized, each to the level chosen for its sound.
 */
#pragma once
// The short effect clips, as float waves (engine::synth), one function a sound.

#include "engine/audio/Synth.h"

namespace shell::sounds {

[[nodiscard]] engine::synth::Wave button();
[[nodiscard]] engine::synth::Wave win();
[[nodiscard]] engine::synth::Wave spinButton();
[[nodiscard]] engine::synth::Wave coinSpill();
[[nodiscard]] engine::synth::Wave swipe();
[[nodiscard]] engine::synth::Wave wheelSpin();
[[nodiscard]] engine::synth::Wave scratch();
[[nodiscard]] engine::synth::Wave clawMove();
[[nodiscard]] engine::synth::Wave woodHit();
[[nodiscard]] engine::synth::Wave electric();
[[nodiscard]] engine::synth::Wave gem();
[[nodiscard]] engine::synth::Wave heart();
[[nodiscard]] engine::synth::Wave money();
[[nodiscard]] engine::synth::Wave stars();
[[nodiscard]] engine::synth::Wave skull();
[[nodiscard]] engine::synth::Wave coinWin();
[[nodiscard]] engine::synth::Wave explosion();

} // namespace shell::sounds
