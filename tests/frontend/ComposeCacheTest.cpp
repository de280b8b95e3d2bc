// A window offers Xlib a directory of ours to keep the parsed compose table in, so the next start
// does not read it again: only where the user keeps none (XCOMPOSECACHE, ~/.compose-cache).
// SDL's dummy video driver stands in for a display.

#include "RuntimeFixture.h"

#include "frontend/Window.h"

#include <cstdlib>
#include <optional>
#include <string>
#include <unistd.h>
#include <utility>
#include <vector>

namespace {

class ComposeCache : public RuntimeFixture {
protected:
    void SetUp() override
    {
        for (const char* name : {"DISPLAY", "SDL_VIDEODRIVER", "XCOMPOSECACHE", "HOME"}) {
            const char* old = std::getenv(name);
            saved_.emplace_back(name, old ? std::optional<std::string>(old) : std::nullopt);
        }
        setenv("DISPLAY", ":pillowick-test", 1);
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        unsetenv("XCOMPOSECACHE");
        // Named after this process: the suite of another build on the machine may be running.
        root_ = std::filesystem::temp_directory_path() / ("pillowick-compose-" + std::to_string(::getpid()));
        std::filesystem::remove_all(root_);
        std::filesystem::create_directories(root_ / "home");
        setenv("HOME", (root_ / "home").c_str(), 1);
    }
    void TearDown() override
    {
        for (auto& [name, value] : saved_) {
            if (value)
                setenv(name, value->c_str(), 1);
            else
                unsetenv(name);
        }
        std::filesystem::remove_all(root_);
    }

    // Opens and closes a window offering `directory`; what XCOMPOSECACHE is after it.
    std::optional<std::string> openWith(const std::filesystem::path& directory)
    {
        frontend::WindowOptions options;
        options.vsync = false;
        options.cacheDirectory = directory;
        auto opened = frontend::Window::open(runtime(), options);
        EXPECT_TRUE(opened) << opened.error;
        const char* chosen = std::getenv("XCOMPOSECACHE");
        return chosen ? std::optional<std::string>(chosen) : std::nullopt;
    }

    std::filesystem::path root_;

private:
    std::vector<std::pair<const char*, std::optional<std::string>>> saved_;
};

TEST_F(ComposeCache, OursIsMadeAndOfferedWhereTheUserKeepsNone)
{
    std::filesystem::path ours = root_ / "window-cache";
    EXPECT_EQ(openWith(ours), ours.string());
    EXPECT_TRUE(std::filesystem::is_directory(ours));
    EXPECT_EQ(std::filesystem::status(ours).permissions() & std::filesystem::perms::all, std::filesystem::perms::owner_all)
        << "private to the user, as the data directory";
    EXPECT_EQ(openWith(ours), ours.string()) << "a second start finds it";
}

TEST_F(ComposeCache, TheUsersOwnCacheStaysTheOneUsed)
{
    std::filesystem::path ours = root_ / "window-cache";
    setenv("XCOMPOSECACHE", "/somewhere/of/the/users", 1);
    EXPECT_EQ(openWith(ours), "/somewhere/of/the/users");

    unsetenv("XCOMPOSECACHE");
    std::filesystem::create_directories(root_ / "home" / ".compose-cache");
    EXPECT_EQ(openWith(ours), std::nullopt) << "Xlib uses ~/.compose-cache when XCOMPOSECACHE is unset";
    EXPECT_FALSE(std::filesystem::exists(ours));

    std::filesystem::remove(root_ / "home" / ".compose-cache");
    EXPECT_EQ(openWith({}), std::nullopt) << "no directory offered";
}

} // namespace
