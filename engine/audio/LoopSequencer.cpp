/*
 * Collects notes and drum hits on a grid of steps, then mixes them into one buffer of the loop's
 * length. A voice that rings past the end is carried on at the start, so the loop repeats without
 * cutting its tails. Rendering leaves the notes and hits in place, so it can be repeated after
 * more are added.
 */
#include "engine/audio/LoopSequencer.h"

#include <algorithm>
#include <cmath>

namespace engine {

LoopSequencer::LoopSequencer(float beatsPerMinute, int bars, int stepsPerBeat, int beatsPerBar)
    : bars_(std::max(bars, 1))
    , stepsPerBeat_(std::max(stepsPerBeat, 1))
    , beatsPerBar_(std::max(beatsPerBar, 1))
{
    double stepSeconds = 60.0 / std::max(beatsPerMinute, 1.0f) / stepsPerBeat_;
    // A step is a whole number of samples, so every step starts exactly on the grid; the rounding
    // shifts the tempo very slightly. At 120 beats a minute and 4 steps a beat, a step is 0.125 s
    // before rounding.
    samplesPerStep_ = std::max<std::size_t>(1, static_cast<std::size_t>(std::lround(stepSeconds * synth::kSampleRate)));
}

int LoopSequencer::addTrack(Instrument instrument)
{
    tracks_.push_back(instrument);
    return static_cast<int>(tracks_.size()) - 1;
}

void LoopSequencer::note(int track, int step, int midiNote, int length, float velocity)
{
    // render indexes tracks_ without a check and relies on this one. The step needs none, as
    // addWrapped folds it into the loop.
    if (track < 0 || track >= static_cast<int>(tracks_.size()))
        return;
    notes_.push_back({track, step, midiNote, std::max(length, 1), velocity});
}

void LoopSequencer::drum(int step, Drum drum, float velocity)
{
    hits_.push_back({step, drum, velocity});
}

// The pattern repeats until the loop is full: "x..." hits steps 0, 4, 8 and so on. An 'o' is a hit
// at half velocity, and other characters are rests.
void LoopSequencer::drumPattern(Drum drum, std::string_view pattern, float velocity)
{
    if (pattern.empty())
        return;
    for (int step = 0; step < totalSteps(); ++step) {
        char mark = pattern[static_cast<std::size_t>(step) % pattern.size()];
        if (mark == 'x' || mark == 'X')
            hits_.push_back({step, drum, velocity});
        else if (mark == 'o')
            hits_.push_back({step, drum, velocity * 0.5f});
    }
}

void LoopSequencer::addWrapped(synth::Wave& loop, const synth::Wave& voice, int step, float gain) const
{
    std::size_t length = loop.size();
    if (length == 0)
        return;
    long long steps = totalSteps();
    // The second modulo brings negative steps into range: with 16 steps, -1 becomes 15 and 17
    // becomes 1.
    long long wrappedStep = ((step % steps) + steps) % steps;
    std::size_t start = static_cast<std::size_t>(wrappedStep) * samplesPerStep_;
    // A voice longer than the loop wraps more than once and adds onto itself.
    for (std::size_t i = 0; i < voice.size(); ++i)
        loop[(start + i) % length] += voice[i] * gain;
}

synth::Wave LoopSequencer::render(float peak) const
{
    synth::Wave loop(loopSamples(), 0.0f);
    float stepSeconds = static_cast<float>(samplesPerStep_) / synth::kSampleRate;
    for (const Note& note : notes_) {
        const Instrument& instrument = tracks_[static_cast<std::size_t>(note.track)];
        // The gate is the note's held time; the voice is made longer than that so its ending can
        // fade.
        float gate = stepSeconds * static_cast<float>(note.length);
        float frequency = synth::noteFrequency(note.midiNote);
        synth::Wave voice = instrument.bell
                                ? synth::chime(frequency, gate + 0.6f, 1.0f)
                                : synth::tone(frequency, gate + instrument.envelope.release, instrument.waveform,
                                              instrument.envelope, 1.0f);
        addWrapped(loop, voice, note.step, instrument.volume * note.velocity);
    }
    // Each drum voice is rendered once and reused for every hit.
    const synth::Wave kick = synth::kick(1.0f);
    const synth::Wave snare = synth::snare(1.0f);
    const synth::Wave hiHat = synth::hiHat(1.0f);
    for (const Hit& hit : hits_) {
        const synth::Wave& voice = hit.drum == Drum::Kick ? kick : hit.drum == Drum::Snare ? snare : hiHat;
        float level = hit.drum == Drum::Kick ? 1.0f : hit.drum == Drum::Snare ? 0.6f : 0.3f;
        addWrapped(loop, voice, hit.step, drumVolume_ * level * hit.velocity);
    }
    // Only turns a loud mix down. One already below `peak` keeps its level.
    if (synth::peak(loop) > peak)
        loop = synth::normalized(std::move(loop), peak);
    return loop;
}

std::vector<std::int16_t> LoopSequencer::renderPcm(float peak) const
{
    return synth::toPcm(render(peak));
}

} // namespace engine
