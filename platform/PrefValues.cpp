/*
 * Holds typed values by key. The getters go through find(), which gives a null pointer both for an
 * absent key and for a value of another type, so the caller's fallback covers both. Nothing is
 * converted: an int 5 read with getFloat() gives the fallback.
 */
#include "platform/PrefValues.h"

namespace platform::detail {

template <typename T>
T const* PrefValues::find(std::string_view key) const
{
    auto const found = values_.find(key);
    return found == values_.end() ? nullptr : std::get_if<T>(&found->second);
}

std::int32_t PrefValues::getInt(std::string_view key, std::int32_t fallback) const
{
    auto const* value = find<std::int32_t>(key);
    return value ? *value : fallback;
}

float PrefValues::getFloat(std::string_view key, float fallback) const
{
    auto const* value = find<float>(key);
    return value ? *value : fallback;
}

std::string PrefValues::getString(std::string_view key, std::string_view fallback) const
{
    auto const* value = find<std::string>(key);
    return value ? *value : std::string(fallback);
}

void PrefValues::set(std::string_view key, PrefValue value)
{
    // Looking up first avoids building a string for a key already present. The new value may have
    // another type than the old one.
    if (auto found = values_.find(key); found != values_.end())
        found->second = std::move(value);
    else
        values_.emplace(std::string(key), std::move(value));
}

} // namespace platform::detail
