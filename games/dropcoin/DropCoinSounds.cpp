#include "games/dropcoin/DropCoinSounds.h"

#include "engine/AudioLibrary.h"
#include "engine/audio/Synth.h"

namespace DropGame::sounds {

namespace {

using namespace engine::synth;

// A coin landing in a metal tray: a bright strike with two high rings, and the softer second
// strike of its bounce.
Wave slotClink()
{
    Wave wave = chime(noteFrequency(93), 0.45f, 0.5f);
    mixInto(wave, chime(noteFrequency(100), 0.35f, 0.3f), 0.004f);
    mixInto(wave, noise(0.03f, 3000, 10000, {0.0005f, 0.01f, 0.2f, 0.015f}, 0.35f, 29));
    mixInto(wave, chime(noteFrequency(93), 0.3f, 0.22f), 0.11f);
    mixInto(wave, noise(0.02f, 3000, 10000, {0.0005f, 0.008f, 0.2f, 0.01f}, 0.15f, 31), 0.11f);
    return faded(normalized(wave, 0.8f), 0.0f, 0.05f);
}

} // namespace

void registerDropCoinSounds(engine::AudioLibrary& audio)
{
    audio.define(kSlotClink, [] { return toPcm(slotClink()); });
}

} // namespace DropGame::sounds
