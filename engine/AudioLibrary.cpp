#include "engine/AudioLibrary.h"

#include <utility>

namespace engine {

void AudioLibrary::define(std::string_view name, Generator generator)
{
    auto it = entries_.find(name);
    if (it == entries_.end())
        it = entries_.emplace(std::string(name), Entry{}).first;
    Entry& entry = it->second;
    entry.generator = std::move(generator);
    entry.clip = AudioClip{std::string(name), {}};
    entry.generated = false;
}

bool AudioLibrary::has(std::string_view name) const
{
    return entries_.find(name) != entries_.end();
}

std::size_t AudioLibrary::bytes() const
{
    std::size_t total = 0;
    for (const auto& [name, entry] : entries_)
        total += entry.clip.samples.size() * sizeof(std::int16_t);
    return total;
}

const AudioClip* AudioLibrary::get(std::string_view name)
{
    auto it = entries_.find(name);
    if (it == entries_.end())
        return nullptr;
    Entry& entry = it->second;
    if (!entry.generated) {
        entry.clip.name = it->first;
        if (entry.generator)
            entry.clip.samples = entry.generator();
        entry.generated = true;
    }
    return &entry.clip;
}

} // namespace engine
