// What turning a picture held in memory costs with our own resampling, against SDL's software
// renderer turning the same picture as a texture: a 600 x 600 wheel (an opaque disc with soft edges
// in a transparent square, the fortune wheel's size at 720 x 1280) drawn at a new angle each
// iteration, as mid-turn.

#include "frontend/TurnedPicture.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <vector>

namespace {

constexpr int kSize = 600;

std::vector<std::uint32_t> wheel()
{
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(kSize) * kSize);
    for (int y = 0; y < kSize; ++y) {
        for (int x = 0; x < kSize; ++x) {
            float distance = std::hypot(static_cast<float>(x) + 0.5f - kSize / 2.0f, static_cast<float>(y) + 0.5f - kSize / 2.0f);
            // Distance is taken from the pixel's middle, and the clamp leaves a rim one pixel
            // wide: at x 300, y 0 the distance is about 299.5, cover just under 0.5 and alpha 127.
            float cover = std::clamp(kSize / 2.0f - distance, 0.0f, 1.0f);
            auto alpha = static_cast<std::uint32_t>(cover * 255);
            // Colours are scaled by alpha, so pixels outside the disc are all zero; at that rim
            // pixel red drops from 127 to 63.
            std::uint32_t red = (static_cast<std::uint32_t>(x) * 255 / kSize) * alpha / 255;
            std::uint32_t green = (static_cast<std::uint32_t>(y) * 255 / kSize) * alpha / 255;
            pixels[static_cast<std::size_t>(y) * kSize + static_cast<std::size_t>(x)] = alpha << 24 | red << 16 | green << 8;
        }
    }
    return pixels;
}

frontend::PicturePose poseAt(double angle)
{
    frontend::PicturePose pose;
    pose.pivot = {kSize / 2.0f, kSize / 2.0f};
    pose.at = {360, 620};
    pose.angle = angle;
    return pose;
}

void resampleTurned(benchmark::State& state)
{
    std::vector<std::uint32_t> padded(static_cast<std::size_t>(kSize + 2) * (kSize + 2), 0);
    std::vector<std::uint32_t> pixels = wheel();
    // The source keeps a transparent border of one pixel, so rows lie 602 apart and picture pixel
    // (0, 0) lands at index 603.
    for (int y = 0; y < kSize; ++y)
        std::copy_n(pixels.begin() + y * kSize, kSize, padded.begin() + (y + 1) * (kSize + 2) + 1);
    // A 600 square turned 45 degrees spans about 849 pixels, so 900 each way is enough.
    std::vector<std::uint32_t> out(900u * 900u);
    double angle = 0.3;
    for (auto _ : state) {
        frontend::PicturePose pose = poseAt(angle);
        SDL_Rect box = frontend::TurnedPicture::coveredBox(kSize, kSize, pose, {0, 0, 720, 1280});
        frontend::TurnedPicture::resample(padded.data(), kSize, kSize, pose, box, out.data(), box.w);
        benchmark::DoNotOptimize(out.data());
        angle += 7.3;
    }
}
BENCHMARK(resampleTurned)->Unit(benchmark::kMillisecond);

void sdlTurned(benchmark::State& state)
{
    SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, 720, 1280, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(target);
    SDL_Texture* texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, kSize, kSize);
    std::vector<std::uint32_t> pixels = wheel();
    SDL_UpdateTexture(texture, nullptr, pixels.data(), kSize * 4);
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
    double angle = 0.3;
    for (auto _ : state) {
        // The middle is 60 + 300, 320 + 300, the same point as in poseAt; the null centre makes
        // SDL turn about it.
        SDL_FRect where{60, 320, kSize, kSize};
        SDL_RenderCopyExF(renderer, texture, nullptr, &where, angle, nullptr, SDL_FLIP_NONE);
        // SDL may queue render commands; without the flush a pass could end before its drawing is
        // done.
        SDL_RenderFlush(renderer);
        angle += 7.3;
    }
    SDL_DestroyTexture(texture);
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(target);
}
BENCHMARK(sdlTurned)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
