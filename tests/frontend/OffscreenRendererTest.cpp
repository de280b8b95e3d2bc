// Headless frames: elements of a runtime's scene drawn by SDL's software renderer where the scene
// places them, in tree order, and written to PNG files that decode again.

#include "frontend/OffscreenRenderer.h"

#include "RuntimeFixture.h"

#include "engine/Element.h"
#include "engine/gfx/Painter.h"
#include "engine/ui/Button.h"
#include "engine/ui/DrawnAsOne.h"
#include "engine/ui/Image.h"
#include "engine/ui/ParticleEffect.h"
#include "engine/ui/Text.h"

#include <SDL2/SDL_image.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace {

using engine::Color;
using engine::Element;
using engine::Image;
using engine::Vec2;

constexpr Color kRed{1, 0, 0, 1};
constexpr Color kBlack{0, 0, 0, 1};
constexpr float kTolerance = 2.0f / 255;

class OffscreenRendererTest : public RuntimeFixture {
protected:
    void SetUp() override
    {
        auto opened = frontend::OffscreenRenderer::create(sprites, &log);
        ASSERT_TRUE(opened) << opened.error;
        offscreen = std::move(opened.value);
    }

    // A coloured rectangle centred on `position` (scene coordinates: centre origin, y up).
    Element& box(Element& parent, const std::string& name, Vec2 position, Vec2 size, Color color)
    {
        Element& element = parent.createChild(name);
        element.setLocalPosition(position);
        element.setSize(size);
        element.add<Image>().color = color;
        return element;
    }
    Element& root() { return runtime().scene().root(); }

    Color pixelAt(Vec2 scenePoint)
    {
        Vec2 screen = frontend::Renderer::toScreen(scenePoint);
        return offscreen->pixel(static_cast<int>(screen.x), static_cast<int>(screen.y));
    }
    void expectColor(Vec2 scenePoint, Color expected, const std::string& where)
    {
        Color actual = pixelAt(scenePoint);
        EXPECT_NEAR(actual.r, expected.r, kTolerance) << where;
        EXPECT_NEAR(actual.g, expected.g, kTolerance) << where;
        EXPECT_NEAR(actual.b, expected.b, kTolerance) << where;
    }
    // How many pixels (of every third row and column) differ from what `fresh` draws of the same
    // scene from nothing.
    int differingFromFresh(frontend::OffscreenRenderer& fresh)
    {
        fresh.draw(runtime());
        fresh.renderer().invalidate(); // every frame of it is drawn from nothing
        int differing = 0;
        for (int y = 0; y < frontend::Renderer::kLogicalHeight; y += 3) {
            for (int x = 0; x < frontend::Renderer::kLogicalWidth; x += 3) {
                Color a = offscreen->pixel(x, y);
                Color b = fresh.pixel(x, y);
                differing += a.r != b.r || a.g != b.g || a.b != b.b;
            }
        }
        return differing;
    }
    // How many bright pixels a screen rectangle holds.
    int brightPixels(int x0, int y0, int x1, int y1)
    {
        int count = 0;
        for (int y = y0; y < y1; ++y) {
            for (int x = x0; x < x1; ++x)
                count += offscreen->pixel(x, y).r > 0.5f;
        }
        return count;
    }

    std::unique_ptr<frontend::OffscreenRenderer> offscreen;
};

TEST_F(OffscreenRendererTest, ImageIsDrawnWhereTheScenePlacesItAndWrittenToPng)
{
    box(root(), "Box", {100, 200}, {100, 80}, kRed);
    offscreen->draw(runtime());
    expectColor({100, 200}, kRed, "centre of the box");
    expectColor({145, 235}, kRed, "inside its top-right corner");
    expectColor({160, 200}, kBlack, "right of the box");
    expectColor({100, 250}, kBlack, "above the box");

    // Named after this process: the suite of another build on the machine may be writing its own.
    std::filesystem::path path
        = std::filesystem::temp_directory_path() / ("pillowick-frontend-test-" + std::to_string(::getpid()) + ".png");
    std::filesystem::remove(path);
    frontend::Status written = offscreen->writePng(path);
    ASSERT_TRUE(written) << written.error;
    ASSERT_TRUE(std::filesystem::exists(path));
    frontend::SurfaceHandle decoded(IMG_Load(path.c_str()));
    ASSERT_TRUE(decoded) << IMG_GetError();
    EXPECT_EQ(decoded->w, 720);
    EXPECT_EQ(decoded->h, 1280);
    frontend::SurfaceHandle rgba(SDL_ConvertSurfaceFormat(decoded.get(), SDL_PIXELFORMAT_RGBA32, 0));
    ASSERT_TRUE(rgba);
    const auto* bytes = static_cast<const Uint8*>(rgba->pixels) + (640 - 200) * rgba->pitch + (360 + 100) * 4;
    EXPECT_EQ(bytes[0], 255);
    EXPECT_EQ(bytes[1], 0);
    EXPECT_EQ(bytes[2], 0);
    std::filesystem::remove(path);

    frontend::Status refused = offscreen->writePng("/nonexistent-folder/shot.png");
    EXPECT_FALSE(refused);
    EXPECT_NE(refused.error.find("/nonexistent-folder"), std::string::npos);
}

