#pragma once
// The part every Prefs implementation shares: all values held in memory, typed reads (a key holding
// another type reads as absent, giving the fallback) and writes that land in memory at once. A store
// adds what happens to a write (`written`) and what save() does.

#include "platform/Prefs.h"

namespace platform {

class CachedPrefs : public Prefs {
public:
    using Values = std::map<std::string, PrefValue, std::less<>>;

    [[nodiscard]] std::int32_t getInt(std::string_view key, std::int32_t fallback) const final;
    [[nodiscard]] float getFloat(std::string_view key, float fallback) const final;
    [[nodiscard]] std::string getString(std::string_view key, std::string_view fallback) const final;
    [[nodiscard]] bool hasKey(std::string_view key) const final;
    void setInt(std::string_view key, std::int32_t value) final;
    void setFloat(std::string_view key, float value) final;
    void setString(std::string_view key, std::string_view value) final;
    [[nodiscard]] Values all() const final { return values_; }

protected:
    // Called after each write has reached the in-memory values.
    virtual void written(std::string_view key, PrefValue const& value) = 0;
    void replaceAll(Values values) { values_ = std::move(values); }

private:
    template <typename T>
    [[nodiscard]] T const* find(std::string_view key) const;
    void store(std::string_view key, PrefValue value);

    Values values_;
};

} // namespace platform
