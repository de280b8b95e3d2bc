// What blending the translucent look that lies over every scene costs: the shell's disco look painted
// at 720 x 1280, blended onto a 720 x 1280 software target by SDL's software renderer (a texture copy
// with blending, as the renderer did) and by our own blend of its kept runs, over the whole screen and
// over a changed box the size of a turning wheel. Both give the same bytes.

#include "frontend/OverlayBlend.h"
#include "frontend/SdlHandles.h"
#include "frontend/TextureStore.h"

#include "engine/gfx/SpriteLibrary.h"
#include "shell/art/ShellArt.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

namespace {

constexpr int kWidth = 720;
constexpr int kHeight = 1280;

struct Look {
    std::vector<std::uint32_t> pixels; // 0xAABBGGRR
    Look()
    {
        engine::SpriteLibrary sprites;
        shell::registerShellSprites(sprites);
        if (const engine::Bitmap* bitmap = sprites.get("shell/look_disco", kWidth, kHeight);
            bitmap && bitmap->width == kWidth && bitmap->height == kHeight)
            pixels = bitmap->pixels;
    }
};

const Look& look()
{
    static const Look painted;
    return painted;
}

// A target whose pixels are opaque and varied, as a scene leaves them.
frontend::SurfaceHandle target()
{
    frontend::SurfaceHandle surface(SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, 32, SDL_PIXELFORMAT_ARGB8888));
    if (!surface)
        return surface;
    for (int y = 0; y < kHeight; ++y) {
        auto* row = reinterpret_cast<std::uint32_t*>(static_cast<Uint8*>(surface->pixels) + y * surface->pitch);
        for (int x = 0; x < kWidth; ++x)
            row[x] = 0xFF000000u | static_cast<std::uint32_t>(x * 3 % 256) << 16 | static_cast<std::uint32_t>(y % 256) << 8 | 0x60u;
    }
    return surface;
}

// The part blended: the whole screen, or a 640 x 640 box where a wheel turns.
SDL_Rect area(const benchmark::State& state)
{
    return state.range(0) == 0 ? SDL_Rect{0, 0, kWidth, kHeight} : SDL_Rect{40, 300, 640, 640};
}

void sdlBlend(benchmark::State& state)
{
    frontend::SurfaceHandle surface = target();
    frontend::RendererHandle renderer(surface ? SDL_CreateSoftwareRenderer(surface.get()) : nullptr);
    if (!renderer || look().pixels.empty()) {
        state.SkipWithError("no software renderer or no look");
        return;
    }
    engine::Bitmap bitmap;
    bitmap.width = kWidth;
    bitmap.height = kHeight;
    bitmap.pixels = look().pixels;
    frontend::TextureHandle texture = frontend::TextureStore::upload(renderer.get(), bitmap);
    SDL_SetTextureBlendMode(texture.get(), SDL_BLENDMODE_BLEND);
    SDL_Rect clip = area(state);
    SDL_RenderSetClipRect(renderer.get(), &clip);
    for (auto _ : state) {
        SDL_RenderCopy(renderer.get(), texture.get(), nullptr, nullptr);
        SDL_RenderFlush(renderer.get());
        benchmark::DoNotOptimize(surface->pixels);
    }
}
BENCHMARK(sdlBlend)->Arg(0)->Arg(1)->ArgName("box")->Unit(benchmark::kMillisecond);

void ownBlend(benchmark::State& state)
{
    frontend::SurfaceHandle surface = target();
    if (!surface || look().pixels.empty()) {
        state.SkipWithError("no surface or no look");
        return;
    }
    frontend::OverlayBlend blend(look().pixels, kWidth, kHeight);
    SDL_Rect clip = area(state);
    for (auto _ : state) {
        blend.blendOnto(*surface, {0, 0}, clip);
        benchmark::DoNotOptimize(surface->pixels);
    }
    state.counters["kept_bytes"] = static_cast<double>(blend.bytes());
}
BENCHMARK(ownBlend)->Arg(0)->Arg(1)->ArgName("box")->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
