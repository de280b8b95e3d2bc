#include "engine/gfx/SpriteLibrary.h"

#include "engine/detail/DropOldest.h"

#include <utility>
#include <vector>

namespace engine {

void SpriteLibrary::define(std::string_view name, Generator generator)
{
    auto it = entries_.find(name);
    if (it == entries_.end())
        it = entries_.emplace(std::string(name), Entry{}).first;
    Entry& entry = it->second;
    entry.generator = std::move(generator);
    setBitmap(entry, {});
    entry.generated = false;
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
    entry.askedInFrame = frame_;
    if (!entry.generated) {
        if (entry.generator)
            setBitmap(entry, entry.generator());
        entry.generated = true;
        dropOverBound();
    }
    return &entry.bitmap;
}

void SpriteLibrary::release(std::string_view name)
{
    auto it = entries_.find(name);
    if (it == entries_.end() || !it->second.generator || !it->second.generated)
        return;
    setBitmap(it->second, {});
    it->second.generated = false;
}

void SpriteLibrary::newFrame()
{
    ++frame_;
    dropOverBound();
}

void SpriteLibrary::setBitmap(Entry& entry, Bitmap bitmap)
{
    bytes_ -= entry.bitmap.pixels.size() * sizeof(std::uint32_t);
    entry.bitmap = std::move(bitmap);
    bytes_ += entry.bitmap.pixels.size() * sizeof(std::uint32_t);
}

void SpriteLibrary::dropOverBound()
{
    if (bytes_ <= keptBytes_)
        return;
    std::vector<Entry*> droppable;
    for (auto& [name, entry] : entries_) {
        if (entry.generator && entry.generated && entry.askedInFrame < frame_ && !entry.bitmap.pixels.empty())
            droppable.push_back(&entry);
    }
    detail::dropOldest(std::move(droppable), [](const Entry& entry) { return entry.askedInFrame; },
        [this] { return bytes_ > keptBytes_; },
        [this](Entry& entry) {
            setBitmap(entry, {});
            entry.generated = false;
        });
}

void SpriteLibrary::replace(std::string_view name, Bitmap bitmap)
{
    auto it = entries_.find(name);
    if (it == entries_.end())
        it = entries_.emplace(std::string(name), Entry{}).first;
    Entry& entry = it->second;
    setBitmap(entry, std::move(bitmap));
    entry.generated = true;
    ++entry.version;
}

std::uint64_t SpriteLibrary::version(std::string_view name) const
{
    auto it = entries_.find(name);
    return it == entries_.end() ? 0 : it->second.version;
}

} // namespace engine
