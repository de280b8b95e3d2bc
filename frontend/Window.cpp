#include "frontend/Window.h"

#include "engine/Element.h"
#include "engine/Runtime.h"
#include "engine/ui/InputField.h"
#include "platform/Device.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <sys/stat.h>

namespace frontend {

namespace {

bool hasDisplay()
{
    const char* x11 = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    return (x11 && *x11) || (wayland && *wayland);
}

// Removes the last UTF-8 character.
void eraseLastCharacter(std::string& text)
{
    while (!text.empty()) {
        auto byte = static_cast<unsigned char>(text.back());
        text.pop_back();
        if ((byte & 0xC0) != 0x80)
            break;
    }
}

// Whether the machine has a graphics device OpenGL could run on: a DRM render node, or NVIDIA's own
// device files. Without one, SDL's OpenGL renderer would run on Mesa's software rasteriser, which
// maps some 70 MB of LLVM into the process and spends more of a core per frame than SDL's own
// software renderer drawing the same frame.
bool hasGraphicsDevice()
{
    std::error_code error;
    for (const char* directory : {"/dev/dri", "/dev"}) {
        for (const auto& entry : std::filesystem::directory_iterator(directory, error)) {
            std::string name = entry.path().filename().string();
            if (name.starts_with("renderD") || name.starts_with("nvidia"))
                return true;
        }
    }
    return false;
}

// Xlib reads the keyboard's compose table (half a megabyte of text in a UTF-8 locale) each time a
// window opens, about 10 ms. It keeps the table parsed in a cache directory when the user has one
// (XCOMPOSECACHE, or ~/.compose-cache): where the user has none, ours is offered. Xlib checks a
// cached table against the file it came from, and keeps no cache for root.
void offerComposeCache(const std::filesystem::path& directory)
{
    const char* home = std::getenv("HOME");
    std::error_code error;
    if (directory.empty() || std::getenv("XCOMPOSECACHE") ||
        (home && *home && std::filesystem::is_directory(std::filesystem::path(home) / ".compose-cache", error)))
        return;
    if (::mkdir(directory.c_str(), 0700) != 0 && errno != EEXIST)
        return;
    ::setenv("XCOMPOSECACHE", directory.c_str(), 0);
}

// The renderer for the window: the one SDL_RENDER_DRIVER names when it is set, otherwise an
// accelerated one where there is a graphics device, and SDL's software renderer where there is none
// or the accelerated one fails.
RendererHandle createRenderer(SDL_Window* window, bool vsync)
{
    const char* chosen = SDL_GetHint(SDL_HINT_RENDER_DRIVER);
    if ((chosen && *chosen) || hasGraphicsDevice()) {
        RendererHandle accelerated(SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | (vsync ? SDL_RENDERER_PRESENTVSYNC : 0)));
        if (accelerated)
            return accelerated;
    }
    // The software renderer shows its frames through the window surface; SDL would otherwise try an
    // OpenGL context for that surface too, loading the rasteriser this choice avoids.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    return RendererHandle(SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE));
}

} // namespace

Window::Window(engine::Runtime& runtime, WindowOptions options)
    : runtime_(&runtime)
    , options_(std::move(options))
{
}

Opened<Window> Window::open(engine::Runtime& runtime, WindowOptions options)
{
    constexpr const char* kAdvice = " Run with --headless to play without a window.";
    if (!hasDisplay())
        return Opened<Window>::failure(std::string("No display: DISPLAY and WAYLAND_DISPLAY are not set.") + kAdvice);
    offerComposeCache(options.cacheDirectory); // before SDL starts threads that read the environment
    std::unique_ptr<Window> window(new Window(runtime, std::move(options)));
    if (!window->subsystems_.start(SDL_INIT_VIDEO | SDL_INIT_EVENTS))
        return Opened<Window>::failure(std::string("Cannot start SDL video: ") + SDL_GetError() + "." + kAdvice);
    const WindowOptions& o = window->options_;
    window->window_.reset(SDL_CreateWindow(o.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                           std::max(o.width, 90), std::max(o.height, 160),
                                           SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI));
    if (!window->window_)
        return Opened<Window>::failure(std::string("Cannot open a window: ") + SDL_GetError() + "." + kAdvice);
    window->sdlRenderer_ = createRenderer(window->window_.get(), o.vsync);
    if (!window->sdlRenderer_)
        return Opened<Window>::failure(std::string("Cannot create a renderer: ") + SDL_GetError() + "." + kAdvice);
    SDL_Renderer* sdl = window->sdlRenderer_.get();
    SDL_SetRenderDrawBlendMode(sdl, SDL_BLENDMODE_BLEND);
    // With a logical size SDL letterboxes the drawing and reports pointer positions in logical pixels.
    SDL_RenderSetLogicalSize(sdl, Renderer::kLogicalWidth, Renderer::kLogicalHeight);
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(sdl, &info) != 0)
        info.flags = 0;
    // SDL's software renderer reports vsync, yet its present only copies the window surface out and
    // returns at once: paced by it, a scene with an idle animation would draw as fast as the CPU allows.
    window->vsync_ = (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0 && (info.flags & SDL_RENDERER_SOFTWARE) == 0;
    window->renderer_ = std::make_unique<Renderer>(sdl, runtime.sprites(), &runtime.log());
    window->renderer_->setMaxSpriteBytes(kMaxSpriteTextureBytes);
    // SDL's software renderer draws into the window surface, which holds the last frame.
    window->software_ = (info.flags & SDL_RENDERER_SOFTWARE) != 0;
    window->renderer_->setKeepsFrame(window->software_);
    window->renderer_->setWholePixels(window->software_);
    window->updatePixelScale();
    SDL_StopTextInput();
    return Opened<Window>::success(std::move(window));
}

