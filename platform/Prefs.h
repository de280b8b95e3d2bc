#pragma once
// The game's persistent settings: a flat store of string keys, each holding one 32-bit integer, float or
// string. Reads name a default, returned for a key never written. Writes are kept in memory until
// save(), which makes them durable at once; a crash after save() loses nothing saved.

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <variant>

namespace platform {

using PrefValue = std::variant<std::int32_t, float, std::string>;

class Prefs {
public:
    virtual ~Prefs() = default;
    [[nodiscard]] virtual std::int32_t getInt(std::string_view key, std::int32_t fallback) const = 0;
    [[nodiscard]] virtual float getFloat(std::string_view key, float fallback) const = 0;
    [[nodiscard]] virtual std::string getString(std::string_view key, std::string_view fallback) const = 0;
    [[nodiscard]] virtual bool hasKey(std::string_view key) const = 0;
    virtual void setInt(std::string_view key, std::int32_t value) = 0;
    virtual void setFloat(std::string_view key, float value) = 0;
    virtual void setString(std::string_view key, std::string_view value) = 0;
    // Makes every write so far durable. False (and a log line) when the store could not be written.
    virtual bool save() = 0;
    // Every stored key with its value, saved or not yet saved (the driver's `prefs`).
    [[nodiscard]] virtual std::map<std::string, PrefValue, std::less<>> all() const = 0;
};

} // namespace platform
