#pragma once
// A Device that records what the game asked of it: the opened URLs, the shares, the clipboard and
// whether it asked to quit. Tests read it; DesktopDevice keeps one as its record for the driver's
// `device` command.

#include "platform/Device.h"

#include <vector>

namespace platform {

class FakeDevice final : public Device {
public:
    explicit FakeDevice(std::string uniqueId = "0123456789abcdef", std::string version = "1.0");

    [[nodiscard]] std::string uniqueId() const override { return uniqueId_; }
    void openUrl(std::string_view url) override { openedUrls_.emplace_back(url); }
    void share(const ShareIntent& intent) override { shares_.push_back(intent); }
    void setClipboard(std::string_view text) override { clipboard_ = std::string(text); }
    [[nodiscard]] std::string clipboard() const override { return clipboard_; }
    [[nodiscard]] std::string version() const override { return version_; }
    void quit() override { quitRequested_ = true; }
    [[nodiscard]] bool quitRequested() const override { return quitRequested_; }

    [[nodiscard]] std::vector<std::string> const& openedUrls() const { return openedUrls_; }
    [[nodiscard]] std::vector<ShareIntent> const& shares() const { return shares_; }

private:
    std::string uniqueId_;
    std::string version_;
    std::vector<std::string> openedUrls_;
    std::vector<ShareIntent> shares_;
    std::string clipboard_;
    bool quitRequested_ = false;
};

} // namespace platform