Window::~Window()
{
    if (SDL_IsTextInputActive())
        SDL_StopTextInput();
    renderer_.reset(); // its textures go before the SDL renderer
    sdlRenderer_.reset();
    window_.reset();
}

void Window::updatePixelScale()
{
    int outputWidth = 0;
    int outputHeight = 0;
    SDL_GetRendererOutputSize(sdlRenderer_.get(), &outputWidth, &outputHeight);
    float scale = std::min(static_cast<float>(outputWidth) / Renderer::kLogicalWidth,
                           static_cast<float>(outputHeight) / Renderer::kLogicalHeight);
    renderer_->setPixelScale(std::clamp(scale, 0.25f, 4.0f));
}

void Window::run(const LoopHooks& hooks)
{
    const double frequency = static_cast<double>(SDL_GetPerformanceFrequency());
    auto secondsSince = [frequency](Uint64 start) {
        return static_cast<double>(SDL_GetPerformanceCounter() - start) / frequency;
    };
    Uint64 last = SDL_GetPerformanceCounter();
    while (!quit_) {
        Uint64 frameStart = SDL_GetPerformanceCounter();
        auto elapsed = static_cast<float>(static_cast<double>(frameStart - last) / frequency);
        last = frameStart;
        bool presented = false;
        if (!step(std::clamp(elapsed, 0.0f, options_.maxFrameSeconds), hooks, &presented))
            break;
        if (presented && vsync_)
            continue; // the present waited for the display
        // Nothing shown, or no vsync: sleep out the rest of the frame, waking early for input.
        double remaining = kFrameSeconds - secondsSince(frameStart);
        if (remaining > 0.0005)
            SDL_WaitEventTimeout(nullptr, std::max(1, static_cast<int>(remaining * 1000.0)));
    }
}

bool Window::step(float deltaTime, const LoopHooks& hooks, bool* presented)
{
    SDL_Event event;
    while (SDL_PollEvent(&event))
        handle(event, hooks);
    if (runtime_->device().quitRequested() || (hooks.shouldQuit && hooks.shouldQuit()))
        quit_ = true;
    if (quit_)
        return false;
    if (paused_) {
        // In the background (focus lost, minimised) the game stands still: no frames, so game time,
        // routines and play time wait until it comes back.
        SDL_Delay(kPausedPollMilliseconds);
        return true;
    }
    if (hooks.beforeFrame)
        hooks.beforeFrame();
    runtime_->frame(deltaTime);
    // The runtime decides which field a tap focused; the keyboard follows it.
    engine::InputField* field = runtime_->input().focusedInputField();
    focus(field && field->interactable && field->element().activeInHierarchy() ? field : nullptr);
    renderer_->setFocusedInput(focused_.get());
    // SDL's software renderer draws into the window surface, made anew when the window's size changes.
    if (software_)
        renderer_->setSoftwareTarget(SDL_GetWindowSurface(window_.get()));
    // A frame that looks like the one on screen is not presented again.
    bool drawn = renderer_->draw(*runtime_);
    if (drawn) {
        SDL_RenderPresent(sdlRenderer_.get());
        if (!presentedOnce_ && hooks.firstPresented)
            hooks.firstPresented();
        presentedOnce_ = true;
    }
    if (presented)
        *presented = drawn;
    return !quit_;
}

