/*
 * Fills declared fields from a JSON object, one overload for each field type. Each overload looks
 * its key up through find, which also notes the name as declared, and then converts the value with
 * a helper that writes its output only on success. A missing key silently keeps the default, while
 * a value of the wrong shape keeps it with a warning. Lists of records use a nested reader for
 * each entry. reportUnusedKeys must come after the fields have been visited, because it compares
 * the object's keys with the names noted by then.
 */
#include "engine/detail/JsonFieldReader.h"

#include "engine/Element.h"
#include "engine/Log.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine {

using nlohmann::json;

namespace {

// Leaves out untouched when it returns false, which is how a field keeps its default. The other
// read helpers here do the same.
bool readInt(const json& value, std::int32_t& out)
{
    if (value.is_number_integer()) {
        auto number = value.get<std::int64_t>();
        // The range is checked on 64 bits before narrowing, so 3000000000 is refused instead of
        // wrapping to a negative number.
        if (number < std::numeric_limits<std::int32_t>::min() || number > std::numeric_limits<std::int32_t>::max())
            return false;
        out = static_cast<std::int32_t>(number);
        return true;
    }
    if (value.is_number_float()) {
        double number = value.get<double>();
        // Accepts a float that holds a whole number, so 3.0 reads as 3 while 3.5 is refused.
        if (std::trunc(number) != number || std::abs(number) > std::numeric_limits<std::int32_t>::max())
            return false;
        out = static_cast<std::int32_t>(number);
        return true;
    }
    return false;
}

bool readFloat(const json& value, float& out)
{
    // Whole numbers count too, so a float field may be written as 2 instead of 2.0.
    if (!value.is_number())
        return false;
    out = value.get<float>();
    return true;
}

bool readVec2(const json& value, Vec2& out)
{
    // Both entries are checked before anything is assigned, so a vector is never half replaced.
    if (!value.is_array() || value.size() != 2 || !value[0].is_number() || !value[1].is_number())
        return false;
    out = {value[0].get<float>(), value[1].get<float>()};
    return true;
}

bool readColor(const json& value, Color& out)
{
    if (!value.is_array() || (value.size() != 3 && value.size() != 4))
        return false;
    if (!std::all_of(value.begin(), value.end(), [](const json& channel) { return channel.is_number(); }))
        return false;
    // With three channels alpha becomes 1, so [1, 0, 0] is opaque red.
    out = {value[0].get<float>(), value[1].get<float>(), value[2].get<float>(),
        value.size() == 4 ? value[3].get<float>() : 1.0f};
    return true;
}

template<class T, class Read>
bool readList(const json& value, std::vector<T>& out, Read read)
{
    if (!value.is_array())
        return false;
    // Entries go into a separate list that replaces out only when all of them were read. With [1,
    // 2, "x"] the whole default list stays, not the first two numbers.
    std::vector<T> list(value.size());
    for (std::size_t i = 0; i < value.size(); ++i) {
        if (!read(value[i], list[i]))
            return false;
    }
    out = std::move(list);
    return true;
}

bool readString(const json& value, std::string& out)
{
    if (!value.is_string())
        return false;
    out = value.get<std::string>();
    return true;
}

std::string shortText(const json& value)
{
    std::string text = value.dump();
    // Keeps warnings short: text over 60 characters is cut to 57 plus three dots, 60 in all.
    return text.size() > 60 ? text.substr(0, 57) + "..." : text;
}

} // namespace

JsonFieldReader::JsonFieldReader(const json& object, Log& log, std::string where, const PathResolver& resolve)
    : object_(object), log_(log), where_(std::move(where)), resolve_(resolve)
{
}

const json* JsonFieldReader::find(std::string_view name)
{
    // The name is noted even when the key is absent, so the list of known fields in
    // reportUnusedKeys is complete. A field read without find would be reported as unknown.
    declared_.emplace_back(name);
    // For anything but an object every lookup fails quietly, so all fields keep their defaults.
    if (!object_.is_object())
        return nullptr;
    auto it = object_.find(name);
    // Points into the JSON object itself, so it is valid only as long as that object is not
    // changed.
    return it == object_.end() ? nullptr : &*it;
}

void JsonFieldReader::wrongShape(std::string_view name, std::string_view expected, const json& value)
{
    log_.warning(where_ + " field '" + std::string(name) + "': expected " + std::string(expected) + ", found "
        + shortText(value) + "; the field keeps its default");
}

void JsonFieldReader::field(std::string_view name, bool& value)
{
    if (const json* found = find(name)) {
        if (found->is_boolean())
            value = found->get<bool>();
        else
            wrongShape(name, "true or false", *found);
    }
}

void JsonFieldReader::field(std::string_view name, std::int32_t& value)
{
    // A missing key makes found null and skips both the read and the warning; only a value that is
    // present but unreadable is reported. The overloads below follow the same pattern.
    if (const json* found = find(name); found && !readInt(*found, value))
        wrongShape(name, "a 32-bit whole number", *found);
}

void JsonFieldReader::field(std::string_view name, float& value)
{
    if (const json* found = find(name); found && !readFloat(*found, value))
        wrongShape(name, "a number", *found);
}