TEST_F(OffscreenRendererTest, TreeOrderActivityAndTransformsDecideWhatShows)
{
    Element& parent = box(root(), "Parent", {0, 0}, {300, 300}, {0, 0, 1, 1});
    parent.setLocalScale({0.5f, 0.5f});
    box(parent, "Child", {200, 0}, {100, 100}, kRed); // at world x 100 after the parent's scale
    box(root(), "Later", {-100, 0}, {60, 60}, {0, 1, 0, 1});
    Element& hidden = box(root(), "Hidden", {-100, 300}, {60, 60}, kRed);
    box(hidden, "HiddenChild", {0, -100}, {60, 60}, kRed);
    hidden.setActive(false);
    Element& bar = box(root(), "Bar", {0, -300}, {200, 20}, kRed);
    bar.setLocalRotation(90);
    Element& persistent = box(runtime().persistentScene().root(), "Overlay", {-100, 0}, {20, 20}, {1, 1, 1, 1});
    (void)persistent;
    offscreen->draw(runtime());

    expectColor({100, 0}, kRed, "child above its parent, placed by the parent's scale");
    expectColor({130, 0}, kBlack, "the child is scaled too: 100 x 0.5 wide");
    expectColor({0, 0}, {0, 0, 1, 1}, "the parent, 150 wide after its scale");
    expectColor({-80, 0}, {0, 1, 0, 1}, "a later sibling above the parent");
    expectColor({-100, 0}, {1, 1, 1, 1}, "persistent elements above the scene");
    expectColor({-100, 300}, kBlack, "an inactive element");
    expectColor({-100, 200}, kBlack, "the child of an inactive element");
    expectColor({0, -220}, kRed, "a rotated bar stands upright");
    expectColor({80, -300}, kBlack, "and no longer lies flat");
}

TEST_F(OffscreenRendererTest, FillAmountsShowPartOfTheImage)
{
    struct Case {
        Image::FillMethod method;
        Vec2 shown;
        Vec2 hidden;
        const char* what;
    } cases[] = {
        {Image::FillMethod::Horizontal, {-60, 0}, {60, 0}, "horizontal grows from the left"},
        {Image::FillMethod::Vertical, {0, -60}, {0, 60}, "vertical grows from the bottom"},
        {Image::FillMethod::Radial, {50, 50}, {-50, -50}, "radial grows clockwise from the top"},
    };
    for (const Case& c : cases) {
        Element& element = box(root(), "Filled", {0, 0}, {200, 200}, kRed);
        Image& image = *element.get<Image>();
        image.fillMethod = c.method;
        image.fill = c.method == Image::FillMethod::Radial ? 0.25f : 0.5f;
        offscreen->draw(runtime());
        expectColor(c.shown, kRed, c.what);
        expectColor(c.hidden, kBlack, c.what);
        element.setActive(false);
    }
}

TEST_F(OffscreenRendererTest, SpritesAreTintedAndUploadedAgainWhenTheyChange)
{
    sprites.define("test/white", [] { return engine::Painter::canvas(16, 16, {1, 1, 1, 1}); });
    Element& element = box(root(), "Sprite", {0, 0}, {100, 100}, {1, 0.5f, 0, 1});
    element.get<Image>()->sprite = "test/white";
    offscreen->draw(runtime());
    expectColor({0, 0}, {1, 0.5f, 0, 1}, "tinted by the image colour");

    sprites.replace("test/white", engine::Painter::canvas(16, 16, {0, 0, 1, 1}));
    element.get<Image>()->color = {1, 1, 1, 1};
    offscreen->draw(runtime());
    expectColor({0, 0}, {0, 0, 1, 1}, "the replaced pixels");

    element.add<engine::Button>().interactable = false;
    offscreen->draw(runtime());
    expectColor({0, 0}, {0, 0, 0.6f, 1}, "a button that is not interactable is dimmed");
}