void Window::pointer(engine::Vec2 logical, PointerAction action)
{
    logical.x = std::clamp(logical.x, 0.0f, static_cast<float>(Renderer::kLogicalWidth));
    logical.y = std::clamp(logical.y, 0.0f, static_cast<float>(Renderer::kLogicalHeight));
    switch (action) {
    case PointerAction::Down:
        runtime_->input().pointerDown(logical);
        break;
    case PointerAction::Move:
        runtime_->input().pointerMove(logical);
        break;
    case PointerAction::Up:
        runtime_->input().pointerUp(logical);
        break;
    }
}

void Window::focus(engine::InputField* field)
{
    if (focused_.get() == field && (field != nullptr) == (SDL_IsTextInputActive() == SDL_TRUE))
        return;
    focused_ = field;
    if (field && !SDL_IsTextInputActive())
        SDL_StartTextInput();
    else if (!field && SDL_IsTextInputActive())
        SDL_StopTextInput();
}

void Window::setPaused(bool paused, const LoopHooks& hooks)
{
    if (paused == paused_)
        return;
    paused_ = paused;
    runtime_->setPaused(paused);
    if (hooks.paused)
        hooks.paused(paused);
}

void Window::handle(const SDL_Event& event, const LoopHooks& hooks)
{
    switch (event.type) {
    case SDL_QUIT:
    case SDL_APP_TERMINATING:
        quit_ = true;
        break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        // Touches arrive as finger events; SDL's mouse copies of them are skipped.
        if (event.button.button == SDL_BUTTON_LEFT && event.button.which != SDL_TOUCH_MOUSEID)
            pointer({static_cast<float>(event.button.x), static_cast<float>(event.button.y)},
                    event.type == SDL_MOUSEBUTTONDOWN ? PointerAction::Down : PointerAction::Up);
        break;
    case SDL_MOUSEMOTION:
        // Only a held pointer drags; a mouse passing over the window is no input.
        if ((event.motion.state & SDL_BUTTON_LMASK) && event.motion.which != SDL_TOUCH_MOUSEID)
            pointer({static_cast<float>(event.motion.x), static_cast<float>(event.motion.y)}, PointerAction::Move);
        break;
    case SDL_FINGERDOWN:
    case SDL_FINGERUP:
    case SDL_FINGERMOTION: {
        // SDL gives finger positions as fractions of the logical screen.
        PointerAction action = event.type == SDL_FINGERDOWN ? PointerAction::Down
                             : event.type == SDL_FINGERUP   ? PointerAction::Up
                                                            : PointerAction::Move;
        pointer({event.tfinger.x * Renderer::kLogicalWidth, event.tfinger.y * Renderer::kLogicalHeight}, action);
        break;
    }
    case SDL_KEYDOWN:
        if (event.key.keysym.sym == SDLK_ESCAPE || event.key.keysym.sym == SDLK_AC_BACK) {
            if (!event.key.repeat)
                runtime_->input().backKey();
        } else if (focused_ && event.key.keysym.sym == SDLK_BACKSPACE) {
            std::string text = focused_->text;
            eraseLastCharacter(text);
            focused_->setText(text);
        } else if (focused_ && event.key.keysym.sym == SDLK_v && (event.key.keysym.mod & KMOD_CTRL)) {
            if (char* pasted = SDL_GetClipboardText()) {
                focused_->setText(focused_->text + pasted);
                SDL_free(pasted);
            }
        }
        break;
    case SDL_TEXTINPUT:
        if (focused_)
            focused_->setText(focused_->text + event.text.text);
        break;
    case SDL_WINDOWEVENT:
        switch (event.window.event) {
        case SDL_WINDOWEVENT_FOCUS_LOST:
        case SDL_WINDOWEVENT_MINIMIZED:
            setPaused(true, hooks);
            break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
        case SDL_WINDOWEVENT_RESTORED:
            setPaused(false, hooks);
            break;
        case SDL_WINDOWEVENT_SIZE_CHANGED:
            updatePixelScale();
            renderer_->invalidate();
            break;
        case SDL_WINDOWEVENT_EXPOSED:
            renderer_->invalidate(); // the window system lost what was shown
            break;
        default:
            break;
        }
        break;
    case SDL_APP_WILLENTERBACKGROUND:
        setPaused(true, hooks);
        break;
    case SDL_APP_DIDENTERFOREGROUND:
        setPaused(false, hooks);
        break;
    default:
        break;
    }
}

} // namespace frontend
