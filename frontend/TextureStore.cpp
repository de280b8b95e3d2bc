/*
 * Turns sprite bitmaps and painted shapes into SDL textures and caches them, so that later draws
 * of the same picture find them ready. A sprite request goes through spriteEntry(), which checks
 * the library's version, then to a texture of the drawn size or of the sprite's own size. Shapes
 * and radial cuts are looked up by key and painted on a miss. New textures pass through store(),
 * which uploads them and stamps a fresh generation, and view() lends them out without giving up
 * ownership. The running total spriteBytes_ has to follow each sprite texture made or dropped,
 * because trim() decides by it what to free between frames.
 */
#include "frontend/TextureStore.h"

#include "engine/detail/DropOldest.h"
#include "engine/gfx/Painter.h"

#include <algorithm>
#include <cmath>

namespace frontend {

namespace {

// These bounds are tested in trim() alone, so a frame may go past them. Once over, the whole map
// is emptied rather than its oldest entries.
constexpr std::size_t kMaxShapes = 256;
constexpr std::size_t kMaxRadials = 64;
// Sizes kept per sprite besides its own. They are not replaced one by one: a fifth size is drawn
// from the full texture until the sprite's textures are dropped.
constexpr std::size_t kMaxSpriteSizes = 4;
// A sprite bitmap this large is given back to the library as soon as its texture is made.
constexpr std::size_t kReleasedBitmapBytes = 512u << 10;
constexpr int kFillSteps = 720; // radial fills are cut at half-degree steps

// Averages the colour of the direct neighbours that are not fully clear; diagonal ones do not
// count. Two such neighbours with red 200 and 100 give red 150.
std::uint32_t withBorrowedColour(const engine::Bitmap& bitmap, int x, int y)
{
    unsigned r = 0, g = 0, b = 0, n = 0;
    const int dx[] = {-1, 1, 0, 0};
    const int dy[] = {0, 0, -1, 1};
    for (int k = 0; k < 4; ++k) {
        int nx = x + dx[k];
        int ny = y + dy[k];
        if (nx < 0 || ny < 0 || nx >= bitmap.width || ny >= bitmap.height)
            continue;
        std::uint32_t p = bitmap.pixels[static_cast<std::size_t>(ny) * static_cast<std::size_t>(bitmap.width) + static_cast<std::size_t>(nx)];
        if ((p >> 24) == 0)
            continue;
        r += p & 0xFF;
        g += (p >> 8) & 0xFF;
        b += (p >> 16) & 0xFF;
        ++n;
    }
    // With no visible neighbour there is nothing to average, and the division below would be by
    // zero.
    if (n == 0)
        return 0;
    // The alpha byte stays 0, so the pixel gains a colour for filtering but remains invisible.
    return (r / n) | ((g / n) << 8) | ((b / n) << 16);
}

} // namespace

// Both are kept as plain pointers and not owned, so the renderer and the library have to outlive
// the store.
TextureStore::TextureStore(SDL_Renderer* renderer, engine::SpriteLibrary& sprites)
    : renderer_(renderer)
    , sprites_(&sprites)
{
}

TextureView TextureStore::view(const Stored& stored)
{
    return {stored.texture.get(), stored.width, stored.height, stored.generation, stored.opaque, stored.blend.get()};
}

// The size is recorded even when the upload fails and leaves the texture null. sprite() relies on
// this: a full entry with a width but no texture is not tried again on each draw.
void TextureStore::store(Stored& stored, const engine::Bitmap& bitmap, bool keepToBlend)
{
    stored.texture = upload(renderer_, bitmap);
    stored.width = bitmap.width;
    stored.height = bitmap.height;
    // Numbers start at 1 and are not reused within a store, so 0 marks an entry that was never
    // filled.
    stored.generation = nextGeneration_++;
    // The test for empty comes first because all_of is true for an empty range, which would make a
    // bitmap without pixels count as opaque.
    stored.opaque = !bitmap.pixels.empty() && std::all_of(bitmap.pixels.begin(), bitmap.pixels.end(),
                                                          [](std::uint32_t p) { return (p >> 24) == 0xFF; });
    stored.blend.reset();
    if (keepToBlend && stored.texture && !stored.opaque)
        stored.blend = std::make_unique<OverlayBlend>(bitmap.pixels, bitmap.width, bitmap.height);
}

void TextureStore::trim()
{
    retired_.clear();
    sprites_->newFrame();
    // Has to run before frame_ moves on: sprites drawn in the frame just finished carry the
    // present frame_, and after the increment they would all look undrawn.
    if (spriteBytes_ > maxSpriteBytes_)
        dropUndrawnSprites();
    ++frame_;
    if (shapeTextures_.size() > kMaxShapes)
        shapeTextures_.clear();
    if (radialTextures_.size() > kMaxRadials)
        radialTextures_.clear();
}

std::size_t TextureStore::pixelBytes(const Stored& stored)
{
    // A failed upload still has a width and height, but takes no texture memory and so counts as
    // nothing.
    if (!stored.texture)
        return 0;
    // Four bytes a pixel, plus the kept blend pixels: a 100 x 50 texture without a blend counts
    // 20000 bytes.
    return static_cast<std::size_t>(stored.width) * static_cast<std::size_t>(stored.height) * 4 +
           (stored.blend ? stored.blend->bytes() : 0);
}

std::size_t TextureStore::pixelBytes(const SpriteTextures& textures)
{
    std::size_t total = pixelBytes(textures.full);
    for (const Stored& sized : textures.sized)
        total += pixelBytes(sized);
    return total;
}

void TextureStore::dropTextures(SpriteTextures& textures, std::vector<TextureHandle>* retired)
{
    // Subtracted while the textures are still in place: once they are moved out or reset,
    // pixelBytes() would answer 0 and the total would stay too high.
    spriteBytes_ -= pixelBytes(textures);
    if (retired) {
        if (textures.full.texture)
            retired->push_back(std::move(textures.full.texture));
        for (Stored& sized : textures.sized)
            retired->push_back(std::move(sized.texture));
    }
    // An empty Stored has width 0, which is what lets sprite() make the full texture again at the
    // next draw.
    textures.full = Stored{};
    textures.sized.clear();
}

// Sprites drawn in the last frame are not candidates, so the total may stay above the bound when
// that frame alone needs more.
void TextureStore::dropUndrawnSprites()
{
    std::vector<SpriteTextures*> undrawn;
    for (auto& [name, textures] : spriteTextures_) {
        // Entries that hold no bytes are left out, as dropping them would free nothing.
        if (textures.drawnInFrame < frame_ && pixelBytes(textures) > 0)
            undrawn.push_back(&textures);
    }
    // The limit is asked of spriteBytes_, which dropTextures() lowers with each sprite dropped.
    // The map entries themselves stay, so lastEntry_ and the remembered sizes remain usable.
    engine::detail::dropOldest(std::move(undrawn), [](const SpriteTextures& textures) { return textures.drawnInFrame; },
        [this] { return spriteBytes_ > maxSpriteBytes_; },
        [this](SpriteTextures& textures) { dropTextures(textures, nullptr); });
}

std::size_t TextureStore::bytes() const
{
    // Sprites come from the running total, without a walk over them. A shape counts twice, for its
    // texture and for the pixels kept for radial cuts: 10 x 10 makes 400 + 400 bytes.
    std::size_t total = pixelBytes(white_) + spriteBytes_;
    for (const auto& [key, stored] : shapeTextures_)
        total += pixelBytes(stored) + stored.pixels.pixels.size() * 4;
    for (const auto& [key, stored] : radialTextures_)
        total += pixelBytes(stored);
    return total;
}

// Neighbours are read from the untouched bitmap, not from the copy being changed, so colour
// spreads one pixel outward and no further. The bitmap must hold at least width * height pixels;
// upload() and upscaled() check that before they call.
std::vector<std::uint32_t> TextureStore::withBorrowedColours(const engine::Bitmap& bitmap)
{
    std::vector<std::uint32_t> pixels = bitmap.pixels;
    for (int y = 0; y < bitmap.height; ++y) {
        for (int x = 0; x < bitmap.width; ++x) {
            std::uint32_t& p = pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(bitmap.width) + static_cast<std::size_t>(x)];
            if ((p >> 24) == 0)
                p = withBorrowedColour(bitmap, x, y);
        }
    }
    return pixels;
}

