/*
 * Writes a component's declared fields into a JSON object by acting as the visitor that the
 * component's fields() calls back. Each callback stores one value under the field's name, and
 * nested records get a writer of their own. References and record lists are written only when the
 * selection is All.
 */
#include "engine/FieldsToJson.h"

#include "engine/Component.h"
#include "engine/Element.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string>

namespace engine {

using nlohmann::json;

namespace {
// An unbound reference becomes null, which stays distinct from the scene root, whose path is an
// empty string.
json pathOf(const RefBase& ref)
{
    Element* element = ref.element();
    return element ? json(element->path()) : json(nullptr);
}
}

json FieldsToJson::of(Component& component, Selection selection)
{
    FieldsToJson writer(selection);
    component.fields(writer);
    return writer.result_;
}

// Goes through the shortest text that reads back as the same float, so 0.1f is written as 0.1 and
// not as 0.10000000149011612, which a plain widening to double would give. Infinities and NaN have
// no JSON number and become null.
json FieldsToJson::number(float value)
{
    if (!std::isfinite(value))
        return nullptr;
    char text[32];
    // One byte is held back for the terminator, which to_chars does not write and strtod needs.
    auto [end, problem] = std::to_chars(text, text + sizeof text - 1, value);
    if (problem != std::errc())
        return static_cast<double>(value);
    *end = '\0';
    return std::strtod(text, nullptr);
}

void FieldsToJson::put(std::string_view name, json value) { result_[std::string(name)] = std::move(value); }

void FieldsToJson::field(std::string_view name, bool& value) { put(name, value); }
void FieldsToJson::field(std::string_view name, std::int32_t& value) { put(name, value); }
void FieldsToJson::field(std::string_view name, float& value) { put(name, number(value)); }
void FieldsToJson::field(std::string_view name, std::string& value) { put(name, value); }
void FieldsToJson::field(std::string_view name, Vec2& value) { put(name, json::array({number(value.x), number(value.y)})); }

void FieldsToJson::field(std::string_view name, Color& value)
{
    put(name, json::array({number(value.r), number(value.g), number(value.b), number(value.a)}));
}

void FieldsToJson::field(std::string_view name, std::vector<std::int32_t>& value) { put(name, value); }

void FieldsToJson::field(std::string_view name, std::vector<float>& value)
{
    json list = json::array();
    for (float item : value)
        list.push_back(number(item));
    put(name, std::move(list));
}

void FieldsToJson::field(std::string_view name, std::vector<std::string>& value) { put(name, value); }

void FieldsToJson::field(std::string_view name, RefBase& value)
{
    // Otherwise the key is left out altogether, so a null in the output always means an unbound
    // reference or a number that is not finite.
    if (selection_ == Selection::All)
        put(name, pathOf(value));
}

void FieldsToJson::records(std::string_view name, RecordList& list)
{
    if (selection_ != Selection::All)
        return;
    json entries = json::array();
    for (std::size_t i = 0; i < list.size(); ++i) {
        // A fresh writer per record keeps equal field names in different entries apart, and
        // passing the selection on lets records nest.
        FieldsToJson entry(selection_);
        list.visit(i, entry);
        entries.push_back(std::move(entry.result_));
    }
    put(name, std::move(entries));
}

void FieldsToJson::refs(std::string_view name, RefList& list)
{
    if (selection_ != Selection::All)
        return;
    json paths = json::array();
    for (std::size_t i = 0; i < list.size(); ++i)
        paths.push_back(pathOf(list.at(i)));
    put(name, std::move(paths));
}

} // namespace engine
