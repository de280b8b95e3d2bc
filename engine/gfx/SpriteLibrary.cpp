#include "engine/gfx/SpriteLibrary.h"

#include <utility>

namespace engine {

void SpriteLibrary::define(std::string_view name, Generator generator)
{
    auto it = entries_.find(name);
    if (it == entries_.end())
        it = entries_.emplace(std::string(name), Entry{}).first;
    Entry& entry = it->second;
    entry.generator = std::move(generator);
    entry.bitmap = {};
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
    if (!entry.generated) {
        if (entry.generator)
            entry.bitmap = entry.generator();
        entry.generated = true;
    }
    return &entry.bitmap;
}

void SpriteLibrary::replace(std::string_view name, Bitmap bitmap)
{
    auto it = entries_.find(name);
    if (it == entries_.end())
        it = entries_.emplace(std::string(name), Entry{}).first;
    Entry& entry = it->second;
    entry.bitmap = std::move(bitmap);
    entry.generated = true;
    ++entry.version;
}

std::size_t SpriteLibrary::bytes() const
{
    std::size_t total = 0;
    for (const auto& [name, entry] : entries_)
        total += entry.bitmap.pixels.size() * sizeof(std::uint32_t);
    return total;
}

std::uint64_t SpriteLibrary::version(std::string_view name) const
{
    auto it = entries_.find(name);
    return it == entries_.end() ? 0 : it->second.version;
}

} // namespace engine
