// The driver's engine-level commands: controls, reads, time, scenes, keys, settings, log, sounds and
// device.

#include "app/Driver.h"
#include "app/DriverTargets.h"
#include "app/SoundJournal.h"

#include "core/Pref.h"
#include "engine/FieldsToJson.h"
#include "engine/Runtime.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "platform/FakeDevice.h"
#include "platform/HttpClient.h"
#include "platform/Prefs.h"

#include <chrono>
#include <cmath>
#include <limits>
#include <vector>
#include <stdexcept>

namespace app {

namespace {

using Json = Driver::Json;

// A refusal raised while reading a command's arguments; answered as {"ok":false,"error":...}.
struct Refusal : std::runtime_error {
    using std::runtime_error::runtime_error;
};

Json number(float value) { return engine::FieldsToJson::number(value); }

// Looks the key up without inserting it. The reference points into the command, so it must not
// outlive it. A key that is present with a null value passes here and is left to the caller's type
// check.
const Json& requireKey(const Json& command, const char* key)
{
    auto it = command.find(key);
    if (it == command.end())
        throw Refusal(std::string("missing \"") + key + "\"");
    return *it;
}

std::string requireString(const Json& command, const char* key)
{
    const Json& value = requireKey(command, key);
    if (!value.is_string())
        throw Refusal(std::string("\"") + key + "\" must be a string");
    return value.get<std::string>();
}

// Takes whole numbers and fractions alike, so 2 and 2.0 both give 2.0; a number in quotes is
// refused.
double requireNumber(const Json& command, const char* key)
{
    const Json& value = requireKey(command, key);
    if (!value.is_number())
        throw Refusal(std::string("\"") + key + "\" must be a number");
    return value.get<double>();
}

// Accepts inactive elements too. That lets `get` report a hidden control, while the commands that
// act on one go through requireUsableControl().
engine::Element& requireTarget(engine::Runtime& runtime, const Json& command)
{
    std::string target = requireString(command, "target");
    TargetLookup lookup = resolveTarget(runtime, target);
    if (!lookup.element)
        throw Refusal(lookup.error);
    return *lookup.element;
}

// A button decides first: on an element with both a Button and an InputField, the field's own flag
// is not looked at.
bool controlInteractable(const engine::Element& element)
{
    if (auto* button = element.get<engine::Button>())
        return button->interactable;
    if (auto* field = element.get<engine::InputField>())
        return field->interactable;
    return false;
}

// A control a finger could use now: active in the hierarchy, a button or input field, interactable.
engine::Element& requireUsableControl(engine::Runtime& runtime, const Json& command)
{
    // The checks run from the outside in, so the refusal names the first obstacle: an inactive
    // element is reported as inactive even when it is no control at all or is not interactable
    // either.
    engine::Element& element = requireTarget(runtime, command);
    std::string path = element.path();
    if (!element.activeInHierarchy())
        throw Refusal(path + " is not active in the hierarchy");
    if (!element.get<engine::Button>() && !element.get<engine::InputField>())
        throw Refusal(path + " is not a control (no Button or InputField)");
    if (!controlInteractable(element))
        throw Refusal(path + " is not interactable");
    return element;
}

// Gives [r, g, b, a] in that order, each channel through number() as the other floats of an answer
// are.
Json colorJson(const engine::Color& color)
{
    return Json::array({number(color.r), number(color.g), number(color.b), number(color.a)});
}

// Collects what the element's own components tell; a key is left out when no component supplies
// it. Where two components could fill the same key, one has precedence. An element with a Button,
// an Image and a Text answers the text's words, the button's interactable flag and the image's
// sprite, color and fill, but not the text's color.
Json elementState(const engine::Element& element)
{
    Json state{{"ok", true}, {"active", element.activeInHierarchy()}, {"element", element.path()}};
    auto* text = element.get<engine::Text>();
    auto* input = element.get<engine::InputField>();
    auto* button = element.get<engine::Button>();
    auto* image = element.get<engine::Image>();
    // An input field's content goes before a Text on the same element, so the caller reads what
    // was typed.
    if (input)
        state["text"] = input->text;
    else if (text)
        state["text"] = text->text;
    if (button)
        state["interactable"] = button->interactable;
    else if (input)
        state["interactable"] = input->interactable;
    if (image) {
        state["sprite"] = image->sprite;
        state["color"] = colorJson(image->color);
        state["fill"] = number(image->fill);
    } else if (text) {
        state["color"] = colorJson(text->color);
    }
    return state;
}

// Gives the type along with the value, because JSON alone would not tell an int 3 from a float 3.
// The type names are the ones setPref() accepts, so an entry read here can be written back in the
// same form.
Json prefValueJson(const platform::PrefValue& value)
{
    if (auto* number = std::get_if<std::int32_t>(&value))
        return {{"type", "int"}, {"value", *number}};
    if (auto* real = std::get_if<float>(&value))
        return {{"type", "float"}, {"value", number(*real)}};
    // The last alternative needs no test: std::get throws if the value holds something other than
    // a string, and answer() would turn that into a refusal.
    return {{"type", "string"}, {"value", std::get<std::string>(value)}};
}

// Scene names are plain names or sub-paths of the scene directory, never ways out of it.
bool isSceneName(const std::string& name)
{
    // A leading slash would make the path absolute, and a backslash can separate directories on
    // some platforms, so both are refused before the name is split.
    if (name.empty() || name.front() == '/' || name.find('\\') != std::string::npos)
        return false;
    std::size_t start = 0;
    // The test is <= so that the empty part after a trailing slash is still seen: for "a/" the
    // second round starts at 2, the size, finds "" and refuses. "ui/menu" passes as "ui" and
    // "menu"; "ui//menu" and "ui/../menu" fail on their middle part.
    while (start <= name.size()) {
        std::size_t end = name.find('/', start);
        std::string part = name.substr(start, end == std::string::npos ? std::string::npos : end - start);
        if (part.empty() || part == "." || part == "..")
            return false;
        if (end == std::string::npos)
            break;
        start = end + 1;
    }
    return true;
}

// A drag's path: at least one point, each [x, y] on the logical screen.
std::vector<engine::Vec2> requireDragPath(const Json& command)
{
    // The whole path is checked before drag() sends its first pointer event, so a bad point at the
    // end refuses the command without leaving a finger down halfway.
    const Json& points = requireKey(command, "points");
    if (!points.is_array() || points.empty() || points.size() > 10000)
        throw Refusal("\"points\" must be a list of 1 to 10000 points [x, y]");
    std::vector<engine::Vec2> path;
    for (const Json& point : points) {
        if (!point.is_array() || point.size() != 2 || !point[0].is_number() || !point[1].is_number())
            throw Refusal("each point must be [x, y], two numbers, e.g. [360, 640]");
        double x = point[0].get<double>();
        double y = point[1].get<double>();
        // Both edges belong to the screen, so [720, 1280] is accepted. The range is written as a
        // negated "inside" test because comparisons with NaN are false: such a value would be
        // refused as well.
        if (!(x >= 0 && x <= 720 && y >= 0 && y <= 1280))
            throw Refusal("point [" + point[0].dump() + ", " + point[1].dump()
                          + "] is off the screen (x from 0 to 720, y from 0 to 1280)");
        path.push_back({static_cast<float>(x), static_cast<float>(y)});
    }
    return path;
}

constexpr double kMaximumAdvanceSeconds = 24 * 3600;
constexpr double kDefaultSettleSeconds = 10;

// What every engine command may use: the runtime, the driver's frames and the app's hooks.
struct CommandScope {
    Driver& driver;
    const DriverContext& context;
    engine::Runtime& runtime;

