#pragma once
// The game in a desktop window: a resizable portrait window showing the 720 x 1280 logical screen
// scaled to fit (letterboxed), and the main loop that feeds it. It draws with an accelerated renderer
// where the machine has a graphics device and with SDL's software renderer where it has none (or
// where SDL_RENDER_DRIVER says so). Each frame: events become the
// runtime's pointer, back-key and pause calls; the runtime runs one frame of the real frame time
// (at most 0.1 s); the frame is drawn and presented, paced by vsync where the renderer has it and
// capped at 60 frames a second otherwise. A frame that looks the same as the one shown is not drawn
// or presented: a scene at rest costs only its frames' game logic, between which the loop sleeps
// (an input wakes it at once; timers, answers and animations show in the next frame's look).
// Mouse and touch become pointer presses, moves while held (drags) and releases; Escape (and a phone's back key) is the back
// key; losing focus or being minimised pauses the application; typing goes to the input field the
// runtime has focused (the one last tapped).

#include "engine/Ref.h"
#include "frontend/Renderer.h"
#include "frontend/Result.h"
#include "frontend/SdlHandles.h"

#include <cstddef>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

namespace engine {
class InputField;
class Runtime;
}

namespace frontend {

struct WindowOptions {
    std::string title = "Pillowick";
    int width = 450;
    int height = 800;
    bool vsync = true;
    float maxFrameSeconds = 0.1f;
    // Where the window system may keep what it would otherwise read again at every start (empty:
    // nowhere). Made when missing; its parent must exist.
    std::filesystem::path cacheDirectory;
};

// What the app adds to the loop.
struct LoopHooks {
    std::function<void()> beforeFrame;       // runs before each runtime frame
    std::function<bool()> shouldQuit;        // true ends the loop (the device asked to quit)
    std::function<void(bool paused)> paused; // after the runtime heard of a pause or a resume
    std::function<void()> firstPresented;    // once, right after the first frame went to the screen
};

class Window {
public:
    // Fails, with a message naming --headless, when there is no display to open a window on.
    [[nodiscard]] static Opened<Window> open(engine::Runtime& runtime, WindowOptions options = {});
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // The frame cap where the renderer has no vsync.
    static constexpr double kFrameSeconds = 1.0 / 60.0;

    // Runs frames until the window is closed or a hook asks to quit.
    void run(const LoopHooks& hooks = {});

    // One pass of the loop: events, one frame of `deltaTime`, drawing. False once quitting.
    // `presented`, when given, tells whether a new frame went to the screen.
    bool step(float deltaTime, const LoopHooks& hooks = {}, bool* presented = nullptr);

    [[nodiscard]] Renderer& renderer() { return *renderer_; }
    [[nodiscard]] SDL_Window* sdlWindow() const { return window_.get(); }

private:
    Window(engine::Runtime& runtime, WindowOptions options);
    void handle(const SDL_Event& event, const LoopHooks& hooks);
    enum class PointerAction { Down, Move, Up };
    void pointer(engine::Vec2 logical, PointerAction action);
    void setPaused(bool paused, const LoopHooks& hooks);
    void focus(engine::InputField* field);
    void updatePixelScale();

    // What the sprites of one scene and the overlay take at the default window size, with room to
    // spare: the textures of scenes left behind go beyond it.
    static constexpr std::size_t kMaxSpriteTextureBytes = 6u << 20;
    // How often a paused window looks for the event that brings it back.
    static constexpr int kPausedPollMilliseconds = 16;

    engine::Runtime* runtime_;
    WindowOptions options_;
    SdlSubsystems subsystems_;
    WindowHandle window_;
    RendererHandle sdlRenderer_;
    std::unique_ptr<Renderer> renderer_;
    engine::Ref<engine::InputField> focused_;
    bool quit_ = false;
    bool paused_ = false;
    bool vsync_ = false; // the renderer waits for the display at each present
    bool software_ = false; // SDL's software renderer, drawing into the window surface
    bool presentedOnce_ = false;
};

} // namespace frontend
