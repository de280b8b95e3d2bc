#include "platform/MemoryPrefs.h"

namespace platform {

std::int32_t MemoryPrefs::getInt(std::string_view key, std::int32_t fallback) const { return values_.getInt(key, fallback); }
float MemoryPrefs::getFloat(std::string_view key, float fallback) const { return values_.getFloat(key, fallback); }
std::string MemoryPrefs::getString(std::string_view key, std::string_view fallback) const
{
    return values_.getString(key, fallback);
}
bool MemoryPrefs::hasKey(std::string_view key) const { return values_.has(key); }

void MemoryPrefs::setInt(std::string_view key, std::int32_t value)
{
    values_.set(key, value);
    unsaved_ = true;
}

void MemoryPrefs::setFloat(std::string_view key, float value)
{
    values_.set(key, value);
    unsaved_ = true;
}

void MemoryPrefs::setString(std::string_view key, std::string_view value)
{
    values_.set(key, std::string(value));
    unsaved_ = true;
}

bool MemoryPrefs::save()
{
    ++saveCount_;
    if (saveFails_)
        return false;
    unsaved_ = false;
    return true;
}

std::map<std::string, PrefValue, std::less<>> MemoryPrefs::all() const { return values_.all(); }

} // namespace platform
