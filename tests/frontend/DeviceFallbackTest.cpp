// Without a display or an audio device the frontend says so and carries on where it can: the
// window refuses with advice to run headless, the mixer plays nothing after one warning.

#include "RuntimeFixture.h"

#include "frontend/MixerAudioOutput.h"
#include "frontend/Window.h"

#include <SDL2/SDL_mixer.h>

#include <cstdlib>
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
    return {name, std::vector<std::int16_t>(static_cast<std::size_t>(seconds * engine::AudioClip::kSampleRate), 1000)};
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

TEST_F(DeviceFallback, MixerPlaysLoopsAndStopsTheVoiceAsked)
{
    ScopedEnvironment driver("SDL_AUDIODRIVER", "dummy");
    frontend::MixerAudioOutput output(&log);
    if (output.silent())
        GTEST_SKIP() << "SDL's dummy audio driver is not available";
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

} // namespace
