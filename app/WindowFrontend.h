#pragma once
// The program's view of the SDL frontend: the audio output of a windowed run, the game window and its
// real-time loop (which fails cleanly without a display), and headless screenshots. Built from the
// frontend library when it is part of the build; without it no window opens, the game is silent and
// screenshots answer that they are missing.

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace engine {
class AudioOutput;
class Log;
class Runtime;
}

namespace app {

// The mixer for a windowed run; null when the build has no frontend (the game is then silent).
[[nodiscard]] std::unique_ptr<engine::AudioOutput> openAudioOutput(engine::Log& log);

class GameWindow {
public:
    virtual ~GameWindow() = default;
    // Runs frames in real time until the window closes or the game quits. `saveSettings` is called
    // each time the application goes to the background, `beforeFrame` (when set) before each frame,
    // `firstShown` (when set) once the first frame is on the screen.
    virtual void run(const std::function<bool()>& saveSettings, const std::function<void()>& beforeFrame,
                     const std::function<void()>& firstShown) = 0;
    // Pixel bytes of the textures the window holds (images, texts), for the memory figures.
    [[nodiscard]] virtual std::size_t imageBytes() const = 0;
    [[nodiscard]] virtual std::size_t textBytes() const = 0;
};

struct WindowOpening {
    std::unique_ptr<GameWindow> window; // null when it failed
    std::string error;
};

// `cacheDirectory`: where the window system may keep what it would otherwise read again at every start.
[[nodiscard]] WindowOpening openGameWindow(engine::Runtime& runtime, const std::string& title,
                                           const std::filesystem::path& cacheDirectory);

// Puts text on the desktop's clipboard through SDL (a windowed run; without the frontend it does nothing).
void writeSystemClipboard(std::string_view text);

// Draws the runtime's current frame with the software renderer (no video driver needed) and writes it
// as PNG. The renderer is made on first use and kept, so only runs that ask for screenshots pay for it.
class ScreenshotWriter {
public:
    ScreenshotWriter();
    ~ScreenshotWriter();
    ScreenshotWriter(const ScreenshotWriter&) = delete;
    ScreenshotWriter& operator=(const ScreenshotWriter&) = delete;

    // An error text, empty on success.
    [[nodiscard]] std::string write(engine::Runtime& runtime, const std::filesystem::path& path);

private:
    struct State;
    std::unique_ptr<State> state_;
};

} // namespace app
