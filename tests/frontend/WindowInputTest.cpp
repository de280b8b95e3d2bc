// The window's events reach the game: a click on the window lands on the control drawn under it
// (window pixels scaled to the logical screen), a drag with the button held reaches the pointer
// handler it started on, Escape is the back key. SDL's dummy video driver
// stands in for a display, so the events go through SDL's own queue and logical scaling.

#include "RuntimeFixture.h"

#include "engine/Element.h"
#include "engine/ui/Button.h"
#include "frontend/Window.h"
#include "tests/support/PointerRecorder.h"

#include <cstdlib>
#include <optional>
#include <string>

namespace {

class BackCounter final : public engine::Component {
    PILLOWICK_COMPONENT(BackCounter)
public:
    int backKeys = 0;
    void onBackKey() override { ++backKeys; }
};

class WindowInput : public RuntimeFixture {
protected:
    void SetUp() override
    {
        for (const char* name : {"DISPLAY", "SDL_VIDEODRIVER"}) {
            if (const char* old = std::getenv(name))
                saved_.emplace_back(name, std::string(old));
            else
                saved_.emplace_back(name, std::nullopt);
        }
        setenv("DISPLAY", ":pillowick-test", 1);
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        frontend::WindowOptions options;
        options.vsync = false;
        auto opened = frontend::Window::open(runtime(), options);
        ASSERT_TRUE(opened) << opened.error;
        window = std::move(opened.value);
    }
    void TearDown() override
    {
        window.reset();
        for (auto& [name, value] : saved_) {
            if (value)
                setenv(name, value->c_str(), 1);
            else
                unsetenv(name);
        }
    }

    // A left click at a point of the window, in window pixels (450 x 800 shows the 720 x 1280 screen).
    void click(int x, int y) const
    {
        button(SDL_MOUSEBUTTONDOWN, x, y);
        button(SDL_MOUSEBUTTONUP, x, y);
    }
    // The mouse moving to a point of the window, with the left button held or not.
    void motion(int x, int y, bool held) const
    {
        SDL_Event event{};
        event.type = SDL_MOUSEMOTION;
        event.motion.windowID = SDL_GetWindowID(window->sdlWindow());
        event.motion.state = held ? SDL_BUTTON_LMASK : 0;
        event.motion.x = x;
        event.motion.y = y;
        ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError();
    }
    void button(Uint32 type, int x, int y) const
    {
        SDL_Event event{};
        event.type = type;
        event.button.windowID = SDL_GetWindowID(window->sdlWindow()); // SDL scales only its window's events
        event.button.button = SDL_BUTTON_LEFT;
        event.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
        event.button.x = x;
        event.button.y = y;
        ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError();
    }
    void key(SDL_Keycode code) const
    {
        SDL_Event event{};
        event.type = SDL_KEYDOWN;
        event.key.windowID = SDL_GetWindowID(window->sdlWindow());
        event.key.keysym.sym = code;
        event.key.state = SDL_PRESSED;
        ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError();
    }

    std::unique_ptr<frontend::Window> window;

private:
    std::vector<std::pair<const char*, std::optional<std::string>>> saved_;
};

TEST_F(WindowInput, AClickReachesTheControlUnderItAndEscapeIsTheBackKey)
{
    // A button low on the screen, left of the centre: logical (180, 1000), i.e. scene (-180, -360).
    engine::Element& element = runtime().scene().root().createChild("Spin");
    element.setLocalPosition({-180, -360});
    element.setSize({160, 80});
    auto& button = element.add<engine::Button>();
    int clicks = 0;
    button.clickListeners.push_back([&] { ++clicks; });
    auto& back = runtime().scene().root().createChild("Listener").add<BackCounter>();
    ASSERT_TRUE(window->step(1.0f / 60));

    int width = 0;
    int height = 0;
    SDL_GetWindowSize(window->sdlWindow(), &width, &height);
    ASSERT_EQ(width * 1280, height * 720) << "the test assumes a window of the screen's shape";
    auto toWindow = [&](float logical, int pixels, float logicalSize) { return static_cast<int>(logical * pixels / logicalSize); };

    click(toWindow(180 + 100, width, 720), toWindow(1000, height, 1280)); // beside the button
    ASSERT_TRUE(window->step(1.0f / 60));
    EXPECT_EQ(clicks, 0);
    click(toWindow(180, width, 720), toWindow(1000, height, 1280));
    ASSERT_TRUE(window->step(1.0f / 60));
    EXPECT_EQ(clicks, 1) << "a click on the button's centre did not reach it";

    key(SDLK_ESCAPE);
    ASSERT_TRUE(window->step(1.0f / 60));
    EXPECT_EQ(back.backKeys, 1);
    key(SDLK_a);
    ASSERT_TRUE(window->step(1.0f / 60));
    EXPECT_EQ(back.backKeys, 1);
}

TEST_F(WindowInput, MouseMovesWithTheButtonHeldDragTheHandlerPressedOn)
{
    // A card of 400 x 200 at the screen's centre: logical x 160..560, y 540..740.
    engine::Element& card = runtime().scene().root().createChild("Card");
    card.setSize({400, 200});
    auto& recorder = card.add<test_support::PointerRecorder>();
    int width = 0;
    int height = 0;
    SDL_GetWindowSize(window->sdlWindow(), &width, &height);
    // Window pixels of a logical point; the window is 450 x 800, so logical points of multiples of 8
    // come back exact.
    auto at = [&](int logicalX, int logicalY) { return std::pair{logicalX * width / 720, logicalY * height / 1280}; };

    auto [x0, y0] = at(200, 560);
    auto [x1, y1] = at(320, 600);
    auto [x2, y2] = at(680, 80);
    motion(x1, y1, false); // a mouse passing over is no drag
    button(SDL_MOUSEBUTTONDOWN, x0, y0);
    motion(x1, y1, true);
    ASSERT_TRUE(window->step(1.0f / 60));
    motion(x2, y2, true);
    button(SDL_MOUSEBUTTONUP, x2, y2);
    motion(x1, y1, false);
    ASSERT_TRUE(window->step(1.0f / 60));

    EXPECT_EQ(recorder.lines(), (std::vector<std::string>{"down 200,560", "drag 320,600", "drag 680,80", "up 680,80"}));
}

} // namespace

TEST_F(WindowInput, LosingFocusOrMinimisingStopsGameTimeUntilTheWindowComesBack)
{
    auto windowEvent = [&](Uint8 what) {
        SDL_Event event{};
        event.type = SDL_WINDOWEVENT;
        event.window.windowID = SDL_GetWindowID(window->sdlWindow());
        event.window.event = what;
        ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError();
    };
    ASSERT_TRUE(window->step(0.5f));
    double before = runtime().clock().time;
    for (Uint8 away : {Uint8(SDL_WINDOWEVENT_FOCUS_LOST), Uint8(SDL_WINDOWEVENT_MINIMIZED)}) {
        windowEvent(away);
        for (int frame = 0; frame < 3; ++frame)
            ASSERT_TRUE(window->step(0.5f));
        EXPECT_DOUBLE_EQ(runtime().clock().time, before) << "game time ran while the window was away";
        windowEvent(away == SDL_WINDOWEVENT_FOCUS_LOST ? SDL_WINDOWEVENT_FOCUS_GAINED : SDL_WINDOWEVENT_RESTORED);
        ASSERT_TRUE(window->step(0.5f));
        EXPECT_GT(runtime().clock().time, before);
        before = runtime().clock().time;
    }
}
