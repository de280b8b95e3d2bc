// Without a display or an audio device the frontend says so and carries on where it can: the
// window refuses with advice to run headless, the mixer plays nothing after one warning. On SDL's
// dummy device the mixer plays raw clips and streams compressed ones to it as they play.

#include "RuntimeFixture.h"

#include "engine/AudioLibrary.h"
#include "frontend/MixerAudioOutput.h"
#include "frontend/Window.h"

#include <SDL2/SDL_mixer.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <memory>
#include <string>

namespace {

// Sets an environment variable for one test and puts the old value back.
class ScopedEnvironment {
public:
    ScopedEnvironment(const char* name, const char* value)
        : name_(name)
    {
        if (const char* old = std::getenv(name)) {
            had_ = true;
            old_ = old;
        }
        if (value)
            setenv(name, value, 1);
        else
            unsetenv(name);
    }
    ~ScopedEnvironment()
    {
        if (had_)
            setenv(name_, old_.c_str(), 1);
        else
            unsetenv(name_);
    }
    ScopedEnvironment(const ScopedEnvironment&) = delete;
    ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;

private:
    const char* name_;
    bool had_ = false;
    std::string old_;
};

using DeviceFallback = RuntimeFixture;

TEST_F(DeviceFallback, WindowWithoutADisplayAsksForHeadless)
{
    ScopedEnvironment x11("DISPLAY", nullptr);
    ScopedEnvironment wayland("WAYLAND_DISPLAY", nullptr);
    auto opened = frontend::Window::open(runtime());
    ASSERT_FALSE(opened);
    EXPECT_NE(opened.error.find("--headless"), std::string::npos) << opened.error;
}

engine::AudioClip beep(const std::string& name, double seconds)
{
    return {name, std::vector<std::int16_t>(static_cast<std::size_t>(seconds * engine::AudioClip::kSampleRate), 1000), {}};
}

TEST_F(DeviceFallback, MixerWithoutADeviceIsSilentAfterOneWarning)
{
    ScopedEnvironment driver("SDL_AUDIODRIVER", "no-such-driver");
    frontend::MixerAudioOutput output(&log);
    EXPECT_TRUE(output.silent());
    engine::AudioClip clip = beep("sfx/beep", 0.2);
    auto first = output.play(clip, false, 1);
    auto second = output.play(clip, true, 0.5f);
    EXPECT_NE(first, second) << "voices are still told apart";
    output.setVolume(second, 0.2f);
    output.stop(second);
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_EQ(log.lines()[0].level, engine::LogLine::Level::Warning);
    EXPECT_NE(log.lines()[0].text.find("silent"), std::string::npos);
}

// A mixer on SDL's dummy driver, which plays as a sound card does, into nothing.
class DummyDevice : public RuntimeFixture {
protected:
    void SetUp() override
    {
        if (output.silent())
            GTEST_SKIP() << "SDL's dummy audio driver is not available";
    }
    ScopedEnvironment driver{"SDL_AUDIODRIVER", "dummy"};
    frontend::MixerAudioOutput output{&log};
};

TEST_F(DummyDevice, MixerPlaysLoopsAndStopsTheVoiceAsked)
{
    engine::AudioClip music = beep("music/loop", 0.5);
    engine::AudioClip effect = beep("sfx/beep", 0.5);
    auto song = output.play(music, true, 0.8f);
    auto shot = output.play(effect, false, 1);
    EXPECT_EQ(Mix_Playing(-1), 2);
    output.stop(shot);
    EXPECT_EQ(Mix_Playing(-1), 1) << "only the effect stopped";
    output.stop(shot); // a second stop of the same voice does nothing
    EXPECT_EQ(Mix_Playing(-1), 1);
    output.stop(song);
    EXPECT_EQ(Mix_Playing(-1), 0);
    EXPECT_TRUE(log.lines().empty());
}

// The loudest sample the mixer sent to the device since the test began.
std::atomic<int> gLoudestMixed{0};

TEST_F(DummyDevice, MixerStreamsCompressedClipsAsTheyPlay)
{
    engine::AudioClip raw = beep("music/loop", 0.5);
    engine::AudioClip music{"music/loop", {}, std::make_shared<const engine::AdpcmTrack>(engine::AdpcmTrack::encode(raw.samples))};
    const std::size_t idle = output.heldBytes();
    gLoudestMixed = 0;
    Mix_SetPostMix([](void*, Uint8* stream, int bytes) {
        const auto* samples = reinterpret_cast<const std::int16_t*>(stream);
        for (int i = 0; i < bytes / 2; ++i)
            gLoudestMixed = std::max(gLoudestMixed.load(), std::abs(int(samples[i])));
    }, nullptr);

    auto song = output.play(music, true, 1);
    EXPECT_TRUE(output.plays(music));
    EXPECT_FALSE(output.plays(raw)) << "a raw clip of the same name is another clip";
    EXPECT_GT(output.heldBytes(), idle) << "the stream's block counts";
    EXPECT_LT(output.heldBytes() - idle, 64u * 1024) << "but not the track decoded whole";
    for (int wait = 0; wait < 200 && gLoudestMixed < 900; ++wait)
        SDL_Delay(10);
    EXPECT_GE(gLoudestMixed.load(), 900) << "the track's samples reach the device";
    auto once = output.play(music, false, 1);
    EXPECT_EQ(Mix_Playing(-1), 2);
    output.stop(song);
    output.stop(once);
    EXPECT_FALSE(output.plays(music));
    EXPECT_EQ(output.heldBytes(), idle) << "a stopped stream is let go";
    Mix_SetPostMix(nullptr, nullptr);
    EXPECT_TRUE(log.lines().empty());
}

} // namespace
