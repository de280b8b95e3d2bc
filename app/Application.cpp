/*
 * Puts the whole program together from its configuration and runs it. start prepares the data
 * directory, opens the platform services, fills the registry and the asset libraries, and then
 * creates the runtime, the window if one is wanted, and the first scene. It returns an empty
 * string on success and the problem otherwise. run then chooses between the driver, the headless
 * loop and the window. These share the objects in Parts, so start has to succeed before run or
 * runtime is called.
 */
#include "app/Application.h"

#include "app/AppComponents.h"
#include "app/AudioBounds.h"
#include "app/DeferredAudioOutput.h"
#include "app/Driver.h"
#include "app/SoundJournal.h"
#include "app/GameHooks.h"
#include "app/SceneDirectory.h"
#include "app/SceneTour.h"
#include "app/StartArt.h"
#include "app/WindowFrontend.h"

#include "engine/AudioLibrary.h"
#include "engine/AudioOutput.h"
#include "engine/ComponentRegistry.h"
#include "engine/Runtime.h"
#include "engine/gfx/SpriteLibrary.h"
#include "platform/CurlHttpClient.h"
#include "platform/DesktopDevice.h"
#include "platform/SqlitePrefs.h"

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <random>
#include <stdexcept>
#include <sys/stat.h>
#include <thread>