TEST_F(OffscreenRendererTest, TextIsDrawnInsideItsRectangleAtItsAlignment)
{
    struct Case {
        engine::Text::Align align;
        bool inLeftHalf;
        bool inRightHalf;
    } cases[] = {
        {engine::Text::Align::Left, true, false},
        {engine::Text::Align::Center, true, true},
        {engine::Text::Align::Right, false, true},
    };
    for (const Case& c : cases) {
        Element& label = root().createChild("Label");
        label.setSize({600, 100});
        auto& text = label.add<engine::Text>();
        text.text = "Claim";
        text.fontSize = 48;
        text.color = {1, 1, 1, 1};
        text.align = c.align;
        offscreen->draw(runtime());
        if (!offscreen->renderer().fonts().ready())
            GTEST_SKIP() << "no font installed";
        // The label's rectangle spans x 60..660, y 590..690 on screen.
        int left = brightPixels(60, 590, 360, 690);
        int right = brightPixels(360, 590, 660, 690);
        EXPECT_EQ(left > 50, c.inLeftHalf) << "align " << static_cast<int>(c.align) << ", left " << left;
        EXPECT_EQ(right > 50, c.inRightHalf) << "align " << static_cast<int>(c.align) << ", right " << right;
        EXPECT_EQ(brightPixels(0, 0, 720, 580) + brightPixels(0, 700, 720, 1280), 0) << "nothing outside the rectangle";
        label.setActive(false);
    }
}

TEST_F(OffscreenRendererTest, LongTextWrapsAtTheRectangleWidth)
{
    Element& label = root().createChild("Label");
    label.setSize({300, 400});
    auto& text = label.add<engine::Text>();
    text.text = "Exchange rates may change sometimes, Don't use VPN";
    text.fontSize = 40;
    offscreen->draw(runtime());
    if (!offscreen->renderer().fonts().ready())
        GTEST_SKIP() << "no font installed";
    EXPECT_EQ(brightPixels(0, 0, 209, 1280) + brightPixels(511, 0, 720, 1280), 0) << "stays within x 210..510";
    int rows = 0;
    for (int y = 440; y < 840; ++y)
        rows += brightPixels(210, y, 510, y + 1) > 0;
    EXPECT_GT(rows, 100) << "several lines high";
}

} // namespace

namespace {

TEST_F(OffscreenRendererTest, ASingleLineTextShrinksToFitInsteadOfWrapping)
{
    // The balance label: ten digits in a rectangle made for about seven, the dollar line just below.
    Element& label = root().createChild("Gold");
    label.setSize({230, 56});
    auto& text = label.add<engine::Text>();
    text.text = "2147483647";
    text.fontSize = 42;
    text.bold = true;
    text.align = engine::Text::Align::Left;
    text.singleLine = true;
    offscreen->draw(runtime());
    if (!offscreen->renderer().fonts().ready())
        GTEST_SKIP() << "no font installed";
    // The rectangle spans x 245..475, y 612..668 on screen.
    EXPECT_GT(brightPixels(245, 612, 475, 668), 200) << "the digits are drawn";
    EXPECT_EQ(brightPixels(0, 0, 720, 611) + brightPixels(0, 669, 720, 1280), 0) << "no second line";
    EXPECT_EQ(brightPixels(0, 0, 244, 1280) + brightPixels(476, 0, 720, 1280), 0) << "within its width";
}

} // namespace

