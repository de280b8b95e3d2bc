// The frontend's window, mixer and offscreen renderer behind the app's small view of them.

#include "app/WindowFrontend.h"

#include "engine/Runtime.h"
#include "frontend/MixerAudioOutput.h"
#include "frontend/OffscreenRenderer.h"
#include "frontend/Window.h"
#include "platform/Device.h"

#include <SDL.h>
#include <chrono>
#include <cstdio>
#include <string>

namespace app {

namespace {

// Puts the frontend's window, audio mixer and offscreen renderer behind the app's own types. The
// open functions hand back owning pointers to those types, and a window that cannot open comes
// back as an error text beside a null pointer. Once open, the window runs the frame loop, which
// reaches the app through a set of hooks built for that run. Screenshots go through a separate
// renderer and need no window.
class SdlGameWindow final : public GameWindow {
public:
    SdlGameWindow(engine::Runtime& runtime, std::unique_ptr<frontend::Window> window)
        : runtime_(runtime), window_(std::move(window))
    {
    }

    // The hooks hold the caller's callables by reference, so they must not be called once this
    // call has returned.
    void run(const std::function<bool()>& saveSettings, const std::function<void()>& beforeFrame,
             const std::function<void()>& firstShown) override
    {
        frontend::LoopHooks hooks;
        hooks.beforeFrame = beforeFrame;
        // The time from the program's start to its first picture, for the start-time measurement.
        hooks.firstPresented = [this, &firstShown] {
            auto sinceEpoch = std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch());
            // A ten-digit time gives 51 characters, well within the buffer; snprintf would cut a
            // longer text.
            char text[96];
            std::snprintf(text, sizeof text, "first frame presented (unix time %.6f)", sinceEpoch.count());
            runtime_.log().info(text);
            if (firstShown)
                firstShown();
        };
        hooks.shouldQuit = [this] { return runtime_.device().quitRequested(); };
        // Settings are saved on entering a pause, not on leaving it, and a failed save is logged
        // without stopping the loop.
        hooks.paused = [this, &saveSettings](bool paused) {
            if (paused && !saveSettings())
                runtime_.log().warning("pause: the settings could not be saved");
        };
        window_->run(hooks);
    }

    [[nodiscard]] std::size_t imageBytes() const override { return window_->renderer().imageBytes(); }
    [[nodiscard]] std::size_t textBytes() const override { return window_->renderer().textBytes(); }

private:
    engine::Runtime& runtime_;
    std::unique_ptr<frontend::Window> window_;
};

} // namespace

std::unique_ptr<engine::AudioOutput> openAudioOutput(engine::Log& log)
{
    return std::make_unique<frontend::MixerAudioOutput>(&log);
}

WindowOpening openGameWindow(engine::Runtime& runtime, const std::string& title,
                             const std::filesystem::path& cacheDirectory)
{
    frontend::WindowOptions options;
    options.title = title;
    options.cacheDirectory = cacheDirectory;
    auto opened = frontend::Window::open(runtime, options);
    if (!opened)
        return {nullptr, opened.error};
    return {std::make_unique<SdlGameWindow>(runtime, std::move(opened.value)), {}};
}

void writeSystemClipboard(std::string_view text)
{
    // SDL's clipboard belongs to its video subsystem, so without video the text is dropped. The
    // copy supplies the terminating null that a string_view need not have.
    if (SDL_WasInit(SDL_INIT_VIDEO) != 0)
        (void)SDL_SetClipboardText(std::string(text).c_str());
}

struct ScreenshotWriter::State {
    std::unique_ptr<frontend::OffscreenRenderer> renderer;
};

ScreenshotWriter::ScreenshotWriter() : state_(std::make_unique<State>()) { }
// Defaulted here, where State is complete, because deleting it needs the full type.
ScreenshotWriter::~ScreenshotWriter() = default;

std::string ScreenshotWriter::write(engine::Runtime& runtime, const std::filesystem::path& path)
{
    // The first write creates the renderer and later ones reuse it, with the sprites and log it
    // was created with. A failed creation stores nothing, so the next write tries again.
    if (!state_->renderer) {
        auto created = frontend::OffscreenRenderer::create(runtime.sprites(), &runtime.log());
        if (!created)
            return "cannot draw offscreen: " + created.error;
        state_->renderer = std::move(created.value);
    }
    frontend::Status status = state_->renderer->screenshot(runtime, path);
    return status ? std::string{} : status.error;
}

} // namespace app
