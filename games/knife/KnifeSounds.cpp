#include "games/knife/KnifeSounds.h"

#include "engine/AudioLibrary.h"
#include "engine/audio/Synth.h"

namespace HitReward::sounds {

namespace {

using namespace engine::synth;

// Air torn by a thrown blade: a band of noise rising quickly, with a faint whistle.
Wave throwWhoosh()
{
    Wave wave = noise(0.16f, 900, 5200, {0.02f, 0.05f, 0.5f, 0.08f}, 0.45f, 7);
    mixInto(wave, sweep(700, 1900, 0.14f, Waveform::Sine, {0.01f, 0.04f, 0.4f, 0.06f}, 0.12f));
    return faded(normalized(wave, 0.6f), 0.002f, 0.03f);
}

// Steel into wood: a dull low knock that drops in pitch, the crack of the fibres on top, and a short
// ring of the blade.
Wave woodThud()
{
    Wave wave = sweep(190, 55, 0.22f, Waveform::Sine, {0.001f, 0.06f, 0.25f, 0.12f}, 0.9f);
    mixInto(wave, noise(0.05f, 1200, 6000, {0.0005f, 0.02f, 0.2f, 0.02f}, 0.55f, 11));
    mixInto(wave, click(0.5f));
    mixInto(wave, chime(noteFrequency(88), 0.25f, 0.06f), 0.01f);
    return faded(normalized(wave, 0.95f), 0.0f, 0.04f);
}

} // namespace

void registerKnifeSounds(engine::AudioLibrary& audio)
{
    audio.define(kThrow, [] { return toPcm(throwWhoosh()); });
    audio.define(kThud, [] { return toPcm(woodThud()); });
}

} // namespace HitReward::sounds
