/*
 * Reads a component's fields by handing it a visitor: the component calls back with its fields,
 * and the overload for a field's type decides what happens to it. One visitor copies plain values
 * into a JSON object, the other keeps the address of a single reference. Each visitor lives for
 * one call, and neither changes a field. Floats take a detour through text so that the JSON
 * carries short decimals.
 */
#include "app/PlainFields.h"

#include "engine/Component.h"

#include <charconv>
#include <cstdlib>

namespace app {

namespace {

using nlohmann::json;

class JsonFieldWriter final : public engine::FieldVisitor {
public:
    explicit JsonFieldWriter(json& out) : out_(out) { }

    void field(std::string_view name, bool& value) override { set(name, value); }
    void field(std::string_view name, std::int32_t& value) override { set(name, value); }
    void field(std::string_view name, float& value) override { set(name, jsonFloat(value)); }
    void field(std::string_view name, std::string& value) override { set(name, value); }
    void field(std::string_view name, engine::Vec2& value) override
    {
        set(name, json::array({jsonFloat(value.x), jsonFloat(value.y)}));
    }
    void field(std::string_view name, engine::Color& value) override
    {
        set(name, json::array({jsonFloat(value.r), jsonFloat(value.g), jsonFloat(value.b), jsonFloat(value.a)}));
    }
    void field(std::string_view name, std::vector<std::int32_t>& value) override { set(name, value); }
    void field(std::string_view name, std::vector<float>& value) override
    {
        // Built item by item, because converting the vector directly would widen each float to a
        // double and bring in its extra digits.
        json list = json::array();
        for (float item : value)
            list.push_back(jsonFloat(item));
        set(name, std::move(list));
    }
    void field(std::string_view name, std::vector<std::string>& value) override { set(name, value); }
    void field(std::string_view, engine::RefBase&) override { }
    void records(std::string_view name, engine::RecordList& list) override
    {
        json entries = json::array();
        for (std::size_t i = 0; i < list.size(); ++i) {
            json entry = json::object();
            // Each record gets its own writer over its own object, so equal field names in
            // different records don't collide, and records within records recurse the same way.
            // The writer refers to the entry, so the entry is moved into the list only after the
            // visit.
            JsonFieldWriter writer(entry);
            list.visit(i, writer);
            entries.push_back(std::move(entry));
        }
        set(name, std::move(entries));
    }
    void refs(std::string_view, engine::RefList&) override { }

private:
    // A name that comes twice overwrites the earlier value.
    void set(std::string_view name, json value) { out_[std::string(name)] = std::move(value); }
    json& out_;
};

class RefFinder final : public engine::FieldVisitor {
public:
    explicit RefFinder(std::string_view wanted) : wanted_(wanted) { }

    void field(std::string_view, bool&) override { }
    void field(std::string_view, std::int32_t&) override { }
    void field(std::string_view, float&) override { }
    void field(std::string_view, std::string&) override { }
    void field(std::string_view, engine::Vec2&) override { }
    void field(std::string_view, engine::Color&) override { }
    void field(std::string_view, std::vector<std::int32_t>&) override { }
    void field(std::string_view, std::vector<float>&) override { }
    void field(std::string_view, std::vector<std::string>&) override { }
    void field(std::string_view name, engine::RefBase& value) override
    {
        // The first match wins. References inside records are not searched, because records() does
        // nothing here.
        if (!found_ && name == wanted_)
            found_ = &value;
    }
    void records(std::string_view, engine::RecordList&) override { }
    void refs(std::string_view, engine::RefList&) override { }

    [[nodiscard]] engine::RefBase* found() const { return found_; }

private:
    std::string_view wanted_;
    engine::RefBase* found_ = nullptr;
};

} // namespace

json jsonFloat(float value)
{
    // to_chars writes the shortest text that reads back as the same float, which fits in 32
    // characters. Parsing that text as a double turns 0.7f into 0.7, where a plain cast would give
    // 0.699999988.
    char buffer[32];
    auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value);
    if (error != std::errc{})
        return static_cast<double>(value);
    return std::strtod(std::string(buffer, end).c_str(), nullptr);
}

json plainFieldsJson(engine::Component& component)
{
    json fields = json::object();
    JsonFieldWriter writer(fields);
    component.fields(writer);
    return fields;
}

engine::RefBase* findRefField(engine::Component& component, std::string_view name)
{
    RefFinder finder(name);
    component.fields(finder);
    return finder.found();
}

} // namespace app
