/*
 * Keeps named clips as generators, makes their samples on the first get() and drops them again
 * when their storage kind holds too many bytes. setSamples() is the one place that changes stored
 * sound, which keeps the byte counters true. The bound is checked only after a clip has been made,
 * so a lowered bound takes effect at the next synthesis of that kind.
 */
#include "engine/AudioLibrary.h"

#include "engine/detail/DropOldest.h"

#include <utility>

namespace engine {

void AudioLibrary::define(std::string_view name, Generator generator, ClipStorage storage)
{
    auto it = entries_.find(name);
    if (it == entries_.end())
        it = entries_.emplace(std::string(name), Entry{}).first;
    Entry& entry = it->second;
    // Has to run while storage still names the old kind, since setSamples() subtracts the old size
    // from that kind's counter. Redefining a raw clip as compressed would otherwise reduce the
    // wrong one.
    setSamples(entry, {});
    entry.generator = std::move(generator);
    entry.storage = storage;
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
        // Without a generator the clip stays empty but still counts as generated.
        if (entry.generator)
            setSamples(entry, entry.generator());
        entry.generated = true;
        dropOverBound(entry);
    }
    return &entry.clip;
}

std::size_t AudioLibrary::kindOf(const Entry& entry)
{
    return entry.storage == ClipStorage::Compressed ? kCompressed : kRaw;
}

std::size_t AudioLibrary::bytesOf(const AudioClip& clip)
{
    // One second of raw sound is 44100 samples of 2 bytes, 88200 bytes.
    return clip.samples.size() * sizeof(std::int16_t) + (clip.compressed ? clip.compressed->bytes() : 0);
}

void AudioLibrary::setSamples(Entry& entry, std::vector<std::int16_t> samples)
{
    std::size_t& held = bytes_[kindOf(entry)];
    held -= bytesOf(entry.clip);
    entry.clip.compressed.reset();
    entry.clip.samples = {};
    if (entry.storage == ClipStorage::Compressed && !samples.empty())
        entry.clip.compressed = std::make_shared<const AdpcmTrack>(AdpcmTrack::encode(samples));
    else
        entry.clip.samples = std::move(samples);
    held += bytesOf(entry.clip);
}

void AudioLibrary::dropOverBound(const Entry& keep)
{
    const std::size_t kind = kindOf(keep);
    if (bytes_[kind] <= keptBytes_[kind])
        return;
    std::vector<Entry*> droppable;
    for (auto& [name, entry] : entries_) {
        // A clip without a generator could not be made again, and an empty one would free nothing.
        // As playing clips are also passed over, the total may stay above the bound.
        if (&entry != &keep && kindOf(entry) == kind && entry.generated && entry.generator &&
            bytesOf(entry.clip) > 0 && !(playing_ && playing_(entry.clip)))
            droppable.push_back(&entry);
    }
    detail::dropOldest(std::move(droppable), [](const Entry& entry) { return entry.askedAt; },
        [this, kind] { return bytes_[kind] > keptBytes_[kind]; },
        [this](Entry& entry) {
            setSamples(entry, {});
            // Makes the next get() synthesise the clip again instead of returning it empty.
            entry.generated = false;
        });
}

} // namespace engine
