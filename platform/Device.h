#pragma once
// The device services the game uses: its unique identifier, opening URLs, the share sheet, the
// clipboard, the version string and quitting. The back key arrives as input through the engine.

#include <string>
#include <string_view>

namespace platform {

// A plain-text share (ACTION_SEND of type "text/plain"): its three extras and the title of the
// chooser it is wrapped in.
struct ShareIntent {
    std::string subject; // EXTRA_SUBJECT
    std::string title;   // EXTRA_TITLE
    std::string text;    // EXTRA_TEXT
    std::string chooser;
};

class Device {
public:
    virtual ~Device() = default;
    [[nodiscard]] virtual std::string uniqueId() const = 0;
    virtual void openUrl(std::string_view url) = 0;
    virtual void share(const ShareIntent& intent) = 0;
    virtual void setClipboard(std::string_view text) = 0;
    [[nodiscard]] virtual std::string clipboard() const = 0;
    [[nodiscard]] virtual std::string version() const = 0;
    virtual void quit() = 0;
    [[nodiscard]] virtual bool quitRequested() const = 0;
};

} // namespace platform