namespace app {

namespace {

// A signal handler may touch very little, and a lock-free atomic is allowed. The handler therefore
// only stores this flag, and the headless loop reads it between frames.
std::atomic<bool> gStopRequested{false};

extern "C" void requestStop(int) { gStopRequested = true; }

constexpr const char* kStartScene = "Start";
// 2 shifted left by 20 bits is 2,097,152 bytes, or 2 MiB.
constexpr std::size_t kKeptSpriteBytes = 2u << 20;

platform::CurlHttpClient::Options httpOptions(std::chrono::milliseconds timeout)
{
    platform::CurlHttpClient::Options options;
    options.overallTimeout = timeout;
    // Keeps the connect limit within the overall one: an overall timeout of 2 seconds also lowers
    // a longer connect limit to 2 seconds.
    options.connectTimeout = std::min(options.connectTimeout, timeout);
    return options;
}

} // namespace

// Members are destroyed in reverse order, so the window goes first, then the runtime, and only
// then the services and libraries that the runtime works with. Keep that in mind when adding or
// moving a member.
struct Application::Parts {
    engine::Log log;
    std::unique_ptr<platform::CurlHttpClient> http;
    std::unique_ptr<platform::SqlitePrefs> prefs;
    std::unique_ptr<platform::DesktopDevice> device;
    engine::ComponentRegistry registry;
    engine::SpriteLibrary sprites;
    engine::AudioLibrary audio;
    DeferredAudioOutput audioOutput;
    ScreenshotWriter screenshots;
    core::BuildSettings build;
    // Declared before the runtime, so they outlive the scenes whose components use them.
    ServiceKeeper services;
    std::unique_ptr<SoundJournal> sounds; // the driver's record of what sounded
    std::unique_ptr<engine::Runtime> runtime;
    std::unique_ptr<GameWindow> window; // holds the runtime: goes first
};

Application::Application(AppConfig config, EnvironmentLookup environment)
    : config_(std::move(config)), environment_(std::move(environment)), parts_(std::make_unique<Parts>())
{
}

// Defined here because unique_ptr needs the complete type Parts to delete it.
Application::~Application() = default;

std::string Application::prepareDataDir()
{
    std::error_code error;
    const std::filesystem::path& dir = config_.dataDir;
    if (std::filesystem::is_directory(dir, error))
        return {};
    // Missing parents are made with the default permissions; only the data directory itself gets
    // mode 0700 below. The error is not looked at, because mkdir then fails too and reports the
    // reason.
    if (dir.has_parent_path())
        std::filesystem::create_directories(dir.parent_path(), error);
    // The settings store holds the device password: the directory is private to the user.
    if (::mkdir(dir.c_str(), 0700) != 0 && errno != EEXIST)
        return "cannot create the data directory " + dir.string() + ": " + std::strerror(errno)
            + " (choose another with --data-dir)";
    return {};
}

std::string Application::start()
{
    Parts& parts = *parts_;
    if (std::string problem = prepareDataDir(); !problem.empty())
        return problem;
    SceneDirectoryResult scenes = findSceneDirectory(environment_, executablePath());
    if (!scenes.error.empty())
        return scenes.error;

    parts.http = std::make_unique<platform::CurlHttpClient>(httpOptions(config_.httpTimeout));
    // A problem with the store is only logged, and start goes on with the prefs that open hands
    // back.
    auto opened = platform::SqlitePrefs::open(config_.dataDir / "prefs.db",
        [&log = parts.log](std::string_view problem) { log.warning(problem); });
    parts.prefs = std::move(opened.prefs);
    platform::DesktopDevice::Options deviceOptions;
    deviceOptions.deviceIdOverride = config_.deviceIdOverride;
    deviceOptions.version = config_.build.versionName;
    if (!config_.headless)
        deviceOptions.clipboardWriter = writeSystemClipboard;
    deviceOptions.storeHost = config_.build.storeHost;
    parts.device = std::make_unique<platform::DesktopDevice>(std::move(deviceOptions));

    try {
        engine::registerEngineComponents(parts.registry);
        registerAppComponents(parts.registry);
        registerGameComponents(parts.registry);
    } catch (const std::logic_error& refused) {
        return refused.what(); // a class registered twice
    }
    // Sprites are kept as textures once drawn; their bitmaps are only needed to make those.
    parts.sprites.setKeptBytes(kKeptSpriteBytes);
    boundAudio(parts.audio);
    parts.audio.setPlaying([&output = parts.audioOutput](const engine::AudioClip& clip) { return output.plays(clip); });
    registerStartArt(parts.sprites);
    registerGameAssets(parts.sprites, parts.audio);

    // The optional tells a seed of 0 from no seed at all, so a given 0 is used as it is.
    std::uint64_t seed = config_.seed ? *config_.seed : std::random_device{}();
    if (!config_.seed)
        parts.log.info("random seed " + std::to_string(seed) + " (repeat this run with --seed " + std::to_string(seed) + ")");
    parts.build = config_.build;
    // A headless run passes no audio output. A windowed one passes the deferred output, which
    // runWindowed connects to the sound device later.
    engine::RuntimeServices services{parts.log, *parts.http, *parts.prefs, *parts.device, parts.registry,
        parts.sprites, parts.audio, config_.headless ? nullptr : &parts.audioOutput, scenes.directory, seed};
    parts.runtime = std::make_unique<engine::Runtime>(std::move(services));
    // The settings and game services are provided before the first scene is loaded, so that its
    // components can find them when they start.
    parts.runtime->provide<core::BuildSettings>(parts.build);
    registerGameServices(parts.services, *parts.runtime, parts.build,
        config_.headless ? RunMode::Headless : RunMode::Windowed);

    if (!config_.headless) {
        WindowOpening opening = openGameWindow(*parts.runtime, "Pillowick", config_.dataDir / "window-cache");
        if (!opening.window) {
            std::string problem = "cannot open a window: " + opening.error;
            // The hint is added only when the window's own message does not mention the option
            // already.
            if (problem.find("--headless") == std::string::npos)
                problem += " (without a display, run pillowick --headless)";
            return problem;
        }
        parts.window = std::move(opening.window);
    }

    if (!parts.runtime->loadSceneNow(kStartScene))
        return "cannot load the start-up scene \"Start\" from " + scenes.directory.string() + " (see the log above)";
    return {};
}

// Also false when start has not got as far as opening the store.
bool Application::saveSettings() { return parts_->prefs && parts_->prefs->save(); }

engine::Runtime& Application::runtime() { return *parts_->runtime; }

engine::Log& Application::log() { return parts_->log; }

int Application::runDriver(std::istream& in, std::ostream& out)
{
    Parts& parts = *parts_;
    // Provided before the driver runs, so sounds are recorded from its first command on, but not
    // those played while start loaded the first scene.
    parts.sounds = std::make_unique<SoundJournal>(*parts.runtime);
    parts.runtime->provide<engine::AudioPlayListener>(*parts.sounds);
    DriverContext context{*parts.runtime, &parts.device->record(),
        [this](const std::filesystem::path& path) { return parts_->screenshots.write(*parts_->runtime, path); },
        [this] { return saveSettings(); }, parts.sounds.get()};
    Driver driver(std::move(context));
    registerGameDriverCommands(driver, *parts.runtime);
    return driver.run(in, out);
}

int Application::runHeadless()
{
    Parts& parts = *parts_;
    engine::Runtime& runtime = *parts.runtime;
    if (config_.frames) {
        // A fixed number of frames runs without any waiting, though each frame still advances by
        // the same time step. A quit request ends the run early, and a count of 0 runs no frame.
        for (std::int64_t i = 0; i < *config_.frames && !parts.device->quitRequested(); ++i)
            runtime.frame(Driver::kFrameSeconds);
    } else {
        // On its own, headless play keeps pace with real time until the game quits or is stopped.
        gStopRequested = false;
        // The earlier handlers are put back after the loop. While it runs, Ctrl-C only ends the
        // loop, so the settings below are still saved.
        auto previousInt = std::signal(SIGINT, requestStop);
        auto previousTerm = std::signal(SIGTERM, requestStop);
        using Clock = std::chrono::steady_clock;
        auto frameLength = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(Driver::kFrameSeconds));
        auto next = Clock::now();
        while (!gStopRequested && !parts.device->quitRequested()) {
            runtime.frame(Driver::kFrameSeconds);
            // The deadline moves on from the last deadline and not from the current time, so
            // delays do not add up. If the step were 16 ms, a frame that took 20 ms would leave 12
            // ms for the next one.
            next += frameLength;
            std::this_thread::sleep_until(next);
        }
        std::signal(SIGINT, previousInt);
        std::signal(SIGTERM, previousTerm);
    }
    // A failed save turns the exit code into 1, so whoever started the run can tell that settings
    // were lost.
    if (!saveSettings()) {
        parts.log.error("the settings could not be saved");
        return 1;
    }
    return 0;
}