// A frame is drawn again only when it looks different, and a frame drawn over the kept layer of the
// copies that held still has the same pixels as one drawn from nothing.
TEST_F(OffscreenRendererTest, OnlyChangedFramesAreDrawnAndTheKeptLayerLooksAsADrawFromNothing)
{
    sprites.define("test/backdrop", [] { return engine::Painter::canvas(36, 64, {0.1f, 0.2f, 0.5f, 1}); });
    Element& backdrop = box(root(), "Backdrop", {0, 0}, {720, 1280}, {1, 1, 1, 1});
    backdrop.get<Image>()->sprite = "test/backdrop";
    for (int i = 0; i < 4; ++i)
        box(root(), "Still" + std::to_string(i), {-200.0f + 130 * i, 300}, {100, 100}, {0.2f * i, 0.8f, 0.3f, 0.7f});
    Element& moving = box(root(), "Moving", {0, 0}, {120, 60}, kRed);
    moving.setLocalRotation(10);

    EXPECT_TRUE(offscreen->renderer().draw(runtime())) << "the first frame";
    EXPECT_FALSE(offscreen->renderer().draw(runtime())) << "nothing changed";
    auto fresh = frontend::OffscreenRenderer::create(sprites, &log);
    ASSERT_TRUE(fresh) << fresh.error;
    for (int frame = 1; frame <= 3; ++frame) {
        moving.setLocalPosition({20.0f * frame, -15.0f * frame});
        EXPECT_TRUE(offscreen->renderer().draw(runtime())) << "frame " << frame;
        EXPECT_EQ(differingFromFresh(*fresh.value), 0) << "frame " << frame;
    }
    expectColor({60, -45}, kRed, "the moving box where it went");
    expectColor({-200, 300}, {0.1f * 0.3f + 0 * 0.7f, 0.2f * 0.3f + 0.8f * 0.7f, 0.5f * 0.3f + 0.3f * 0.7f, 1},
                "a still box over the backdrop");
}

// A layer made while a box above it still moved is made again over that box once it has stood still
// for a while, and the frames drawn on it look as frames drawn from nothing; a grown layer that soon
// had to be made again waits longer before growing again.
TEST_F(OffscreenRendererTest, TheKeptLayerGrowsOverCopiesThatCameToRest)
{
    box(root(), "Backdrop", {0, 0}, {720, 1280}, {0.1f, 0.2f, 0.5f, 1});
    for (int i = 0; i < 3; ++i)
        box(root(), "Below" + std::to_string(i), {-200.0f + 130 * i, 300}, {100, 100}, {0.2f * i, 0.8f, 0.3f, 0.7f});
    Element& settling = box(root(), "Settling", {0, -200}, {90, 90}, {0.9f, 0.6f, 0.1f, 0.8f});
    for (int i = 0; i < 3; ++i)
        box(root(), "Above" + std::to_string(i), {-200.0f + 130 * i, -150}, {100, 100}, {0.7f, 0.2f, 0.3f * i, 0.6f});
    Element& blinking = box(root(), "Blinking", {150, 400}, {80, 80}, kRed);
    auto fresh = frontend::OffscreenRenderer::create(sprites, &log);
    ASSERT_TRUE(fresh) << fresh.error;
    frontend::Renderer& renderer = offscreen->renderer();
    for (int frame = 0; frame < 45; ++frame) {
        if (frame < 4)
            settling.setLocalPosition({-20.0f * static_cast<float>(frame), -200});
        blinking.get<Image>()->color.a = frame % 2 == 0 ? 1.0f : 0.5f;
        ASSERT_TRUE(renderer.draw(runtime())) << "frame " << frame;
        if (frame == 6) {
            EXPECT_EQ(renderer.layerCopyCount(), 4u) << "the backdrop and the boxes below the settling one";
            EXPECT_EQ(differingFromFresh(*fresh.value), 0) << "frame " << frame;
        }
    }
    EXPECT_EQ(renderer.layerCopyCount(), 8u) << "every box below the blinking one";
    EXPECT_EQ(differingFromFresh(*fresh.value), 0) << "on the grown layer";
    settling.setLocalPosition({100, -200});
    ASSERT_TRUE(renderer.draw(runtime()));
    EXPECT_EQ(renderer.layerCopyCount(), 4u) << "a box inside the layer moved: it is made again below it";
    EXPECT_EQ(differingFromFresh(*fresh.value), 0) << "after the settled box moved again";
    auto blinkFrames = [&](int frames) {
        for (int frame = 0; frame < frames; ++frame) {
            Color& color = blinking.get<Image>()->color;
            color.a = color.a == 1.0f ? 0.5f : 1.0f;
            ASSERT_TRUE(renderer.draw(runtime()));
        }
    };
    blinkFrames(45);
    EXPECT_EQ(renderer.layerCopyCount(), 4u) << "a grown layer soon made again waits longer before it grows again";
    blinkFrames(20);
    EXPECT_EQ(renderer.layerCopyCount(), 8u) << "twice as long";
}

