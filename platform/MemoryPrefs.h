#pragma once
// A Prefs kept in memory only, for tests: save() succeeds (or fails, when told to) and is counted.

#include "platform/PrefValues.h"

namespace platform {

class MemoryPrefs final : public Prefs {
public:
    [[nodiscard]] std::int32_t getInt(std::string_view key, std::int32_t fallback) const override;
    [[nodiscard]] float getFloat(std::string_view key, float fallback) const override;
    [[nodiscard]] std::string getString(std::string_view key, std::string_view fallback) const override;
    [[nodiscard]] bool hasKey(std::string_view key) const override;
    void setInt(std::string_view key, std::int32_t value) override;
    void setFloat(std::string_view key, float value) override;
    void setString(std::string_view key, std::string_view value) override;
    bool save() override;
    [[nodiscard]] std::map<std::string, PrefValue, std::less<>> all() const override;

    [[nodiscard]] int saveCount() const { return saveCount_; }
    // Whether any write came after the last save().
    [[nodiscard]] bool hasUnsavedWrites() const { return unsaved_; }
    void setSaveFails(bool fails) { saveFails_ = fails; }

private:
    detail::PrefValues values_;
    int saveCount_ = 0;
    bool unsaved_ = false;
    bool saveFails_ = false;
};

} // namespace platform
