/*
 * Serves typed preference reads and writes from one in-memory map. Reads go through find, whose
 * null result becomes the caller's fallback. The setters meet in store, which updates the map
 * first and then calls the subclass's written hook.
 */
#include "platform/CachedPrefs.h"

namespace platform {

template <typename T>
T const* CachedPrefs::find(std::string_view key) const
{
    auto const found = values_.find(key);
    // get_if gives null when the key holds another type: an int 5 read through getFloat returns
    // the fallback, although hasKey reports true.
    return found == values_.end() ? nullptr : std::get_if<T>(&found->second);
}

std::int32_t CachedPrefs::getInt(std::string_view key, std::int32_t fallback) const
{
    auto const* value = find<std::int32_t>(key);
    return value ? *value : fallback;
}

float CachedPrefs::getFloat(std::string_view key, float fallback) const
{
    auto const* value = find<float>(key);
    return value ? *value : fallback;
}

std::string CachedPrefs::getString(std::string_view key, std::string_view fallback) const
{
    auto const* value = find<std::string>(key);
    return value ? *value : std::string(fallback);
}

bool CachedPrefs::hasKey(std::string_view key) const { return values_.find(key) != values_.end(); }

void CachedPrefs::setInt(std::string_view key, std::int32_t value) { store(key, value); }
void CachedPrefs::setFloat(std::string_view key, float value) { store(key, value); }
void CachedPrefs::setString(std::string_view key, std::string_view value) { store(key, std::string(value)); }

void CachedPrefs::store(std::string_view key, PrefValue value)
{
    auto found = values_.find(key);
    if (found != values_.end())
        found->second = std::move(value);
    else
        found = values_.emplace(std::string(key), std::move(value)).first;
    // Passes the map's own key and value, since the value parameter has been moved from by now.
    written(found->first, found->second);
}

} // namespace platform
