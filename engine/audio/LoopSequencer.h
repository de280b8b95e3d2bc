#pragma once
// A step sequencer that renders a seamless music loop: tracks of notes on a grid of steps (four to a
// beat by default) at a tempo, plus drums, for N bars. Notes still sounding at the end of the loop
// wrap around to its start, so the loop played back to back sounds like one continuous performance.
//
//     engine::LoopSequencer song(112, 4);             // 112 beats a minute, 4 bars of 4/4
//     int bass = song.addTrack({engine::synth::Waveform::Triangle, {0.005f, 0.1f, 0.6f, 0.05f}, 0.5f});
//     song.note(bass, 0, 36, 2);                      // step 0, C2, two steps long
//     song.drumPattern(engine::Drum::Kick, "x...x...x...x...");
//     audio.define("music/wheel", [song] { return song.renderPcm(); });

#include "engine/audio/Synth.h"

#include <cstdint>
#include <string_view>
#include <vector>

namespace engine {

enum class Drum { Kick, Snare, HiHat };

struct Instrument {
    synth::Waveform waveform = synth::Waveform::Sine;
    synth::Envelope envelope;
    float volume = 0.4f;
    bool bell = false; // a chime instead of a held tone (the envelope is then unused)
};

class LoopSequencer {
public:
    LoopSequencer(float beatsPerMinute, int bars, int stepsPerBeat = 4, int beatsPerBar = 4);

    [[nodiscard]] int stepsPerBar() const { return stepsPerBeat_ * beatsPerBar_; }
    [[nodiscard]] int totalSteps() const { return stepsPerBar() * bars_; }
    // A step is a whole number of samples, so every repeat of the loop lines up exactly.
    [[nodiscard]] std::size_t samplesPerStep() const { return samplesPerStep_; }
    [[nodiscard]] std::size_t loopSamples() const { return samplesPerStep_ * static_cast<std::size_t>(totalSteps()); }
    [[nodiscard]] double loopSeconds() const { return static_cast<double>(loopSamples()) / synth::kSampleRate; }

    // Returns the track's number for note().
    int addTrack(Instrument instrument);
    // A note `length` steps long; steps past the end wrap around.
    void note(int track, int step, int midiNote, int length = 1, float velocity = 1);
    void drum(int step, Drum drum, float velocity = 1);
    // One character a step, repeated over every bar: 'x' a hit, 'o' a soft hit, anything else a rest.
    void drumPattern(Drum drum, std::string_view pattern, float velocity = 1);
    void setDrumVolume(float volume) { drumVolume_ = volume; }

    // The loop, its loudest sample at most `peak`.
    [[nodiscard]] synth::Wave render(float peak = 0.85f) const;
    [[nodiscard]] std::vector<std::int16_t> renderPcm(float peak = 0.85f) const;

private:
    struct Note {
        int track;
        int step;
        int midiNote;
        int length;
        float velocity;
    };
    struct Hit {
        int step;
        Drum drum;
        float velocity;
    };
    void addWrapped(synth::Wave& loop, const synth::Wave& voice, int step, float gain) const;

    int bars_;
    int stepsPerBeat_;
    int beatsPerBar_;
    std::size_t samplesPerStep_;
    float drumVolume_ = 0.6f;
    std::vector<Instrument> tracks_;
    std::vector<Note> notes_;
    std::vector<Hit> hits_;
};

} // namespace engine
