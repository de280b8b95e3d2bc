// Our blend of a translucent picture into a software target gives SDL's bytes: every alpha over many
// colours on either 32-bit target SDL's software renderer draws on, runs cut at clear stretches and a
// clip rectangle kept to; and a renderer that blends a look over the whole screen and a large pane
// itself draws frame after frame, redrawn in part, the pixels SDL's blend of them gives, at the scales
// a window has.

#include "frontend/OverlayBlend.h"

#include "RuntimeFixture.h"

#include "engine/Element.h"
#include "engine/gfx/Painter.h"
#include "engine/ui/Image.h"
#include "frontend/Renderer.h"
#include "frontend/SdlHandles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <tuple>
#include <string>
#include <vector>

namespace {

using frontend::OverlayBlend;

constexpr int kWidth = 256; // one column per alpha

// Rows of every alpha with colours stepping through the bytes; some rows clear but for a few pixels,
// with clear stretches long and short between.
std::vector<std::uint32_t> picture(int height)
{
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(kWidth) * static_cast<std::size_t>(height));
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            auto alpha = static_cast<std::uint32_t>(x);
            if (y % 7 == 3)
                alpha = (x % 37 == 0 || x % 41 == 5) ? static_cast<std::uint32_t>(x * 13 % 256) : 0;
            std::uint32_t red = static_cast<std::uint32_t>(y * 5) % 256;
            std::uint32_t green = static_cast<std::uint32_t>(x * 7 + y * 3) % 256;
            std::uint32_t blue = static_cast<std::uint32_t>(255 - y * 11 % 256);
            pixels[static_cast<std::size_t>(y * kWidth + x)] = alpha << 24 | blue << 16 | green << 8 | red;
        }
    }
    return pixels;
}

// What the target holds before: every byte varied, its top byte too.
void fillTarget(SDL_Surface& surface)
{
    for (int y = 0; y < surface.h; ++y) {
        auto* row = reinterpret_cast<std::uint32_t*>(static_cast<Uint8*>(surface.pixels) + y * surface.pitch);
        for (int x = 0; x < surface.w; ++x)
            row[x] = static_cast<std::uint32_t>(x * 2654435761u + static_cast<std::uint32_t>(y) * 40503u) ^ 0x5A3C96E1u;
    }
}

// How many pixels of two surfaces of one size differ in any byte.
std::size_t differingPixels(const SDL_Surface& first, const SDL_Surface& second)
{
    std::size_t differing = 0;
    for (int y = 0; y < first.h; ++y) {
        const auto* a = reinterpret_cast<const std::uint32_t*>(static_cast<const Uint8*>(first.pixels) + y * first.pitch);
        const auto* b = reinterpret_cast<const std::uint32_t*>(static_cast<const Uint8*>(second.pixels) + y * second.pitch);
        for (int x = 0; x < first.w; ++x)
            differing += a[x] != b[x] ? 1 : 0;
    }
    return differing;
}

TEST(OverlayBlendTest, GivesSdlsBytesForEveryAlphaOnEitherSoftwareTarget)
{
    constexpr int kHeight = 260;
    std::vector<std::uint32_t> pixels = picture(kHeight);
    OverlayBlend blend(pixels, kWidth, kHeight);
    struct Case {
        const char* name;
        Uint32 format;
        SDL_Point at;
        SDL_Rect clip;
    };
    const Case cases[] = {
        {"ARGB target, all of it", SDL_PIXELFORMAT_ARGB8888, {0, 0}, {0, 0, 300, 300}},
        {"xRGB target, all of it", SDL_PIXELFORMAT_RGB888, {0, 0}, {0, 0, 300, 300}},
        {"clipped to an odd box", SDL_PIXELFORMAT_ARGB8888, {0, 0}, {13, 7, 101, 55}},
        {"placed off the corner and cut by the target's edge", SDL_PIXELFORMAT_RGB888, {21, -9}, {0, 0, 300, 300}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        frontend::SurfaceHandle ours(SDL_CreateRGBSurfaceWithFormat(0, 270, 250, 32, c.format));
        frontend::SurfaceHandle sdls(SDL_CreateRGBSurfaceWithFormat(0, 270, 250, 32, c.format));
        ASSERT_TRUE(ours && sdls);
        ASSERT_TRUE(OverlayBlend::blendsOnto(*ours));
        fillTarget(*ours);
        fillTarget(*sdls);
        blend.blendOnto(*ours, c.at, c.clip);

        frontend::SurfaceHandle source(SDL_CreateRGBSurfaceWithFormatFrom(pixels.data(), kWidth, kHeight, 32, kWidth * 4,
                                                                          SDL_PIXELFORMAT_ABGR8888));
        ASSERT_TRUE(source);
        SDL_SetSurfaceBlendMode(source.get(), SDL_BLENDMODE_BLEND);
        SDL_SetClipRect(sdls.get(), &c.clip);
        SDL_Rect destination{c.at.x, c.at.y, kWidth, kHeight};
        ASSERT_EQ(SDL_BlitSurface(source.get(), nullptr, sdls.get(), &destination), 0) << SDL_GetError();

        EXPECT_EQ(differingPixels(*ours, *sdls), 0u);
    }
}

TEST(OverlayBlendTest, KeepsOnlyTheRunsThatAreNotClear)
{
    std::vector<std::uint32_t> clear(static_cast<std::size_t>(64) * 64, 0x00FFFFFFu);
    clear[10 * 64 + 5] = 0x80FFFFFFu;
    OverlayBlend sparse(clear, 64, 64);
    OverlayBlend full(std::vector<std::uint32_t>(64u * 64u, 0x80FFFFFFu), 64, 64);
    EXPECT_LT(sparse.bytes() * 20, full.bytes());
    EXPECT_GE(full.bytes(), 64u * 64u * 4u);
    OverlayBlend tooFew(std::vector<std::uint32_t>(10, 0x80FFFFFFu), 64, 64);
    EXPECT_EQ(tooFew.width(), 0);
}

// SDL's software renderer drawing into a surface, as a window or the offscreen target sets it up.
struct SoftwareTarget {
    SoftwareTarget(engine::SpriteLibrary& sprites, int width, int height, Uint32 format, bool blendsOwn)
        : surface(SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, format))
        , sdl(surface ? SDL_CreateSoftwareRenderer(surface.get()) : nullptr)
    {
        if (!sdl)
            return;
        SDL_SetRenderDrawBlendMode(sdl.get(), SDL_BLENDMODE_BLEND);
        if (width != frontend::Renderer::kLogicalWidth || height != frontend::Renderer::kLogicalHeight)
            SDL_RenderSetLogicalSize(sdl.get(), frontend::Renderer::kLogicalWidth, frontend::Renderer::kLogicalHeight);
        renderer = std::make_unique<frontend::Renderer>(sdl.get(), sprites, nullptr);
        renderer->setPixelScale(std::min(static_cast<float>(width) / frontend::Renderer::kLogicalWidth,
                                         static_cast<float>(height) / frontend::Renderer::kLogicalHeight));
        renderer->setKeepsFrame(true);
        renderer->setWholePixels(true);
        if (blendsOwn)
            renderer->setSoftwareTarget(surface.get());
    }
    ~SoftwareTarget() { renderer.reset(); } // its textures go before the SDL renderer

    frontend::SurfaceHandle surface;
    frontend::RendererHandle sdl;
    std::unique_ptr<frontend::Renderer> renderer;
};