// A sprite drawn at another size than its own gets a texture of the drawn size, painted at it or, if
// it cannot be painted at a size, resampled; one drawn at ever new sizes stops getting new textures
// and is drawn from its own pixels.
TEST_F(OffscreenRendererTest, SpritesAreKeptAtTheSizeTheyAreDrawn)
{
    sprites.define("test/big", [] { return engine::Painter::canvas(200, 100, {1, 1, 1, 1}); });
    frontend::TextureStore store(offscreen->sdlRenderer(), sprites);
    frontend::TextureView drawn = store.sprite("test/big", 50, 25);
    EXPECT_EQ(drawn.width, 50);
    EXPECT_EQ(drawn.height, 25);
    EXPECT_TRUE(drawn.opaque);
    EXPECT_EQ(store.sprite("test/big", 50, 25).texture, drawn.texture) << "the same size is kept";
    EXPECT_EQ(store.sprite("test/big").width, 200) << "no size given: its own";
    for (int size = 60; size < 90; size += 10)
        (void)store.sprite("test/big", size, size / 2);
    EXPECT_EQ(store.sprite("test/big", 130, 65).width, 200) << "after a few sizes: its own";
    EXPECT_EQ(store.sprite("test/big", 50, 25).texture, drawn.texture);

    // Drawn larger, a sprite that cannot be painted at a size gets a texture of the drawn size that
    // is the same picture as SDL's stretched copy of its own pixels.
    sprites.define("test/small", [] {
        engine::Bitmap art = engine::Painter::canvas(6, 4, {0, 0, 0, 0});
        for (std::size_t i = 0; i < art.pixels.size(); ++i)
            art.pixels[i] = i % 3 == 0 ? 0u : 0x80000000u | static_cast<std::uint32_t>(i * 0x0a1b2c);
        return art;
    }, engine::SpriteLibrary::Sizes::OwnOnly);
    frontend::TextureView larger = store.sprite("test/small", 45, 31);
    EXPECT_EQ(larger.width, 45);
    EXPECT_EQ(larger.height, 31);
    SDL_Renderer* target = offscreen->sdlRenderer();
    auto drawnPixels = [&](SDL_Texture* texture) {
        SDL_SetRenderDrawColor(target, 20, 90, 40, 255);
        SDL_RenderClear(target);
        SDL_Rect where{7, 5, 45, 31};
        SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
        SDL_RenderCopy(target, texture, nullptr, &where);
        std::vector<std::uint32_t> pixels(45u * 31u);
        SDL_RenderReadPixels(target, &where, SDL_PIXELFORMAT_ARGB8888, pixels.data(), 45 * 4);
        return pixels;
    };
    std::vector<std::uint32_t> unstretched = drawnPixels(larger.texture);
    EXPECT_EQ(unstretched, drawnPixels(store.sprite("test/small").texture));

    // Drawn smaller, a sprite painted through the painter is painted at the drawn size; pixels set
    // at run time (a scratch cover) are averaged down to it.
    sprites.define("test/badge", [] {
        engine::Bitmap art = engine::Painter::canvas(60, 40);
        engine::Painter(art).fillCircle({30, 20}, 18, engine::Paint::radial({24, 14}, 24, {1, 1, 1, 1}, {0.8f, 0.1f, 0.2f, 1}));
        return art;
    });
    engine::Bitmap cover = engine::Painter::canvas(60, 40, {0.3f, 0.3f, 0.35f, 1});
    for (std::size_t i = 0; i < cover.pixels.size(); i += 7)
        cover.pixels[i] = 0;
    sprites.replace("test/cover", cover);
    auto copied = [&](SDL_Texture* texture) {
        SDL_SetRenderDrawColor(target, 20, 90, 40, 255);
        SDL_RenderClear(target);
        SDL_Rect where{3, 2, 45, 30};
        SDL_RenderCopy(target, texture, nullptr, &where);
        std::vector<std::uint32_t> pixels(45u * 30u);
        SDL_RenderReadPixels(target, &where, SDL_PIXELFORMAT_ARGB8888, pixels.data(), 45 * 4);
        return pixels;
    };
    frontend::TextureView badge = store.sprite("test/badge", 45, 30);
    ASSERT_EQ(badge.width, 45);
    frontend::TextureHandle painted = frontend::TextureStore::upload(target, *sprites.get("test/badge", 45, 30));
    EXPECT_EQ(copied(badge.texture), copied(painted.get()));
    frontend::TextureView cutBadge = store.radialSprite("test/badge", 0.25f, 45, 30);
    EXPECT_EQ(cutBadge.width, 45) << "a radial fill is cut from the painting at the drawn size";
    EXPECT_EQ(copied(cutBadge.texture),
              copied(frontend::TextureStore::upload(target, frontend::TextureStore::radialCut(*sprites.get("test/badge", 45, 30), 0.25f)).get()));
    frontend::TextureView smallCover = store.sprite("test/cover", 45, 30);
    ASSERT_EQ(smallCover.width, 45);
    frontend::TextureHandle averaged = frontend::TextureStore::upload(target, frontend::TextureStore::downscaled(cover, 45, 30));
    EXPECT_EQ(copied(smallCover.texture), copied(averaged.get()));

    engine::Bitmap half = frontend::TextureStore::downscaled(engine::Painter::canvas(4, 2, {1, 0, 0, 0.5f}), 2, 1);
    ASSERT_EQ(half.pixels.size(), 2u);
    EXPECT_EQ(half.pixels[0], half.pixels[1]);
    EXPECT_NEAR(static_cast<double>(half.pixels[0] >> 24), 128, 1) << "alpha is averaged";
    EXPECT_EQ(half.pixels[0] & 0xFFu, 255u) << "colour is weighted by alpha";
}

