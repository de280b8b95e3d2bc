#pragma once
// The automation driver: one JSON command a line in, exactly one JSON answer a line out, in order.
// Every answer has "ok"; a refused command answers {"ok":false,"error":"..."} and changes nothing, a
// line that is not a JSON object too, and the driver reads on. Time passes only through `advance`
// (frames of exactly 1/60 s) and `settle` (HTTP only, no game time). `quit` and the end of the input
// save the settings and end the run.
//
// The engine-level commands are built in; later layers add theirs with addCommand() from
// registerGameDriverCommands() (ads, review, scratch, notifications).

#include <nlohmann/json.hpp>

#include <filesystem>
#include <functional>
#include <iosfwd>
#include <map>
#include <string>
#include <string_view>

namespace engine {
class Runtime;
}

namespace platform {
class FakeDevice;
}

namespace app {

class SoundJournal;

struct DriverContext {
    engine::Runtime& runtime;
    // What the device was asked to do (opened URLs, shares, clipboard, quit); null: not recorded.
    const platform::FakeDevice* deviceRecord = nullptr;
    // Writes the current frame as PNG; returns an error text, empty on success. Empty function: none.
    std::function<std::string(const std::filesystem::path&)> screenshot;
    // Makes the settings durable; false when they could not be written.
    std::function<bool()> saveSettings;
    // What sounded since the driver started; null: not recorded.
    SoundJournal* sounds = nullptr;
};

class Driver {
public:
    using Json = nlohmann::json;
    // Gets the whole command object; returns the answer. "ok" is added as true when the answer has none.
    // A handler that throws (a missing or mistyped key) is answered as refused.
    using Handler = std::function<Json(const Json& command)>;

    // In double, so whole frames give exact game time (150 frames are 2.5 s).
    static constexpr double kFrameSeconds = 1.0 / 60.0;

    explicit Driver(DriverContext context);

    // Adds a command or replaces the one of that name.
    void addCommand(std::string name, Handler handler);

    // Answers one input line (the answer without its newline).
    [[nodiscard]] std::string handleLine(std::string_view line);
    // Reads commands until `quit` or the end of the input; the settings are saved either way.
    // Returns the process exit code.
    int run(std::istream& in, std::ostream& out);

    [[nodiscard]] bool quitRequested() const { return quit_; }

    [[nodiscard]] static Json refused(std::string error);
    // One frame of exactly 1/60 s.
    void runFrame();

private:
    void addEngineCommands();
    Json answer(const Json& command);

    DriverContext context_;
    std::map<std::string, Handler, std::less<>> commands_;
    bool quit_ = false;
};

} // namespace app