// Answers null for a size that is not positive, for too few pixels, or when SDL cannot make the
// texture.
TextureHandle TextureStore::upload(SDL_Renderer* renderer, const engine::Bitmap& bitmap)
{
    if (bitmap.width <= 0 || bitmap.height <= 0 ||
        bitmap.pixels.size() < static_cast<std::size_t>(bitmap.width) * static_cast<std::size_t>(bitmap.height))
        return nullptr;
    // Only a transparent pixel borrows a colour: a bitmap with none (a background) goes up as it is,
    // without a copy of it made first.
    bool anyClear = std::any_of(bitmap.pixels.begin(), bitmap.pixels.end(), [](std::uint32_t p) { return (p >> 24) == 0; });
    std::vector<std::uint32_t> borrowed = anyClear ? withBorrowedColours(bitmap) : std::vector<std::uint32_t>{};
    // Bitmap pixels are the packed value 0xAABBGGRR, which is SDL's ABGR8888.
    TextureHandle texture(SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ABGR8888, SDL_TEXTUREACCESS_STATIC,
                                            bitmap.width, bitmap.height));
    if (!texture)
        return nullptr;
    // The pitch is in bytes, hence width * 4. SDL copies the pixels during the call, so the
    // borrowed copy may go when the function returns.
    SDL_UpdateTexture(texture.get(), nullptr, anyClear ? borrowed.data() : bitmap.pixels.data(), bitmap.width * 4);
    SDL_SetTextureBlendMode(texture.get(), SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(texture.get(), SDL_ScaleModeLinear);
    return texture;
}

