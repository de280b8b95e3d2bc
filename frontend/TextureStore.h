#pragma once
// Textures for images: sprites from the sprite library (uploaded when first drawn and again when
// their pixels change), plain shapes painted white (tinted when drawn), and radially filled copies
// of either. Sizes are in texture pixels.

#include "engine/gfx/Bitmap.h"
#include "engine/gfx/SpriteLibrary.h"
#include "engine/ui/Image.h"
#include "frontend/KeyBuilder.h"
#include "frontend/OverlayBlend.h"
#include "frontend/SdlHandles.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

namespace frontend {

struct TextureView {
    SDL_Texture* texture = nullptr;
    int width = 0;
    int height = 0;
    std::uint64_t generation = 0; // tells a new texture from a freed one that had the same address
    bool opaque = false;          // every pixel fully opaque: drawn without blending when not faded
    const OverlayBlend* blend = nullptr; // its pixels, kept to be blended by our own code, when asked for
    explicit operator bool() const { return texture != nullptr; }
};

class TextureStore {
public:
    TextureStore(SDL_Renderer* renderer, engine::SpriteLibrary& sprites);

    // Empty when the sprite is not defined or has no pixels. Given the size it is drawn at (texture
    // pixels), the sprite is kept at that size too, painted at it (or, if it cannot be painted at a
    // size, averaged down or stretched up to it): the drawing copies it without scaling. A sprite
    // keeps a few such sizes; drawn at ever new sizes (a pulse), it is drawn from its own. With
    // `keepToBlend`, a texture made now that is not opaque keeps its pixels too, as an OverlayBlend.
    [[nodiscard]] TextureView sprite(std::string_view name, int drawnWidth = 0, int drawnHeight = 0,
                                     bool keepToBlend = false);
    // The sprite's own size in pixels; zero when it is not defined.
    [[nodiscard]] std::pair<int, int> spriteSize(std::string_view name);
    // A white shape; a rectangle is a small white texture stretched.
    [[nodiscard]] TextureView shape(engine::Image::Shape shape, int width, int height, int radius);
    // The sprite (or shape) showing only the part clockwise from 12 o'clock up to fill * 360 degrees;
    // given the size the sprite is drawn at, cut from its painting at that size.
    [[nodiscard]] TextureView radialSprite(std::string_view name, float fill, int drawnWidth = 0, int drawnHeight = 0);
    [[nodiscard]] TextureView radialShape(engine::Image::Shape shape, int width, int height, int radius, float fill);
    [[nodiscard]] TextureView white();
    // The bound on the bytes of sprite textures trim() keeps to (no bound unless set).
    void setMaxSpriteBytes(std::size_t bytes) { maxSpriteBytes_ = bytes; }
    // Drops the shape and radial textures over their bound, the sprite textures replaced since the
    // last trim, and, while the sprite textures take more than their bound, those of the sprites the
    // frame just put together did not draw, the longest undrawn first (a scene left behind): they
    // are made again, from pixels painted again, if drawn again. Called between frames only, so a frame never draws a texture freed while it was
    // being put together.
    void trim();
    // The pixel bytes of every texture held.
    [[nodiscard]] std::size_t bytes() const;

    // A texture of the bitmap's pixels; transparent pixels borrow their neighbours' colour so
    // smooth scaling leaves no dark fringe.
    [[nodiscard]] static TextureHandle upload(SDL_Renderer* renderer, const engine::Bitmap& bitmap);
    // The bitmap's pixels, the transparent ones with their neighbours' colour.
    [[nodiscard]] static std::vector<std::uint32_t> withBorrowedColours(const engine::Bitmap& bitmap);
    // The bitmap with everything outside the clock-wise sector up to `fill` made transparent.
    [[nodiscard]] static engine::Bitmap radialCut(const engine::Bitmap& bitmap, float fill);
    // The bitmap averaged down to width x height (each output pixel the alpha-weighted mean of the
    // area it covers).
    [[nodiscard]] static engine::Bitmap downscaled(const engine::Bitmap& bitmap, int width, int height);
    // The bitmap stretched up to width x height the way SDL's software renderer stretches a copy
    // (linear), so a copy of the result is the same picture without stretching each frame.
    [[nodiscard]] static engine::Bitmap upscaled(const engine::Bitmap& bitmap, int width, int height);
    [[nodiscard]] static engine::Bitmap shapeBitmap(engine::Image::Shape shape, int width, int height, int radius);

private:
    struct Stored {
        TextureHandle texture;
        int width = 0;
        int height = 0;
        std::uint64_t version = 0;
        std::uint64_t generation = 0;
        bool opaque = false;
        engine::Bitmap pixels; // kept for shapes, whose radial cuts need them
        std::unique_ptr<OverlayBlend> blend;
    };
    using ShapeKey = std::tuple<int, int, int, int>;
    [[nodiscard]] static TextureView view(const Stored& stored);
    // Uploads `bitmap` into `stored`, with a new generation.
    void store(Stored& stored, const engine::Bitmap& bitmap, bool keepToBlend = false);
    // The radial cut of `source` whose key (sprite or shape) radialKey_ holds.
    [[nodiscard]] TextureView radialOf(std::uint64_t version, const engine::Bitmap& source, float fill);
    Stored* shapeEntry(engine::Image::Shape shape, int width, int height, int radius);

    SDL_Renderer* renderer_;
    engine::SpriteLibrary* sprites_;
    struct SpriteTextures {
        const std::uint64_t* libraryVersion = nullptr; // SpriteLibrary::versionOf
        std::uint64_t version = 0;                     // what the textures were made from
        int width = -1; // the sprite's own size, known once it has been painted (the library may
        int height = -1; // drop its pixels after, so they are not asked for each frame)
        Stored full;               // at the sprite's own size
        std::vector<Stored> sized; // at sizes it is drawn at, other than its own
        std::uint64_t drawnInFrame = 0;
    };
    [[nodiscard]] static std::size_t pixelBytes(const Stored& stored);
    [[nodiscard]] static std::size_t pixelBytes(const SpriteTextures& textures);
    // Frees the sprite's textures (not its size), handing them to `retired` when given.
    void dropTextures(SpriteTextures& textures, std::vector<TextureHandle>* retired);
    void dropUndrawnSprites();
    // The entry for the sprite at its current version, its own size known; null when it has no pixels.
    SpriteTextures* spriteEntry(std::string_view name);
    // The sprite's pixels from the library, to make a texture of; null when they are gone.
    const engine::Bitmap* ownPixels(std::string_view name, const SpriteTextures& textures);
    void releaseIfLarge(std::string_view name, const engine::Bitmap& bitmap);
    std::map<std::string, SpriteTextures, std::less<>> spriteTextures_;
    std::string lastName_;                  // the sprite spriteEntry found last
    SpriteTextures* lastEntry_ = nullptr;   // and its entry
    std::map<ShapeKey, Stored> shapeTextures_;
    std::map<std::string, Stored> radialTextures_;
    KeyBuilder radialKey_; // the key of the radial cut being looked up
    Stored white_;
    std::vector<TextureHandle> retired_; // replaced while a frame was put together
    std::size_t spriteBytes_ = 0;        // of every sprite texture held
    std::size_t maxSpriteBytes_ = static_cast<std::size_t>(-1);
    std::uint64_t frame_ = 1;            // counts trims: the frame being put together
    std::uint64_t nextGeneration_ = 1;
};

} // namespace frontend
