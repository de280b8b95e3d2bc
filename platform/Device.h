#pragma once
// The device services the game uses: its unique identifier, opening URLs, the share sheet, the
// clipboard, the version string and quitting. The back key arrives as input through the engine.

#include <string>
#include <string_view>

namespace platform {

struct ShareIntent {
    std::string subject;
    std::string title;
    std::string text;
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
