/*
 * Runs the command loop: each input line is parsed as JSON, its "cmd" picks a handler from a
 * table, and the handler's result or the refusal is printed as one line. The constructor fills the
 * table with the engine commands and `quit`; a later addCommand() under the same name replaces the
 * entry. `quit` only sets a flag, which the loop tests before it reads the next line.
 */
#include "app/Driver.h"

#include "engine/Runtime.h"

#include <istream>
#include <ostream>

namespace app {

Driver::Driver(DriverContext context) : context_(std::move(context))
{
    addEngineCommands();
    addCommand("quit", [this](const Json&) -> Json {
        if (context_.saveSettings && !context_.saveSettings())
            context_.runtime.log().warning("quit: the settings could not be saved");
        quit_ = true;
        return {{"ok", true}};
    });
}

void Driver::addCommand(std::string name, Handler handler) { commands_[std::move(name)] = std::move(handler); }

Driver::Json Driver::refused(std::string error) { return {{"ok", false}, {"error", std::move(error)}}; }

void Driver::runFrame() { context_.runtime.frame(kFrameSeconds); }

Driver::Json Driver::answer(const Json& command)
{
    if (!command.is_object())
        return refused("a command is one JSON object, e.g. {\"cmd\":\"scene\"}");
    auto name = command.find("cmd");
    if (name == command.end() || !name->is_string())
        return refused("missing \"cmd\" (a string)");
    auto handler = commands_.find(name->get<std::string>());
    if (handler == commands_.end())
        return refused("unknown command \"" + name->get<std::string>() + "\"");
    Json result;
    try {
        result = handler->second(command);
    } catch (const Json::exception& error) {
        return refused(std::string("bad arguments: ") + error.what());
    } catch (const std::exception& error) {
        // A refusal thrown while arguments are read arrives here, so its text becomes the answer's
        // error.
        return refused(error.what());
    }
    if (!result.is_object())
        result = Json{{"ok", true}, {"value", std::move(result)}};
    if (!result.contains("ok"))
        result["ok"] = true;
    return result;
}

std::string Driver::handleLine(std::string_view line)
{
    if (!line.empty() && line.back() == '\r')
        line.remove_suffix(1);
    // With exceptions off, bad JSON comes back as a discarded value instead of a throw.
    Json command = Json::parse(line.begin(), line.end(), nullptr, false);
    Json result = command.is_discarded() ? refused("not valid JSON") : answer(command);
    // Bytes that are not valid UTF-8 are replaced in the answer; the default handler would throw
    // here, outside the try in answer().
    return result.dump(-1, ' ', false, Json::error_handler_t::replace);
}

int Driver::run(std::istream& in, std::ostream& out)
{
    std::string line;
    while (!quit_ && out && std::getline(in, line))
        out << handleLine(line) << '\n' << std::flush;
    // After `quit` its handler has already tried to save, so only the end of the input saves here.
    if (!quit_ && context_.saveSettings && !context_.saveSettings())
        context_.runtime.log().warning("end of input: the settings could not be saved");
    return 0;
}

} // namespace app