class OverlayBlendRendererTest : public RuntimeFixture {
protected:
    engine::Element& box(const std::string& name, engine::Vec2 position, engine::Vec2 size, engine::Color color,
                         const std::string& sprite = "")
    {
        engine::Element& element = runtime().scene().root().createChild(name);
        element.setLocalPosition(position);
        element.setSize(size);
        auto& image = element.add<engine::Image>();
        image.color = color;
        image.sprite = sprite;
        return element;
    }
};

TEST_F(OverlayBlendRendererTest, ALookOverTheScreenAndAPaneBlendedByUsLookAsSdlsBlendFrameAfterFrame)
{
    sprites.define("test/look", [] {
        engine::Bitmap art = engine::Painter::canvas(72, 128);
        engine::Painter painter(art);
        for (auto [x, y, radius, red] : {std::tuple{0.0f, 0.0f, 60.0f, 1.0f}, std::tuple{72.0f, 100.0f, 50.0f, 0.3f}}) {
            engine::Color centre{red, 0.4f, 1 - red, 0.55f};
            engine::Color edge = centre;
            edge.a = 0;
            painter.fillCircle({x, y}, radius, engine::Paint::radial({x, y}, radius, centre, edge));
        }
        painter.fillCircle({36, 64}, 3, engine::Paint::radial({36, 64}, 3, {1, 1, 1, 1}, {1, 1, 1, 0.2f}));
        return art;
    });
    box("Backdrop", {0, 0}, {720, 1280}, {0.15f, 0.3f, 0.45f, 1});
    engine::Element& moving = box("Moving", {0, 0}, {150, 90}, {0.9f, 0.7f, 0.1f, 1});
    box("Look", {0, 0}, {720, 1280}, {1, 1, 1, 1}, "test/look");
    // A pane over part of the screen, off the pixel grid, over the moving box too.
    box("Pane", {13.4f, -60.6f}, {500, 480}, {1, 1, 1, 1}, "test/look");
    engine::Element& above = box("Above", {0, 500}, {300, 80}, {0.2f, 0.9f, 0.3f, 0.8f});

    struct Case {
        const char* name;
        int width;
        int height;
        Uint32 format;
    };
    const Case cases[] = {
        {"offscreen, one pixel a logical pixel", 720, 1280, SDL_PIXELFORMAT_ARGB8888},
        {"a small window", 405, 720, SDL_PIXELFORMAT_RGB888},
        {"three quarters", 540, 960, SDL_PIXELFORMAT_ARGB8888},
        {"larger than logical", 999, 1776, SDL_PIXELFORMAT_RGB888},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SoftwareTarget ours(sprites, c.width, c.height, c.format, true);
        SoftwareTarget sdls(sprites, c.width, c.height, c.format, false);
        ASSERT_TRUE(ours.renderer && sdls.renderer) << SDL_GetError();
        ASSERT_TRUE(OverlayBlend::blendsOnto(*ours.surface));
        for (int frame = 0; frame < 6; ++frame) {
            // The box moves by parts of a pixel and whole ones; now and then only what lies above the
            // look changes (then the look is drawn into the kept layer by SDL).
            moving.setLocalPosition({-200 + 37.3f * static_cast<float>(frame), 100 - 21.7f * static_cast<float>(frame)});
            above.setActive(frame % 3 != 2);
            ours.renderer->draw(runtime());
            sdls.renderer->draw(runtime());
            SDL_RenderFlush(ours.sdl.get());
            SDL_RenderFlush(sdls.sdl.get());
            EXPECT_EQ(differingPixels(*ours.surface, *sdls.surface), 0u) << "frame " << frame;
        }
    }
}

} // namespace