// A group drawn as one picture looks like its pieces drawn one by one, however it is turned and
// scaled, and shows what changes inside it.
TEST_F(OffscreenRendererTest, AGroupDrawnAsOneLooksLikeItsPiecesAndShowsWhatChangesInside)
{
    box(root(), "Backdrop", {0, 0}, {720, 1280}, {0.1f, 0.2f, 0.4f, 1});
    Element& group = root().createChild("Group");
    group.setLocalPosition({40, -60});
    auto& marker = group.add<engine::DrawnAsOne>();
    box(group, "Plate", {0, 0}, {300, 200}, {0.9f, 0.8f, 0.2f, 1});
    Element& tilted = box(group, "Tilted", {60, 40}, {80, 50}, {0.2f, 0.7f, 0.3f, 1});
    tilted.setLocalRotation(30);
    Element& mover = box(group, "Mover", {-80, -40}, {60, 60}, {0.8f, 0.1f, 0.1f, 0.6f});

    auto piecesAlone = frontend::OffscreenRenderer::create(sprites, &log);
    ASSERT_TRUE(piecesAlone) << piecesAlone.error;
    auto compare = [&](const std::string& pose) {
        offscreen->draw(runtime());
        marker.setEnabled(false);
        piecesAlone.value->draw(runtime());
        marker.setEnabled(true);
        // Edges are turned once instead of piece by piece, and SDL places a turned piece on whole
        // pixels: an edge may sit a pixel over. Every pixel but a few at sharp corners is within what
        // the pieces drawn alone show around it.
        int far = 0;
        for (int y = 300; y < 1000; y += 2) {
            for (int x = 100; x < 640; x += 2) {
                Color a = offscreen->pixel(x, y);
                Color low{1, 1, 1, 1};
                Color high{0, 0, 0, 0};
                for (int dy = -1; dy <= 1; ++dy) {
                    for (int dx = -1; dx <= 1; ++dx) {
                        Color b = piecesAlone.value->pixel(x + dx, y + dy);
                        low = {std::min(low.r, b.r), std::min(low.g, b.g), std::min(low.b, b.b), 1};
                        high = {std::max(high.r, b.r), std::max(high.g, b.g), std::max(high.b, b.b), 1};
                    }
                }
                auto outside = [](float value, float from, float to) { return value < from - 0.03f || value > to + 0.03f; };
                far += outside(a.r, low.r, high.r) || outside(a.g, low.g, high.g) || outside(a.b, low.b, high.b);
            }
        }
        EXPECT_LT(far, 20) << pose;
    };
    compare("upright");
    for (float angle : {17.0f, 90.0f, 200.0f}) {
        group.setLocalRotation(angle);
        compare("turned " + std::to_string(angle));
    }
    group.setLocalScale({1.1f, 1.1f});
    compare("scaled");
    group.setLocalRotation(0);
    group.setLocalScale({1, 1});
    mover.setLocalPosition({100, -60});
    compare("a piece moved");
    expectColor({140, -120}, {0.8f * 0.6f + 0.9f * 0.4f, 0.1f * 0.6f + 0.8f * 0.4f, 0.1f * 0.6f + 0.2f * 0.4f, 1},
                "the moved piece over the plate");
}

