/*
 * Paints sprites on demand by running a named generator under a PaintingScale, and keeps the
 * paintings so that asking again for the same size costs only a lookup. Asking for a size first
 * learns the sprite's own size, then divides one by the other to get the scale. All paintings
 * share one byte count; when it passes the bound, those not asked for in the current frame may be
 * dropped. A returned pointer therefore holds for the frame it was asked in, unless define,
 * replace or release drops that sprite's paintings sooner.
 */
#include "engine/gfx/SpriteLibrary.h"

#include "engine/detail/DropOldest.h"
#include "engine/gfx/PaintingScale.h"

#include <utility>
#include <vector>

namespace engine {

namespace {

// A sprite's own size is learnt from a painting this many pixels a unit: a sixteenth across and
// down, a 256th of the pixels.
constexpr float kMeasuringScale = 1.0f / 16;

// Counts four bytes a pixel. The same figure is added in add and taken off on every drop, so a
// kept painting must not change its pixel count or bytes_ would drift.
std::size_t bytesOf(const Bitmap& bitmap)
{
    return bitmap.pixels.size() * sizeof(std::uint32_t);
}

// Stands in for a sprite with neither generator nor pixels, so get returns null only for an
// unknown name.
const Bitmap kNoPixels;

} // namespace

// Nothing is painted here. The old paintings go at once, so pointers got earlier for this name
// dangle, and the width of -1 marks the own size as not yet learnt.
void SpriteLibrary::define(std::string_view name, Generator generator, Sizes sizes)
{
    auto it = entries_.find(name);
    if (it == entries_.end())
        it = entries_.emplace(std::string(name), Entry{}).first;
    Entry& entry = it->second;
    dropPaintings(entry);
    entry.generator = std::move(generator);
    entry.sizes = sizes;
    entry.width = -1;
    entry.height = -1;
    // A redefinition is new art: renderers holding the old pixels must upload again.
    ++entry.version;
}

bool SpriteLibrary::has(std::string_view name) const
{
    return entries_.find(name) != entries_.end();
}

const Bitmap* SpriteLibrary::get(std::string_view name)
{
    auto it = entries_.find(name);
    if (it == entries_.end())
        return nullptr;
    Entry& entry = it->second;
    if (!entry.generator)
        return setPixels(entry);
    // The first call paints at one pixel a unit and learns the own size from that same painting,
    // saving a separate measuring run. The explicit 1 x 1 scope shields it from any scale the
    // caller has set.
    if (entry.width < 0) {
        Painting painting;
        {
            PaintingScale one(1, 1);
            painting.bitmap = entry.generator();
        }
        entry.width = painting.bitmap.widthInUnits();
        entry.height = painting.bitmap.heightInUnits();
        painting.askedWidth = entry.width;
        painting.askedHeight = entry.height;
        return add(entry, std::move(painting));
    }
    return paintingAt(entry, entry.width, entry.height);
}

const Bitmap* SpriteLibrary::get(std::string_view name, int width, int height)
{
    auto it = entries_.find(name);
    if (it == entries_.end())
        return nullptr;
    Entry& entry = it->second;
    // Sprites that can't be painted at a chosen size fall back to their own size. This test comes
    // before learnOwnSize, so an OwnOnly generator never runs at the measuring scale.
    if (!entry.generator || entry.sizes == Sizes::OwnOnly || width <= 0 || height <= 0)
        return get(name);
    learnOwnSize(entry);
    // An own size of zero would be a divisor in paintingAt, so it is turned away here. UpToOwn
    // refuses growth on either axis: a 200 x 100 sprite asked for at 100 x 120 comes back at 200 x
    // 100.
    if (entry.width <= 0 || entry.height <= 0 ||
        (entry.sizes == Sizes::UpToOwn && (width > entry.width || height > entry.height)))
        return get(name);
    return paintingAt(entry, width, height);
}

std::pair<int, int> SpriteLibrary::size(std::string_view name)
{
    auto it = entries_.find(name);
    if (it == entries_.end())
        return {0, 0};
    Entry& entry = it->second;
    if (!entry.generator) {
        const Bitmap* pixels = setPixels(entry);
        return {pixels->width, pixels->height};
    }
    // The full painting sets the width, so learnOwnSize below returns at once, and the painting is
    // kept for the next get.
    if (entry.sizes == Sizes::OwnOnly)
        (void)get(name);
    learnOwnSize(entry);
    return {entry.width, entry.height};
}

// Runs the generator at the small scale and throws the pixels away; only the size in units is
// kept. A width of zero or more means it is already known.
void SpriteLibrary::learnOwnSize(Entry& entry)
{
    if (entry.width >= 0)
        return;
    Bitmap probe;
    {
        PaintingScale small(kMeasuringScale, kMeasuringScale);
        probe = entry.generator();
    }
    entry.width = probe.widthInUnits();
    entry.height = probe.heightInUnits();
}

// Looks for a painting by the size asked for, not by the bitmap's real pixel size, which rounding
// could make different and so cause a repaint on every call.
const Bitmap* SpriteLibrary::paintingAt(Entry& entry, int width, int height)
{
    for (Painting& painting : entry.paintings) {
        if (painting.askedWidth == width && painting.askedHeight == height) {
            painting.askedInFrame = frame_;
            return &painting.bitmap;
        }
    }
    Painting painting;
    painting.askedWidth = width;
    painting.askedHeight = height;
    {
        // The own size uses exactly 1, which also avoids dividing by an own width of zero.
        // Otherwise a 200 x 100 sprite asked for at 300 x 50 is painted at 1.5 across and 0.5
        // down.
        bool own = width == entry.width && height == entry.height;
        PaintingScale scale(own ? 1 : static_cast<float>(width) / static_cast<float>(entry.width),
                            own ? 1 : static_cast<float>(height) / static_cast<float>(entry.height));
        painting.bitmap = entry.generator();
    }
    return add(entry, std::move(painting));
}

const Bitmap* SpriteLibrary::setPixels(Entry& entry)
{
    if (entry.paintings.empty())
        return &kNoPixels;
    entry.paintings.front().askedInFrame = frame_;
    return &entry.paintings.front().bitmap;
}

const Bitmap* SpriteLibrary::add(Entry& entry, Painting painting)
{
    // Stamping the frame before dropOverBound runs keeps the new painting from being dropped at
    // once. The paintings sit in a list, so adding or erasing others leaves its address valid.
    painting.askedInFrame = frame_;
    bytes_ += bytesOf(painting.bitmap);
    entry.paintings.push_back(std::move(painting));
    const Bitmap* added = &entry.paintings.back().bitmap;
    dropOverBound();
    return added;
}

void SpriteLibrary::dropPaintings(Entry& entry)
{
    for (const Painting& painting : entry.paintings)
        bytes_ -= bytesOf(painting.bitmap);
    entry.paintings.clear();
}

// The learnt size and the version stay, so the next get repaints without measuring. Pixels given
// through replace are kept, as no generator could bring them back.
void SpriteLibrary::release(std::string_view name)
{
    auto it = entries_.find(name);
    if (it != entries_.end() && it->second.generator)
        dropPaintings(it->second);
}

void SpriteLibrary::newFrame()
{
    // Moving the frame on first makes the last frame's paintings droppable; while they were in
    // use, bytes_ may have stood above the bound.
    ++frame_;
    dropOverBound();
}

void SpriteLibrary::dropOverBound()
{
    if (bytes_ <= keptBytes_)
        return;
    struct Held {
        Entry* entry;
        std::list<Painting>::iterator painting;
    };
    std::vector<Held> held;
    for (auto& [name, entry] : entries_) {
        if (!entry.generator)
            continue;
        for (auto painting = entry.paintings.begin(); painting != entry.paintings.end(); ++painting) {
            // Empty bitmaps are passed over because dropping them would free no bytes.
            if (painting->askedInFrame < frame_ && !painting->bitmap.pixels.empty())
                held.push_back({&entry, painting});
        }
    }
    // Pointers into held are taken only once it is full, since a growing vector could move its
    // elements.
    std::vector<Held*> droppable;
    for (Held& one : held)
        droppable.push_back(&one);
    detail::dropOldest(std::move(droppable), [](const Held& one) { return one.painting->askedInFrame; },
        [this] { return bytes_ > keptBytes_; },
        [this](Held& one) {
            bytes_ -= bytesOf(one.painting->bitmap);
            one.entry->paintings.erase(one.painting);
        });
}

void SpriteLibrary::replace(std::string_view name, Bitmap bitmap)
{
    auto it = entries_.find(name);
    if (it == entries_.end())
        it = entries_.emplace(std::string(name), Entry{}).first;
    Entry& entry = it->second;
    dropPaintings(entry);
    // Without a generator the entry is exempt from dropOverBound and release, so these pixels stay
    // until the next define or replace.
    entry.generator = nullptr;
    entry.sizes = Sizes::OwnOnly;
    entry.width = bitmap.width;
    entry.height = bitmap.height;
    Painting painting;
    painting.askedWidth = bitmap.width;
    painting.askedHeight = bitmap.height;
    painting.bitmap = std::move(bitmap);
    (void)add(entry, std::move(painting));
    ++entry.version;
}

std::uint64_t SpriteLibrary::version(std::string_view name) const
{
    auto it = entries_.find(name);
    return it == entries_.end() ? 0 : it->second.version;
}

// Points at the counter inside the entry, which define and replace raise in place, so a holder
// sees a change without another lookup.
const std::uint64_t* SpriteLibrary::versionOf(std::string_view name) const
{
    auto it = entries_.find(name);
    return it == entries_.end() ? nullptr : &it->second.version;
}

} // namespace engine