    // Saves the settings; false (and a warning naming `what` when given) if they could not be written.
    bool saveSettings(const char* what = nullptr) const
    {
        // A run without a save hook counts as saved, so commands behave the same there and report
        // no failure.
        if (!context.saveSettings || context.saveSettings())
            return true;
        if (what)
            runtime.log().warning(std::string(what) + ": the settings could not be saved");
        return false;
    }
};

// tap, press and release: the finger's action on a control a finger could use now.
Json useControl(const CommandScope& scope, const Json& command, bool (engine::InputRouter::*action)(engine::Element&),
                const char* verb)
{
    // The usability checks come before the router is called, so a control that is hidden or
    // disabled gets its own message. The general "refused" below is left for what the router
    // itself turns down.
    engine::Element& element = requireUsableControl(scope.runtime, command);
    if (!(scope.runtime.input().*action)(element))
        throw Refusal(std::string(verb) + " refused on " + element.path());
    return {{"ok", true}, {"element", element.path()}};
}

Json tap(const CommandScope& scope, const Json& command)
{
    return useControl(scope, command, &engine::InputRouter::tap, "tap");
}

Json press(const CommandScope& scope, const Json& command)
{
    return useControl(scope, command, &engine::InputRouter::press, "press");
}

Json release(const CommandScope& scope, const Json& command)
{
    return useControl(scope, command, &engine::InputRouter::release, "release");
}

// Handled at once, as a tap is: the press, each move and the release have reached their handlers
// when the answer comes; frames run only between points.
Json drag(const CommandScope& scope, const Json& command)
{
    std::vector<engine::Vec2> path = requireDragPath(command);
    // One frame between points unless the command says otherwise; 0 makes the whole drag happen
    // without any game time.
    std::int64_t framesBetween = 1;
    if (command.contains("frames")) {
        const Json& frames = command["frames"];
        // A whole number too large for a signed 64-bit integer turns negative in the conversion,
        // so the test against 0 refuses it too: 18446744073709551615 reads as -1.
        if (!frames.is_number_integer() || frames.get<std::int64_t>() < 0 || frames.get<std::int64_t>() > 3600)
            throw Refusal("\"frames\" must be a whole number from 0 to 3600");
        framesBetween = frames.get<std::int64_t>();
    }
    engine::InputRouter& input = scope.runtime.input();
    // Looked up, and its path copied, before the press, because the handlers may change what lies
    // under the finger. The answer names what the drag began on, or null when nothing was there;
    // the drag is carried out in both cases.
    engine::Element* pressed = input.pointerTargetAt(path.front());
    Json target = pressed ? Json(pressed->path()) : Json(nullptr);
    input.pointerDown(path.front());
    input.processInput();
    // Starts at 1 since the press used point 0. The frames run before each move, so none follow
    // the last one and the release comes at once. A path of one point is a press and a release in
    // the same place with no frames.
    for (std::size_t i = 1; i < path.size(); ++i) {
        for (std::int64_t frame = 0; frame < framesBetween; ++frame)
            scope.driver.runFrame();
        input.pointerMove(path[i]);
        input.processInput();
    }
    input.pointerUp(path.back());
    input.processInput();
    // Frames run only in the gaps between points: 3 points with 5 frames between them give 5 * 2 =
    // 10.
    return {{"ok", true}, {"element", std::move(target)},
        {"frames", framesBetween * static_cast<std::int64_t>(path.size() - 1)}};
}

Json type(const CommandScope& scope, const Json& command)
{
    std::string text = requireString(command, "text");
    engine::Element& element = requireUsableControl(scope.runtime, command);
    auto* field = element.get<engine::InputField>();
    // A button passes requireUsableControl() as well, so the field has to be checked separately.
    if (!field)
        throw Refusal(element.path() + " is not an input field");
    field->setText(text);
    // Reads the text back from the field instead of repeating the argument, so the caller sees
    // what the field holds after setText().
    return {{"ok", true}, {"text", field->text}};
}

Json get(const CommandScope& scope, const Json& command)
{
    return elementState(requireTarget(scope.runtime, command));
}

Json fields(const CommandScope& scope, const Json& command)
{
    std::string name = requireString(command, "component");
    // The component is found by its type name alone, the same lookup that resolveTarget() uses for
    // the part before the dot.
    engine::Component* component = scope.runtime.findByTypeName(name);
    if (!component)
        throw Refusal("no component " + name + " in scene \"" + scope.runtime.scene().name()
                      + "\" or the persistent elements");
    return {{"ok", true}, {"fields", engine::FieldsToJson::of(*component, engine::FieldsToJson::Selection::PlainOnly)}};
}

Json advance(const CommandScope& scope, const Json& command)
{
    double seconds = requireNumber(command, "seconds");
    if (!std::isfinite(seconds) || seconds < 0 || seconds > kMaximumAdvanceSeconds)
        throw Refusal("\"seconds\" must be between 0 and 86400");
    // Rounds to the nearest whole frame: 2.5 s is 150 frames, 0.01 s is 0.6 and becomes 1, 0.005 s
    // is 0.3 and becomes none. The answer carries the number of frames, so a caller can tell what
    // really passed. The upper limit of 86400 s makes 5184000 frames.
    auto frames = static_cast<std::int64_t>(std::llround(seconds * 60));
    for (std::int64_t i = 0; i < frames; ++i)
        scope.driver.runFrame();
    return {{"ok", true}, {"frames", frames}, {"time", scope.runtime.clock().time}};
}

// Waits in real time for the HTTP requests to finish and runs no frame, so the game clock stands
// still. A timeout is answered as refused, but whatever was pumped until then has taken effect.
Json settle(const CommandScope& scope, const Json& command)
{
    double timeout = command.contains("timeout") ? requireNumber(command, "timeout") : kDefaultSettleSeconds;
    if (!std::isfinite(timeout) || timeout < 0 || timeout > 3600)
        throw Refusal("\"timeout\" must be between 0 and 3600 seconds");
    using Clock = std::chrono::steady_clock;
    // The steady clock is unaffected by changes to the system time. The cast turns fractional
    // seconds into the clock's own ticks.
    auto deadline = Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(timeout));
    while (true) {
        // Pumping comes before both tests: the count is taken after it, and even a timeout of 0
        // gets one pump and can answer ok. Requests that finish in the last round also win over
        // the deadline.
        scope.runtime.pumpRequests();
        if (scope.runtime.http().inFlight() == 0)
            return {{"ok", true}};
        // The cast drops fractions of a millisecond, so less than 1 ms left counts as the end;
        // waiting for 0 ms in a tight loop is avoided.
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        if (left <= 0)
            return Driver::refused("timeout");
        // Waits at most 20 ms at a time, and less near the deadline, so that the loop comes back
        // to pump regularly: with 7 ms left it asks for 7.
        scope.runtime.http().waitForActivity(static_cast<int>(std::min<long long>(left, 20)));
    }
}

Json scene(const CommandScope& scope, const Json&)
{
    const engine::Clock& clock = scope.runtime.clock();
    return {{"ok", true}, {"name", scope.runtime.scene().name()}, {"frames", clock.frameCount}, {"time", clock.time}};
}

Json load(const CommandScope& scope, const Json& command)
{
    std::string name = requireString(command, "scene");
    // Tested before the runtime sees the name, so a path leading out of the scene directory is
    // refused without an attempt to load it.
    if (!isSceneName(name))
        throw Refusal("\"" + name + "\" is not a scene name");
    if (!scope.runtime.loadSceneNow(name))
        throw Refusal("scene \"" + name + "\" could not be loaded (see the log)");
    return {{"ok", true}, {"name", scope.runtime.scene().name()}};
}

Json key(const CommandScope& scope, const Json& command)
{
    std::string key = requireString(command, "key");
    if (key != "back")
        throw Refusal("unknown key \"" + key + "\" (only \"back\")");
    // Handled at once, as a tap is: its handlers have run when the answer comes.
    scope.runtime.input().backKey();
    scope.runtime.input().processInput();
    return {{"ok", true}};
}

Json pause(const CommandScope& scope, const Json&)
{
    scope.runtime.setPaused(true);
    // A failed save is only logged and the answer stays ok, since the pause itself has taken
    // place; setPref() refuses in that case because saving is part of what it promises.
    scope.saveSettings("pause");
    return {{"ok", true}};
}

Json resume(const CommandScope& scope, const Json&)
{
    scope.runtime.setPaused(false);
    return {{"ok", true}};
}

Json prefs(const CommandScope& scope, const Json&)
{
    // Starts as an object so that a run without settings answers {} and not null.
    Json prefs = Json::object();
    // The device password is built from the secret prefix and suffix: its value is never shown.
    for (const auto& [key, value] : scope.runtime.prefs().all())
        prefs[key] = key == core::Pref::PREF_DEVICE_PASSWORD.key ? Json{{"type", "string"}, {"value", "(hidden)"}} : prefValueJson(value);
    return {{"ok", true}, {"prefs", std::move(prefs)}};
}

Json setPref(const CommandScope& scope, const Json& command)
{
    std::string key = requireString(command, "key");
    std::string type = requireString(command, "type");
    const Json& value = requireKey(command, "value");
    if (key.empty())
        throw Refusal("\"key\" must not be empty");
    platform::Prefs& prefs = scope.runtime.prefs();
    if (type == "int") {
        // The unsigned test is needed for numbers above the signed 64-bit range:
        // 18446744073709551615 converts to -1, which would pass both limits before it. 2147483647
        // is the largest value accepted, -2147483648 the smallest.
        if (!value.is_number_integer() || value.get<std::int64_t>() < std::numeric_limits<std::int32_t>::min()
            || value.get<std::int64_t>() > std::numeric_limits<std::int32_t>::max()
            || (value.is_number_unsigned() && value.get<std::uint64_t>() > std::numeric_limits<std::int32_t>::max()))
            throw Refusal("an int value must be a whole number in 32 bits");
        prefs.setInt(key, static_cast<std::int32_t>(value.get<std::int64_t>()));
    } else if (type == "float") {
        // Whole numbers are welcome here, so 3 is stored as the float 3.0. The narrowing to float
        // means that a decimal such as 0.1 is kept only to float precision.
        if (!value.is_number())
            throw Refusal("a float value must be a number");
        prefs.setFloat(key, value.get<float>());
    } else if (type == "string") {
        if (!value.is_string())
            throw Refusal("a string value must be a string");
        prefs.setString(key, value.get<std::string>());
    } else {
        throw Refusal("\"type\" must be \"int\", \"float\" or \"string\"");
    }
    // No name is passed, so no warning is logged: the refusal tells the caller.
    if (!scope.saveSettings())
        return Driver::refused("the settings could not be saved");
    return {{"ok", true}};
}

Json logLines(const CommandScope& scope, const Json&)
{
    Json lines = Json::array();
    for (const engine::LogLine& line : scope.runtime.log().take())
        lines.push_back({{"level", std::string(engine::levelName(line.level))}, {"text", line.text}});
    return {{"ok", true}, {"lines", std::move(lines)}};
}

Json sounds(const CommandScope& scope, const Json&)
{
    // Having no journal is a refusal and not an empty list, so a caller can tell "nothing sounded"
    // from "nobody listened".
    if (!scope.context.sounds)
        return Driver::refused("this run does not record sounds");
    Json played = Json::array();
    for (const SoundJournal::Played& clip : scope.context.sounds->take())
        played.push_back({{"source", clip.source}, {"clip", clip.clip}});
    return {{"ok", true}, {"sounds", std::move(played)}};
}

Json device(const CommandScope& scope, const Json&)
{
    // The record is only read, so asking twice with nothing in between gives the same answer.
    const platform::FakeDevice* record = scope.context.deviceRecord;
    if (!record)
        return Driver::refused("this run does not record the device");
    Json shares = Json::array();
    for (const platform::ShareIntent& share : record->shares())
        shares.push_back({{"subject", share.subject}, {"title", share.title}, {"text", share.text},
            {"chooser", share.chooser}});
    return {{"ok", true}, {"opened_urls", record->openedUrls()}, {"clipboard", record->clipboard()},
        {"shares", std::move(shares)}, {"quit", record->quitRequested()}};
}

Json screenshot(const CommandScope& scope, const Json& command)
{
    std::string path = requireString(command, "path");
    if (path.empty())
        throw Refusal("\"path\" must not be empty");
    if (!scope.context.screenshot)
        return Driver::refused("screenshots are not available in this build");
    // The hook returns a text that is empty on success, so a non-empty result is the failure and
    // goes out as the error.
    std::string error = scope.context.screenshot(path);
    if (!error.empty())
        return Driver::refused(error);
    return {{"ok", true}, {"path", path}};
}

using EngineCommand = Json (*)(const CommandScope&, const Json&);

// Command names as the input spells them, which may differ from the function's name: "set_pref"
// runs setPref and "log" runs logLines. A new command needs a function of the EngineCommand form
// and a row here.
constexpr std::pair<const char*, EngineCommand> kEngineCommands[] = {
    {"tap", tap},
    {"press", press},
    {"release", release},
    {"drag", drag},
    {"type", type},
    {"get", get},
    {"fields", fields},
    {"advance", advance},
    {"settle", settle},
    {"scene", scene},
    {"load", load},
    {"key", key},
    {"pause", pause},
    {"resume", resume},
    {"prefs", prefs},
    {"set_pref", setPref},
    {"log", logLines},
    {"sounds", sounds},
    {"device", device},
    {"screenshot", screenshot},
};

// Answered by later layers when they are in the build (registerGameDriverCommands replaces these).
constexpr const char* kLaterLayerCommands[] = {"ads", "review", "scratch", "notifications"};

} // namespace

void Driver::addEngineCommands()
{
    // Not a structured binding: clang before 16 cannot capture one in a lambda.
    for (const auto& entry : kEngineCommands) {
        EngineCommand run = entry.second;
        // The handler keeps this driver's address, so the driver must stay where it was built for
        // as long as its commands are used. The scope holds only references and is made anew for
        // each call.
        addCommand(entry.first, [this, run](const Json& command) -> Json {
            return run(CommandScope{*this, context_, context_.runtime}, command);
        });
    }
    for (const char* unavailable : kLaterLayerCommands) {
        // Capturing the bare pointer is enough, since string literals live as long as the program.
        addCommand(unavailable, [unavailable](const Json&) -> Json {
            return refused(std::string("the ") + unavailable + " service is not part of this build yet");
        });
    }
}

} // namespace app