// A glow drawn as one picture and faded by its own image's alpha shows as the image drawn faded, and
// follows the fade frame by frame.
TEST_F(OffscreenRendererTest, AGroupFadesAsItsOwnImage)
{
    box(root(), "Backdrop", {0, 0}, {720, 1280}, kBlack);
    Element& glow = box(root(), "Glow", {-100, 50}, {200, 120}, {1, 0.5f, 0, 1});
    glow.add<engine::DrawnAsOne>();
    for (float alpha : {1.0f, 0.6f, 0.25f}) {
        glow.get<Image>()->color.a = alpha;
        offscreen->draw(runtime());
        expectColor({-100, 50}, {alpha, 0.5f * alpha, 0, 1}, "faded to " + std::to_string(alpha));
    }
    glow.get<Image>()->color.a = 0;
    offscreen->draw(runtime());
    expectColor({-100, 50}, kBlack, "faded out");
}

// SDL's software renderer draws an upright copy on the whole pixels its rectangle truncates to: a copy
// that moves or grows by less than a pixel looks the same, so the frame is not drawn again, and what
// stays on screen is what drawing it afresh would show.
TEST_F(OffscreenRendererTest, ACopyThatStaysOnTheSamePixelsIsNotDrawnAgain)
{
    box(root(), "Backdrop", {0, 0}, {720, 1280}, kBlack);
    Element& pulse = box(root(), "Pulse", {10.2f, 20.1f}, {100.2f, 60.1f}, kRed);
    EXPECT_TRUE(offscreen->renderer().draw(runtime()));
    pulse.setLocalPosition({10.6f, 20.4f});
    pulse.setSize({100.5f, 60.3f});
    EXPECT_FALSE(offscreen->renderer().draw(runtime())) << "the same pixels";
    auto fresh = frontend::OffscreenRenderer::create(sprites, &log);
    ASSERT_TRUE(fresh) << fresh.error;
    fresh.value->draw(runtime());
    int differing = 0;
    for (int y = 560; y < 640; ++y)
        for (int x = 380; x < 500; ++x)
            differing += offscreen->pixel(x, y).r != fresh.value->pixel(x, y).r;
    EXPECT_EQ(differing, 0);
    pulse.setSize({101.4f, 60.3f});
    EXPECT_TRUE(offscreen->renderer().draw(runtime())) << "a pixel wider";
}

// Particles drawn at another size than their texture are resampled by our own code, each into its own
// picture: two effects in one frame show each its own colour, and follow their elements.
TEST_F(OffscreenRendererTest, ResampledParticlesShowWhereAndAsTheirEffectsSay)
{
    sprites.define("test/spark", [] { return engine::Painter::canvas(16, 16, {1, 1, 1, 1}); });
    box(root(), "Backdrop", {0, 0}, {720, 1280}, kBlack);
    auto burst = [&](const std::string& name, Vec2 at, Color color) -> Element& {
        Element& element = root().createChild(name);
        element.setLocalPosition(at);
        auto& effect = element.add<engine::ParticleEffect>();
        effect.texture = "test/spark";
        effect.color = color;
        effect.burstCount = 3;
        effect.speed = 0;
        effect.gravity = 0;
        effect.particleSize = 60;
        effect.lifetime = 100;
        effect.play();
        return element;
    };
    Element& white = burst("White", {-150, 100}, {1, 1, 1, 1});
    burst("Blue", {150, -100}, {0, 0, 1, 1});
    offscreen->draw(runtime());
    expectColor({-150, 100}, {1, 1, 1, 1}, "the untinted burst");
    expectColor({150, -100}, {0, 0, 1, 1}, "the tinted burst");
    white.setLocalPosition({-150, -300});
    offscreen->draw(runtime());
    expectColor({-150, -300}, {1, 1, 1, 1}, "the burst where its element went");
    expectColor({-150, 100}, kBlack, "nothing left where it was");
    expectColor({150, -100}, {0, 0, 1, 1}, "the other burst still there");
}