int Application::runWindowed()
{
    std::function<void()> beforeFrame;
    if (config_.sceneTour) {
        // Shared ownership lets the callback keep the tour alive, and std::function needs a
        // callable that can be copied, which one holding a unique_ptr is not.
        auto tour = std::make_shared<SceneTour>(*parts_->runtime, *config_.sceneTour);
        beforeFrame = [tour] { tour->beforeFrame(); };
    }
    // The sound device opens once the first frame is shown: what played before waited for it.
    auto openAudio = [this] { parts_->audioOutput.attach(openAudioOutput(parts_->log)); };
    parts_->window->run([this] { return saveSettings(); }, beforeFrame, openAudio);
    if (config_.sceneTour) {
        Parts& parts = *parts_;
        // Rounds up to whole KiB: 1 byte gives (1 + 1023) / 1024 = 1, and 1025 bytes give 2.
        auto kib = [](std::size_t bytes) { return std::to_string((bytes + 1023) / 1024) + " KiB"; };
        parts.log.info("memory held: sprite bitmaps " + kib(parts.sprites.bytes()) + ", image textures "
            + kib(parts.window->imageBytes()) + ", text textures " + kib(parts.window->textBytes())
            + ", audio clips " + kib(parts.audio.bytes()) + ", compressed music " + kib(parts.audio.compressedBytes())
            + ", mixer chunks " + kib(parts.audioOutput.heldBytes()));
    }
    if (!saveSettings()) {
        parts_->log.error("the settings could not be saved");
        return 1;
    }
    return 0;
}

int Application::run(std::istream& in, std::ostream& out)
{
    // Tested first because a driven run is headless too: in the other order it would enter the
    // headless loop and never read a command.
    if (config_.drive)
        return runDriver(in, out);
    if (config_.headless)
        return runHeadless();
    return runWindowed();
}

} // namespace app