// Finds or makes the entry, then brings it up to the library's version before anything is read
// from it. Null means an empty name, a sprite the library does not know, or one whose size is not
// positive.
TextureStore::SpriteTextures* TextureStore::spriteEntry(std::string_view name)
{
    if (name.empty())
        return nullptr;
    // An image asks for its sprite's size, then for its texture: the second finds it without a
    // look-up. Entries are never erased, so the one remembered stays good.
    if (!lastEntry_ || name != lastName_) {
        // The map compares with std::less<>, so the look-up needs no std::string made from the
        // name.
        auto it = spriteTextures_.find(name);
        if (it == spriteTextures_.end()) {
            // A sprite drawn before reads its version where the library keeps it, not by name.
            const std::uint64_t* libraryVersion = sprites_->versionOf(name);
            if (!libraryVersion)
                return nullptr;
            it = spriteTextures_.emplace(std::string(name), SpriteTextures{}).first;
            it->second.libraryVersion = libraryVersion;
        }
        lastName_.assign(name);
        // Map nodes do not move when others are added, so this pointer outlasts later insertions.
        // It must change together with lastName_, or a name would be answered with another
        // sprite's entry.
        lastEntry_ = &it->second;
    }
    SpriteTextures& textures = *lastEntry_;
    std::uint64_t version = *textures.libraryVersion;
    if (textures.version != version) {
        // New pixels. The old textures may be in the frame being put together: they go at the next trim.
        dropTextures(textures, &retired_);
        // The reset below clears the whole entry, this pointer included, so it is saved and put
        // back. The size returns to -1 and is asked for again, as new pixels may have other
        // dimensions.
        const std::uint64_t* libraryVersion = textures.libraryVersion;
        textures = SpriteTextures{};
        textures.libraryVersion = libraryVersion;
        textures.version = version;
    }
    // -1 means not asked yet. A size of 0 is remembered too, so a sprite without pixels is not
    // asked about again until its version changes.
    if (textures.width < 0)
        std::tie(textures.width, textures.height) = sprites_->size(name);
    return textures.width > 0 && textures.height > 0 ? &textures : nullptr;
}

void TextureStore::releaseIfLarge(std::string_view name, const engine::Bitmap& bitmap)
{
    // A scene's backgrounds and boards are painted in its first frame; were their bitmaps kept to
    // the frame's end, they would all be held at once beside their textures.
    if (bitmap.pixels.size() * sizeof(std::uint32_t) >= kReleasedBitmapBytes)
        sprites_->release(name);
}

