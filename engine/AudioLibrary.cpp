#include "engine/AudioLibrary.h"

#include "engine/detail/DropOldest.h"

#include <utility>

namespace engine {

void AudioLibrary::define(std::string_view name, Generator generator)
{
    auto it = entries_.find(name);
    if (it == entries_.end())
        it = entries_.emplace(std::string(name), Entry{}).first;
    Entry& entry = it->second;
    entry.generator = std::move(generator);
    setSamples(entry, {});
    entry.clip.name = std::string(name);
    entry.generated = false;
}

bool AudioLibrary::has(std::string_view name) const
{
    return entries_.find(name) != entries_.end();
}

const AudioClip* AudioLibrary::get(std::string_view name)
{
    auto it = entries_.find(name);
    if (it == entries_.end())
        return nullptr;
    Entry& entry = it->second;
    entry.askedAt = ++asks_;
    if (!entry.generated) {
        entry.clip.name = it->first;
        if (entry.generator)
            setSamples(entry, entry.generator());
        entry.generated = true;
        dropOverBound(entry);
    }
    return &entry.clip;
}

void AudioLibrary::setSamples(Entry& entry, std::vector<std::int16_t> samples)
{
    bytes_ -= entry.clip.samples.size() * sizeof(std::int16_t);
    entry.clip.samples = std::move(samples);
    bytes_ += entry.clip.samples.size() * sizeof(std::int16_t);
}

void AudioLibrary::dropOverBound(const Entry& keep)
{
    if (bytes_ <= keptBytes_)
        return;
    std::vector<Entry*> droppable;
    for (auto& [name, entry] : entries_) {
        if (&entry != &keep && entry.generated && entry.generator && !entry.clip.samples.empty() &&
            !(playing_ && playing_(entry.clip)))
            droppable.push_back(&entry);
    }
    detail::dropOldest(std::move(droppable), [](const Entry& entry) { return entry.askedAt; },
        [this] { return bytes_ > keptBytes_; },
        [this](Entry& entry) {
            setSamples(entry, {});
            entry.generated = false;
        });
}

} // namespace engine