void JsonFieldReader::field(std::string_view name, std::string& value)
{
    if (const json* found = find(name); found && !readString(*found, value))
        wrongShape(name, "a string", *found);
}

void JsonFieldReader::field(std::string_view name, Vec2& value)
{
    if (const json* found = find(name); found && !readVec2(*found, value))
        wrongShape(name, "[x, y]", *found);
}

void JsonFieldReader::field(std::string_view name, Color& value)
{
    if (const json* found = find(name); found && !readColor(*found, value))
        wrongShape(name, "[r, g, b, a] with channels from 0 to 1", *found);
}

void JsonFieldReader::field(std::string_view name, std::vector<std::int32_t>& value)
{
    if (const json* found = find(name); found && !readList(*found, value, readInt))
        wrongShape(name, "an array of whole numbers", *found);
}

void JsonFieldReader::field(std::string_view name, std::vector<float>& value)
{
    if (const json* found = find(name); found && !readList(*found, value, readFloat))
        wrongShape(name, "an array of numbers", *found);
}

void JsonFieldReader::field(std::string_view name, std::vector<std::string>& value)
{
    if (const json* found = find(name); found && !readList(*found, value, readString))
        wrongShape(name, "an array of strings", *found);
}

void JsonFieldReader::bindPath(std::string_view name, const json& value, RefBase& ref)
{
    // Null and the empty string are the deliberate ways to say "no element", so they clear the
    // reference without a warning.
    if (value.is_null() || (value.is_string() && value.get_ref<const std::string&>().empty())) {
        ref.bindElement(nullptr);
        return;
    }
    if (!value.is_string()) {
        wrongShape(name, "an element path such as \"Canvas/Popup\", \"./Child\" or \"../Sibling\"", value);
        return;
    }
    const std::string& path = value.get_ref<const std::string&>();
    std::string problem;
    // The resolver explains a failure through problem, and that text goes into the warning. The
    // reference is not touched in this case.
    Element* target = resolve_(path, problem);
    if (!target) {
        log_.warning(where_ + " field '" + std::string(name) + "': " + problem + "; the field stays empty");
        return;
    }
    // The path can be right and the binding still fail, when the element lacks the component type
    // the reference wants. That gets its own message, with the full path of the element found.
    if (!ref.bindElement(target)) {
        log_.warning(where_ + " field '" + std::string(name) + "': element '" + target->path()
            + "' has no component of the type the field refers to; the field stays empty");
    }
}

void JsonFieldReader::field(std::string_view name, RefBase& value)
{
    if (const json* found = find(name))
        bindPath(name, *found, value);
}

void JsonFieldReader::records(std::string_view name, RecordList& list)
{
    const json* found = find(name);
    // A missing key keeps the default list, whereas an empty array resizes it to zero entries.
    if (!found)
        return;
    if (!found->is_array()) {
        wrongShape(name, "an array of objects", *found);
        return;
    }
    // Sized for all entries, malformed ones included, so record i always belongs to JSON entry i.
    // A malformed entry is reported and skipped, and the ones after it are still read.
    list.resize(found->size());
    for (std::size_t i = 0; i < found->size(); ++i) {
        std::string entry = std::string(name) + "[" + std::to_string(i) + "]";
        const json& item = (*found)[i];
        if (!item.is_object()) {
            wrongShape(entry, "an object", item);
            continue;
        }
        // Each record gets its own reader and so its own set of declared names: a key that is
        // valid in the outer object is still unknown here. The longer location text makes a
        // warning name the record, such as 'items[2]'.
        JsonFieldReader nested(item, log_, where_ + " record '" + entry + "'", resolve_);
        list.visit(i, nested);
        // Runs right after the visit, once the record's fields have been declared. Records have no
        // reserved keys.
        nested.reportUnusedKeys({});
    }
}

void JsonFieldReader::refs(std::string_view name, RefList& list)
{
    const json* found = find(name);
    if (!found)
        return;
    if (!found->is_array()) {
        wrongShape(name, "an array of element paths", *found);
        return;
    }
    list.resize(found->size());
    // Every entry is bound on its own, so one bad path leaves the others working, and the index in
    // the name shows which one failed.
    for (std::size_t i = 0; i < found->size(); ++i)
        bindPath(std::string(name) + "[" + std::to_string(i) + "]", (*found)[i], list.at(i));
}

void JsonFieldReader::reportUnusedKeys(std::initializer_list<std::string_view> reserved)
{
    if (!object_.is_object())
        return;
    for (const auto& [key, value] : object_.items()) {
        // Reserved keys are those the caller handles itself, so they are no mistake even though no
        // field declares them.
        if (std::find(reserved.begin(), reserved.end(), key) != reserved.end())
            continue;
        if (std::find(declared_.begin(), declared_.end(), key) != declared_.end())
            continue;
        std::string known;
        // Listing the declared names helps to spot a typing error: for a key "sped" the message
        // might end in "the fields are: speed, count".
        for (const std::string& name : declared_)
            known += (known.empty() ? "" : ", ") + name;
        log_.warning(where_ + ": unknown field '" + key + "' (ignored); the fields are: "
            + (known.empty() ? std::string("none") : known));
    }
}

} // namespace engine