// On null, sprite() draws nothing this time and tries again at the next draw, because the full
// entry's width is still 0.
const engine::Bitmap* TextureStore::ownPixels(std::string_view name, const SpriteTextures& textures)
{
    const engine::Bitmap* bitmap = sprites_->get(name);
    // Painted again after the library dropped them, the pixels are the same: the size says so.
    if (!bitmap || bitmap->width != textures.width || bitmap->height != textures.height)
        return nullptr;
    return bitmap;
}

// Tries a kept texture of the drawn size, then makes one while there is room, and otherwise falls
// back to the full texture, made on first need.
TextureView TextureStore::sprite(std::string_view name, int drawnWidth, int drawnHeight, bool keepToBlend)
{
    SpriteTextures* textures = spriteEntry(name);
    if (!textures)
        return {};
    textures->drawnInFrame = frame_;
    // A size of zero or less on either axis asks for the sprite's own size, and so does a size
    // equal to it; neither takes up a place in `sized`.
    bool otherSize = drawnWidth > 0 && drawnHeight > 0 && (drawnWidth != textures->width || drawnHeight != textures->height);
    if (otherSize) {
        for (const Stored& sized : textures->sized) {
            if (sized.width == drawnWidth && sized.height == drawnHeight)
                return view(sized);
        }
        if (textures->sized.size() < kMaxSpriteSizes) {
            const engine::Bitmap* bitmap = sprites_->get(name, drawnWidth, drawnHeight);
            if (!bitmap || bitmap->width <= 0 || bitmap->height <= 0)
                return {};
            // The library may answer with a bitmap of another size than the one asked for, so its
            // real size decides how it is used.
            bool painted = bitmap->width == drawnWidth && bitmap->height == drawnHeight;
            // What is not painted at the size (pixels set at run time, art that sets its own pixels,
            // smooth art drawn larger) is averaged down or stretched up to it, when it is smaller or
            // larger both ways.
            bool smaller = drawnWidth < bitmap->width && drawnHeight < bitmap->height;
            // Sizes that shrink one axis and stretch or keep the other fit neither case: a 100 x
            // 100 bitmap drawn at 200 x 50 goes on to the full texture below.
            bool larger = drawnWidth > bitmap->width && drawnHeight > bitmap->height;
            if (painted || smaller || larger) {
                // Growing the vector may move the Stored entries, but views handed out earlier
                // point at the texture and blend they own, which stay where they are.
                Stored& sized = textures->sized.emplace_back();
                if (painted)
                    store(sized, *bitmap, keepToBlend);
                else
                    store(sized, smaller ? downscaled(*bitmap, drawnWidth, drawnHeight)
                                         : upscaled(*bitmap, drawnWidth, drawnHeight), keepToBlend);
                spriteBytes_ += pixelBytes(sized);
                // Comes last because store() and the scaling still read the bitmap; after this
                // call its pixels may be gone.
                releaseIfLarge(name, *bitmap);
                return view(sized);
            }
        }
        // Drawn at ever new sizes (a pulse, a grow-in): the sprite's own pixels, scaled as drawn.
    }
    // The width tells a texture not made yet (0) from one whose upload failed (the sprite's
    // width), which is not tried again here.
    if (!textures->full.texture && textures->full.width == 0) {
        const engine::Bitmap* bitmap = ownPixels(name, *textures);
        if (!bitmap)
            return {};
        // Drawn at another size, the texture is scaled as it is copied: kept pixels would not serve.
        store(textures->full, *bitmap, keepToBlend && !otherSize);
        spriteBytes_ += pixelBytes(textures->full);
        releaseIfLarge(name, *bitmap);
    }
    return view(textures->full);
}

// Shares the entry with sprite(), but makes no texture and does not mark the sprite as drawn, so
// asking for a size does not hold its textures through a trim.
std::pair<int, int> TextureStore::spriteSize(std::string_view name)
{
    SpriteTextures* textures = spriteEntry(name);
    return textures ? std::pair{textures->width, textures->height} : std::pair{0, 0};
}

