#pragma once
// Internal helper of the Prefs implementations: the key → value map with the typed reads every store
// shares. A read of a key holding another type gives the fallback, as for an absent key.

#include "platform/Prefs.h"

#include <optional>

namespace platform::detail {

class PrefValues {
public:
    using Map = std::map<std::string, PrefValue, std::less<>>;

    [[nodiscard]] std::int32_t getInt(std::string_view key, std::int32_t fallback) const;
    [[nodiscard]] float getFloat(std::string_view key, float fallback) const;
    [[nodiscard]] std::string getString(std::string_view key, std::string_view fallback) const;
    [[nodiscard]] bool has(std::string_view key) const { return values_.find(key) != values_.end(); }
    void set(std::string_view key, PrefValue value);
    [[nodiscard]] Map const& all() const { return values_; }

private:
    template <typename T>
    [[nodiscard]] T const* find(std::string_view key) const;

    Map values_;
};

} // namespace platform::detail
