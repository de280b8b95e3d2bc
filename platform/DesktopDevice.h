#pragma once
// The desktop Device. Its unique id is the first 16 hex digits of the SHA-256 of the machine id
// (/etc/machine-id, else /var/lib/dbus/machine-id, else the host name), so it is stable across launches
// and reveals nothing about the machine; an id given in the options replaces it (tests, several devices
// on one machine). http, https and market links open in the desktop's browser through xdg-open, run
// without a shell; market links become their web address on the configured store host. Shares and the
// clipboard are recorded; with a clipboard writer (the window's system clipboard) the clipboard is also
// handed to the desktop, and a share, which has no share sheet here, copies its sentence and address there.

#include "platform/FakeDevice.h"

#include <filesystem>
#include <functional>

namespace platform {

class DesktopDevice final : public Device {
public:
    // Starts a program with these arguments, detached, without a shell.
    using Launcher = std::function<void(std::vector<std::string> const& arguments)>;
    // Puts text on the desktop's clipboard.
    using ClipboardWriter = std::function<void(std::string_view text)>;

    struct Options {
        std::string deviceIdOverride; // used as is when not empty
        std::string version = "1.0";
        std::vector<std::filesystem::path> machineIdFiles { "/etc/machine-id", "/var/lib/dbus/machine-id" };
        Launcher launcher; // empty: spawnDetached
        ClipboardWriter clipboardWriter; // empty: the clipboard is only recorded
        std::string storeHost = "play.google.com"; // where market://details links open
    };

    explicit DesktopDevice(Options options);

    [[nodiscard]] std::string uniqueId() const override { return record_.uniqueId(); }
    void openUrl(std::string_view url) override;
    void share(const ShareIntent& intent) override;
    void setClipboard(std::string_view text) override;
    [[nodiscard]] std::string clipboard() const override { return record_.clipboard(); }
    [[nodiscard]] std::string version() const override { return record_.version(); }
    void quit() override { record_.quit(); }
    [[nodiscard]] bool quitRequested() const override { return record_.quitRequested(); }

    // Everything the game asked of the device so far.
    [[nodiscard]] FakeDevice const& record() const { return record_; }

    // The browser address for a link the game opens, or empty when that kind of link is not opened.
    [[nodiscard]] static std::string browserAddress(std::string_view url, std::string_view storeHost);
    [[nodiscard]] static std::string hashedMachineId(std::vector<std::filesystem::path> const& machineIdFiles);
    static void spawnDetached(std::vector<std::string> const& arguments);

private:
    FakeDevice record_;
    Launcher launcher_;
    ClipboardWriter clipboardWriter_;
    std::string storeHost_;
};

} // namespace platform