engine::Bitmap TextureStore::upscaled(const engine::Bitmap& bitmap, int width, int height)
{
    engine::Bitmap result;
    if (bitmap.width <= 0 || bitmap.height <= 0 || width <= 0 || height <= 0 ||
        bitmap.pixels.size() < static_cast<std::size_t>(bitmap.width) * static_cast<std::size_t>(bitmap.height))
        return result;
    // The linear stretch mixes clear pixels with visible ones, so they need a neighbour's colour
    // here, before it runs.
    std::vector<std::uint32_t> source = withBorrowedColours(bitmap);
    result.width = width;
    result.height = height;
    result.pixels.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 0);
    // Both surfaces work directly on the vectors' memory without copying it. The vectors are
    // declared first, so they outlive the surfaces.
    SurfaceHandle from(SDL_CreateRGBSurfaceWithFormatFrom(source.data(), bitmap.width, bitmap.height, 32,
                                                          bitmap.width * 4, SDL_PIXELFORMAT_ABGR8888));
    SurfaceHandle to(SDL_CreateRGBSurfaceWithFormatFrom(result.pixels.data(), width, height, 32, width * 4,
                                                        SDL_PIXELFORMAT_ABGR8888));
    // A failure gives an empty bitmap, which upload() turns into a null texture.
    if (!from || !to || SDL_SoftStretchLinear(from.get(), nullptr, to.get(), nullptr) != 0)
        return {};
    return result;
}

engine::Bitmap TextureStore::downscaled(const engine::Bitmap& bitmap, int width, int height)
{
    // Held between 1 and the source size, so this function does not enlarge; a larger request
    // comes back at the source's size on that axis.
    width = std::clamp(width, 1, std::max(bitmap.width, 1));
    height = std::clamp(height, 1, std::max(bitmap.height, 1));
    // One axis at a time: premultiplied sums over each output pixel's span, edge pixels weighted by
    // the part of them it covers.
    auto spans = [](int from, int to) {
        std::vector<std::pair<int, std::vector<float>>> result(static_cast<std::size_t>(to));
        // Source pixels per output pixel. From 5 to 2 the step is 2.5: output 0 takes pixels 0, 1
        // and 2 with weights 0.4, 0.4 and 0.2, and output 1 takes pixels 2, 3 and 4 with 0.2, 0.4
        // and 0.4. Each set adds up to 1.
        double step = static_cast<double>(from) / to;
        for (int i = 0; i < to; ++i) {
            double begin = i * step;
            double end = (i + 1) * step;
            int first = static_cast<int>(begin);
            // The last span's end may land a hair above `from` through rounding; the bound keeps
            // it from reading past the last pixel.
            int last = std::min(from - 1, static_cast<int>(std::ceil(end)) - 1);
            auto& [start, weights] = result[static_cast<std::size_t>(i)];
            start = first;
            for (int k = first; k <= last; ++k)
                weights.push_back(static_cast<float>((std::min<double>(end, k + 1) - std::max<double>(begin, k)) / step));
        }
        return result;
    };
    auto columns = spans(bitmap.width, width);
    auto rows = spans(bitmap.height, height);
    // Horizontal pass of one source row into premultiplied floats. Only the rows an output row
    // covers are held (a full-screen background would take some 9 MB of floats at once).
    auto across = [&](int y, float* out) {
        const std::uint32_t* row = bitmap.pixels.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(bitmap.width);
        for (int x = 0; x < width; ++x) {
            const auto& [start, weights] = columns[static_cast<std::size_t>(x)];
            float sum[4] = {0, 0, 0, 0};
            for (std::size_t k = 0; k < weights.size(); ++k) {
                std::uint32_t p = row[static_cast<std::size_t>(start) + k];
                // Colour is weighted by alpha as well as by area, so clear pixels add no colour
                // and cannot darken an edge.
                float a = static_cast<float>(p >> 24) * weights[k];
                sum[0] += static_cast<float>(p & 0xFF) * a;
                sum[1] += static_cast<float>((p >> 8) & 0xFF) * a;
                sum[2] += static_cast<float>((p >> 16) & 0xFF) * a;
                sum[3] += a;
            }
            std::copy(std::begin(sum), std::end(sum), out + static_cast<std::size_t>(x) * 4);
        }
    };
    engine::Bitmap result;
    result.width = width;
    result.height = height;
    result.pixels.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    const std::size_t rowFloats = static_cast<std::size_t>(width) * 4;
    std::vector<float> span;
    for (int y = 0; y < height; ++y) {
        const auto& [start, weights] = rows[static_cast<std::size_t>(y)];
        // Refilled for each output row. A source row that straddles two output rows is summed
        // again for the second, the price of not holding every row.
        span.resize(weights.size() * rowFloats);
        for (std::size_t k = 0; k < weights.size(); ++k)
            across(start + static_cast<int>(k), &span[k * rowFloats]);
        for (int x = 0; x < width; ++x) {
            float sum[4] = {0, 0, 0, 0};
            for (std::size_t k = 0; k < weights.size(); ++k) {
                const float* in = &span[k * rowFloats + static_cast<std::size_t>(x) * 4];
                for (int c = 0; c < 4; ++c)
                    sum[c] += in[c] * weights[k];
            }
            std::uint32_t pixel = 0;
            // Where all covered pixels are clear the alpha sum is 0: the pixel stays 0 and the
            // division below is not reached.
            if (sum[3] > 0) {
                auto channel = [&](int c) {
                    // Dividing by the alpha sum brings the colour back to straight. An opaque
                    // pixel of red 200 averaged with a clear one sums to 25500 over 127.5: red is
                    // 200 again, and alpha rounds to 128.
                    return static_cast<std::uint32_t>(std::clamp(std::lround(sum[c] / sum[3]), 0L, 255L));
                };
                // Sums of fully opaque pixels stay fully opaque, whatever the rounding.
                auto alpha = sum[3] > 254.5f ? 255u : static_cast<std::uint32_t>(std::clamp(std::lround(sum[3]), 0L, 255L));
                pixel = channel(0) | (channel(1) << 8) | (channel(2) << 16) | (alpha << 24);
            }
            result.pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)] = pixel;
        }
    }
    return result;
}

