#include "games/claw/ClawSounds.h"

#include "engine/AudioLibrary.h"
#include "engine/audio/Synth.h"

namespace ClawMachine::sounds {

namespace {

using namespace engine::synth;

// Steel on steel: a short knock of the stopping head, the ring of the arms, and a ratchet of three
// clicks as they start to close.
Wave grabClunk()
{
    Wave wave = sweep(260, 120, 0.12f, Waveform::Triangle, {0.001f, 0.04f, 0.3f, 0.06f}, 0.7f);
    mixInto(wave, noise(0.04f, 1500, 7000, {0.0005f, 0.015f, 0.2f, 0.02f}, 0.35f, 13));
    mixInto(wave, chime(noteFrequency(83), 0.3f, 0.12f), 0.005f);
    mixInto(wave, chime(noteFrequency(90), 0.2f, 0.06f), 0.01f);
    for (int i = 0; i < 3; ++i)
        mixInto(wave, click(0.25f), 0.07f + 0.045f * static_cast<float>(i));
    return faded(normalized(wave, 0.85f), 0.0f, 0.04f);
}

} // namespace

void registerClawSounds(engine::AudioLibrary& audio)
{
    audio.define(kGrab, [] { return toPcm(grabClunk()); });
}

} // namespace ClawMachine::sounds
