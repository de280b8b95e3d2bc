#pragma once
// A Prefs kept in memory only, for tests: save() succeeds (or fails, when told to) and is counted.

#include "platform/CachedPrefs.h"

namespace platform {

class MemoryPrefs final : public CachedPrefs {
public:
    bool save() override;

    [[nodiscard]] int saveCount() const { return saveCount_; }
    // Whether any write came after the last successful save().
    [[nodiscard]] bool hasUnsavedWrites() const { return unsaved_; }
    // The values as the last successful save() left them: what a killed process would find again.
    [[nodiscard]] const Values& savedValues() const { return saved_; }
    void setSaveFails(bool fails) { saveFails_ = fails; }

private:
    void written(std::string_view, PrefValue const&) override { unsaved_ = true; }

    int saveCount_ = 0;
    bool unsaved_ = false;
    bool saveFails_ = false;
    Values saved_;
};

} // namespace platform