engine::Bitmap TextureStore::shapeBitmap(engine::Image::Shape shape, int width, int height, int radius)
{
    width = std::max(width, 1);
    height = std::max(height, 1);
    // Transparent white around the shape: scaled edges fade to white, not to black.
    engine::Bitmap bitmap = engine::Painter::canvas(width, height, {1, 1, 1, 0});
    engine::Painter painter(bitmap);
    engine::Color white{1, 1, 1, 1};
    auto w = static_cast<float>(width);
    auto h = static_cast<float>(height);
    switch (shape) {
    case engine::Image::Shape::Rectangle:
        painter.clear(white);
        break;
    case engine::Image::Shape::RoundedRectangle:
        painter.fillRoundedRect({0, 0, w, h}, static_cast<float>(radius), white);
        break;
    case engine::Image::Shape::Ellipse:
        painter.fillEllipse({w * 0.5f, h * 0.5f}, {w * 0.5f, h * 0.5f}, white);
        break;
    }
    return bitmap;
}

// The size and radius are brought to one form before the key is made, so that equal pictures share
// an entry. The pointer holds until trim() empties the map.
TextureStore::Stored* TextureStore::shapeEntry(engine::Image::Shape shape, int width, int height, int radius)
{
    width = std::max(width, 1);
    height = std::max(height, 1);
    // Only rounded rectangles use the radius: ellipses of one size asked for with radius 3 and 8
    // are the same picture.
    if (shape != engine::Image::Shape::RoundedRectangle)
        radius = 0;
    ShapeKey key{static_cast<int>(shape), width, height, radius};
    if (auto it = shapeTextures_.find(key); it != shapeTextures_.end())
        return &it->second;
    Stored stored;
    stored.pixels = shapeBitmap(shape, width, height, radius);
    store(stored, stored.pixels);
    return &shapeTextures_.emplace(key, std::move(stored)).first->second;
}

// Made at first use and left alone by trim(). If the upload failed, the next call tries again, as
// the test is on the texture itself.
TextureView TextureStore::white()
{
    if (!white_.texture) {
        store(white_, engine::Painter::canvas(4, 4, {1, 1, 1, 1}));
    }
    return view(white_);
}

