/*
 * Turns JSON text into ConfigValues by way of the key table. readConfigFile loads the whole file
 * and hands it to parseConfigText, which looks up each name and lets the key's member pointer pick
 * the Assign overload that checks the JSON type and stores the value. The first problem ends the
 * work, and values stored before it stay in the result, so callers must test ok() before using
 * them.
 */
#include "app/ConfigFile.h"

#include <nlohmann/json.hpp>

#include <fstream>
#include <limits>
#include <sstream>

namespace app {

namespace {

using nlohmann::json;

// Line and column of a byte offset, for a parse error that must not quote the text.
std::string positionOf(std::string_view text, std::size_t byte)
{
    std::size_t line = 1;
    std::size_t column = 1;
    for (std::size_t i = 0; i + 1 < byte && i < text.size(); ++i) {
        if (text[i] == '\n') {
            ++line;
            column = 1;
        } else {
            ++column;
        }
    }
    return "line " + std::to_string(line) + ", column " + std::to_string(column);
}

// Stores `value` into the member; an error text (without the value) when its type does not fit.
struct Assign {
    const json& value;
    ConfigValues& values;

    std::string operator()(std::optional<std::string> ConfigValues::*member) const
    {
        if (!value.is_string())
            return "must be a string";
        values.*member = value.get<std::string>();
        return {};
    }
    std::string operator()(std::optional<bool> ConfigValues::*member) const
    {
        if (!value.is_boolean())
            return "must be true or false";
        values.*member = value.get<bool>();
        return {};
    }
    std::string operator()(std::optional<std::uint64_t> ConfigValues::*member) const
    {
        // A number with a fraction part, even 3.0, is stored as a float and refused.
        if (value.is_number_unsigned() || (value.is_number_integer() && value.get<std::int64_t>() >= 0)) {
            values.*member = value.get<std::uint64_t>();
            return {};
        }
        return "must be a non-negative whole number";
    }
    std::string operator()(std::optional<std::int64_t> ConfigValues::*member) const
    {
        // 9223372036854775808 is held as unsigned and is one above the int64 maximum; without this
        // test it would turn negative in the conversion.
        if (value.is_number_integer() && !(value.is_number_unsigned()
                && value.get<std::uint64_t>() > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()))) {
            values.*member = value.get<std::int64_t>();
            return {};
        }
        return "must be a whole number";
    }
    std::string operator()(std::optional<double> ConfigValues::*member) const
    {
        if (!value.is_number())
            return "must be a number";
        values.*member = value.get<double>();
        return {};
    }
};

} // namespace

ConfigFileResult parseConfigText(std::string_view text, const std::string& fileName)
{
    ConfigFileResult result;
    json document;
    try {
        document = json::parse(text.begin(), text.end());
    } catch (const json::parse_error& error) {
        result.error = fileName + ": not valid JSON (" + positionOf(text, error.byte) + ")";
        return result;
    }
    if (!document.is_object()) {
        result.error = fileName + ": must hold one JSON object of configuration keys";
        return result;
    }
    for (const auto& [name, value] : document.items()) {
        const ConfigKey* key = findConfigKey(name);
        if (!key) {
            result.error = fileName + ": unknown key \"" + name + "\" (see pillowick --help for the keys)";
            return result;
        }
        // A JSON null fits none of the overloads, so it is an error and not a way to leave a key
        // unset.
        std::string problem = std::visit(Assign{value, result.values}, key->member);
        if (!problem.empty()) {
            result.error = fileName + ": key \"" + name + "\" " + problem;
            return result;
        }
    }
    return result;
}

ConfigFileResult readConfigFile(const std::filesystem::path& path)
{
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        ConfigFileResult result;
        result.error = path.string() + ": cannot be read (missing or no permission)";
        return result;
    }
    std::ostringstream content;
    // An empty file yields empty text, which the parser then reports as invalid JSON.
    content << file.rdbuf();
    if (file.bad()) {
        ConfigFileResult result;
        result.error = path.string() + ": read error";
        return result;
    }
    return parseConfigText(content.str(), path.string());
}

} // namespace app
