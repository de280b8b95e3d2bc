// What a scene's art costs in the default window (450 x 800, 0.625 output pixels a logical pixel)
// when none of it is held: a whole frame of the scene drawn with every sprite it shows made again for
// the size the window draws it at (painted, made a texture of), through the renderer the window uses
// (SDL's software renderer). The same frame with the art held is measured apart: the difference is
// the art.

#include "GameHarness.h"

#include "app/GameHooks.h"
#include "engine/AudioLibrary.h"
#include "frontend/Renderer.h"
#include "frontend/SdlHandles.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

namespace {

constexpr int kWindowWidth = 450;
constexpr int kWindowHeight = 800;

// A scene at rest a second after loading, and a window-sized software target to draw it on.
struct SceneInWindow {
    explicit SceneInWindow(const std::string& scene)
    {
        app::registerGameAssets(game.sprites, art);
        game.load(scene);
        game.seconds(1.0f);
        surface.reset(SDL_CreateRGBSurfaceWithFormat(0, kWindowWidth, kWindowHeight, 32, SDL_PIXELFORMAT_ARGB8888));
        target.reset(SDL_CreateSoftwareRenderer(surface.get()));
        SDL_SetRenderDrawBlendMode(target.get(), SDL_BLENDMODE_BLEND);
        SDL_RenderSetLogicalSize(target.get(), frontend::Renderer::kLogicalWidth, frontend::Renderer::kLogicalHeight);
    }
    // A renderer drawing as the default window does.
    [[nodiscard]] std::unique_ptr<frontend::Renderer> freshRenderer()
    {
        auto renderer = std::make_unique<frontend::Renderer>(target.get(), game.sprites, nullptr);
        renderer->setPixelScale(static_cast<float>(kWindowWidth) / frontend::Renderer::kLogicalWidth);
        return renderer;
    }
    // Defining the art again drops every bitmap painted of it.
    void dropArt() { app::registerGameAssets(game.sprites, art); }

    games_test::GameHarness game;
    engine::AudioLibrary art; // the clips registerGameAssets defines beside the sprites: never played
    frontend::SurfaceHandle surface;
    frontend::RendererHandle target;
};

const std::string& sceneOf(const benchmark::State& state)
{
    static const std::vector<std::string> scenes = games_test::gameSceneNames();
    return scenes.at(static_cast<std::size_t>(state.range(0)));
}

// The scene drawn whole with all its sprites painted again (their definitions renewed) and their
// textures made again; the renderer keeps its fonts and texts.
void frameWithItsArtMadeAgain(benchmark::State& state)
{
    SceneInWindow window(sceneOf(state));
    std::unique_ptr<frontend::Renderer> renderer = window.freshRenderer();
    (void)renderer->draw(window.game.runtime());
    for (auto _ : state) {
        state.PauseTiming();
        window.dropArt();
        renderer->invalidate();
        state.ResumeTiming();
        benchmark::DoNotOptimize(renderer->draw(window.game.runtime()));
    }
    state.SetLabel(sceneOf(state));
}
BENCHMARK(frameWithItsArtMadeAgain)->DenseRange(0, 6)->Unit(benchmark::kMillisecond);

// The same frame drawn whole with everything held: what of the above is not the art.
void frameWithItsArtHeld(benchmark::State& state)
{
    SceneInWindow window(sceneOf(state));
    std::unique_ptr<frontend::Renderer> renderer = window.freshRenderer();
    (void)renderer->draw(window.game.runtime());
    for (auto _ : state) {
        renderer->invalidate();
        benchmark::DoNotOptimize(renderer->draw(window.game.runtime()));
    }
    state.SetLabel(sceneOf(state));
}
BENCHMARK(frameWithItsArtHeld)->DenseRange(0, 6)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
