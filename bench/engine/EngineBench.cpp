// What a frame costs: an empty scene, a busy scene (500 elements, 100 dynamic bodies falling onto a
// floor), the headless start-up up to the first frame, and painting the start-up screen's art.

#include "app/AppComponents.h"
#include "app/Application.h"
#include "app/StartArt.h"

#include "engine/gfx/SpriteLibrary.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "tests/support/HeadlessRuntime.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace {

constexpr float kFrame = 1.0f / 60.0f;

// A scene directory of its own holding one empty scene, removed at the end.
class EmptySceneDirectory {
public:
    EmptySceneDirectory()
        : path_(std::filesystem::temp_directory_path() / ("pillowick-bench-" + std::to_string(::getpid())))
    {
        std::filesystem::create_directories(path_);
        std::ofstream(path_ / "Empty.json") << R"({"name": "Empty", "elements": []})";
    }
    ~EmptySceneDirectory() { std::filesystem::remove_all(path_); }
    [[nodiscard]] const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

// The app's components and start-up art on the headless runtime, with the empty scene loaded.
struct FakeWorld : test_support::HeadlessRuntime {
    explicit FakeWorld(const std::filesystem::path& scenes) : HeadlessRuntime({.sceneDirectory = scenes})
    {
        app::registerAppComponents(registry);
        app::registerStartArt(sprites);
        if (!runtime().loadSceneNow("Empty"))
            throw std::runtime_error("the empty scene did not load");
    }
};

void emptySceneFrame(benchmark::State& state)
{
    EmptySceneDirectory scenes;
    FakeWorld world(scenes.path());
    for (auto _ : state)
        world.runtime().frame(kFrame);
}
BENCHMARK(emptySceneFrame);

// 400 plain elements (images and texts in rows) and 100 boxes dropped from staggered heights onto a
// static floor; the world is rebuilt every 300 frames so most measured frames have bodies in motion.
void buildBusyScene(engine::Runtime& runtime)
{
    engine::Element& root = runtime.scene().root();
    engine::Element& canvas = root.createChild("Canvas");
    for (int i = 0; i < 400; ++i) {
        engine::Element& item = canvas.createChild("Item" + std::to_string(i));
        item.setLocalPosition({static_cast<float>(i % 20) * 34 - 320, static_cast<float>(i / 20) * 60 - 600});
        item.setSize({30, 30});
        if (i % 2 == 0)
            item.add<engine::Image>().color = {0.2f, 0.5f, 0.8f, 1};
        else
            item.add<engine::Text>().text = std::to_string(i);
    }
    engine::Element& floor = root.createChild("Floor");
    floor.setLocalPosition({0, -600});
    floor.add<engine::BoxCollider2D>().size = {720, 40};
    for (int i = 0; i < 100; ++i) {
        engine::Element& box = root.createChild("Box" + std::to_string(i));
        box.setLocalPosition({static_cast<float>(i % 10) * 60 - 270, static_cast<float>(i / 10) * 70 + 100});
        box.setSize({40, 40});
        box.add<engine::Rigidbody2D>();
        box.add<engine::BoxCollider2D>().size = {40, 40};
        box.add<engine::Image>();
    }
}

void busySceneFrame(benchmark::State& state)
{
    EmptySceneDirectory scenes;
    FakeWorld world(scenes.path());
    // The measurement means something only if the boxes really fall.
    buildBusyScene(world.runtime());
    engine::Element* box = world.runtime().scene().find("Box0");
    float startHeight = box->worldPosition().y;
    for (int i = 0; i < 30; ++i)
        world.runtime().frame(kFrame);
    if (!(box->worldPosition().y < startHeight)) {
        state.SkipWithError("the boxes do not fall");
        return;
    }
    int frames = 0;
    for (auto _ : state) {
        if (frames % 300 == 0) {
            state.PauseTiming();
            (void)world.runtime().loadSceneNow("Empty");
            buildBusyScene(world.runtime());
            state.ResumeTiming();
        }
        world.runtime().frame(kFrame);
        ++frames;
    }
}
BENCHMARK(busySceneFrame);

// Services, runtime, the start-up scene and its first frame, as `pillowick --headless` does it
// (SQLite settings store in a fresh directory, libcurl client).
void startUpToFirstFrame(benchmark::State& state)
{
    std::filesystem::path dataRoot = std::filesystem::temp_directory_path() / ("pillowick-bench-data-" + std::to_string(::getpid()));
    int run = 0;
    for (auto _ : state) {
        app::AppConfig config;
        config.build = {"http://127.0.0.1:9", "http://127.0.0.1:9/ping", "p", "c", "c", "h", "abcd", "efgh", "1.0.0"};
        config.dataDir = dataRoot / std::to_string(run++);
        config.deviceIdOverride = "bench-device-id";
        config.seed = 1;
        config.headless = true;
        app::Application application(config);
        std::string problem = application.start();
        if (!problem.empty()) {
            state.SkipWithError(problem.c_str());
            break;
        }
        application.runtime().frame(kFrame);
        benchmark::DoNotOptimize(application.runtime().clock().frameCount);
    }
    std::filesystem::remove_all(dataRoot);
}
BENCHMARK(startUpToFirstFrame)->Unit(benchmark::kMillisecond);

// The start-up screen's art painted as the default window's first frame asks for it: the background
// at its own 180 x 320 (drawn larger, it is stretched) and the coin at 150 x 150.
void startArtPainted(benchmark::State& state)
{
    engine::SpriteLibrary sprites;
    for (auto _ : state) {
        app::registerStartArt(sprites); // defined again: nothing painted is held
        benchmark::DoNotOptimize(sprites.get("start/background"));
        benchmark::DoNotOptimize(sprites.get("start/coin", 150, 150));
    }
}

BENCHMARK(startArtPainted)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