TextureView TextureStore::shape(engine::Image::Shape shape, int width, int height, int radius)
{
    // The view then reports the white texture's own 4 x 4 pixels, not the size asked for, and
    // nothing is added to the shape cache.
    if (shape == engine::Image::Shape::Rectangle)
        return white();
    Stored* entry = shapeEntry(shape, width, height, radius);
    return view(*entry);
}

engine::Bitmap TextureStore::radialCut(const engine::Bitmap& bitmap, float fill)
{
    engine::Bitmap cut = bitmap;
    auto w = static_cast<float>(bitmap.width);
    auto h = static_cast<float>(bitmap.height);
    engine::Bitmap mask = engine::Painter::canvas(bitmap.width, bitmap.height);
    engine::Painter painter(mask);
    // The radius is the full diagonal, twice the distance from the centre to a corner, so the
    // sector reaches past the corners and its arc does not show.
    painter.fillSector({w * 0.5f, h * 0.5f}, 0, std::hypot(w, h), 0, std::clamp(fill, 0.0f, 1.0f) * 360.0f,
                       engine::Color{1, 1, 1, 1});
    for (std::size_t i = 0; i < cut.pixels.size() && i < mask.pixels.size(); ++i) {
        // The product of both alphas, rounded: 100 under a mask of 101 gives (10100 + 127) / 255 =
        // 40. The mask's soft edge so carries over to the cut.
        std::uint32_t alpha = ((cut.pixels[i] >> 24) * (mask.pixels[i] >> 24) + 127) / 255;
        cut.pixels[i] = (cut.pixels[i] & 0x00FFFFFFu) | (alpha << 24);
    }
    return cut;
}

// The caller must have started radialKey_ with the source's own part just before; the version and
// step are added to it here. A new version makes a new key, and cuts of the old one stay until
// trim() empties the map.
TextureView TextureStore::radialOf(std::uint64_t version, const engine::Bitmap& source, float fill)
{
    // Nearby fills share one texture: 0.3334 * 720 = 240.05 becomes step 240, a sector of 120
    // degrees.
    int step = static_cast<int>(std::lround(std::clamp(fill, 0.0f, 1.0f) * kFillSteps));
    const std::string& fullKey = radialKey_.add('#').add(version).add('@').add(step).text();
    if (auto it = radialTextures_.find(fullKey); it != radialTextures_.end())
        return view(it->second);
    Stored stored;
    // Cut at the rounded step, not at the fill asked for, so the cached picture does not depend on
    // which fill came first.
    store(stored, radialCut(source, static_cast<float>(step) / kFillSteps));
    return view(radialTextures_.emplace(fullKey, std::move(stored)).first->second);
}

TextureView TextureStore::radialSprite(std::string_view name, float fill, int drawnWidth, int drawnHeight)
{
    if (name.empty() || !sprites_->has(name))
        return {};
    // Fetched even when the cut is already cached, because the bitmap's real size is part of the
    // key: requests that the library answers with the same size share their cuts.
    const engine::Bitmap* bitmap = sprites_->get(name, drawnWidth, drawnHeight);
    if (!bitmap || bitmap->width <= 0 || bitmap->height <= 0)
        return {};
    radialKey_.start().add("sprite:").add(name).add('@').add(bitmap->width).add('x').add(bitmap->height);
    return radialOf(sprites_->version(name), *bitmap, fill);
}

TextureView TextureStore::radialShape(engine::Image::Shape shape, int width, int height, int radius, float fill)
{
    // Rectangles take this way too, unlike in shape(): a sector has to be cut from a painting of
    // the real size, not from the small stretched white texture.
    Stored* entry = shapeEntry(shape, width, height, radius);
    radialKey_.start().add("shape:").add(static_cast<int>(shape)).add('x').add(entry->width).add('x').add(entry->height)
        .add('r').add(radius);
    // The version is fixed at 0 because a shape's pixels follow entirely from the values in its
    // key.
    return radialOf(0, entry->pixels, fill);
}

} // namespace frontend
