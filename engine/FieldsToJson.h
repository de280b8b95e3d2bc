#pragma once
// Writes a component's declared fields as a JSON object, in the shapes scene data uses: numbers, bools,
// strings, [x, y], [r, g, b, a], arrays, arrays of objects for record lists, and references as the
// element path (or null). The driver's `fields` command reads components through it.

#include "engine/FieldVisitor.h"

#include <nlohmann/json.hpp>

namespace engine {

class Component;

class FieldsToJson final : public FieldVisitor {
public:
    enum class Selection {
        All,
        PlainOnly, // numbers, bools, strings, vectors, colours and arrays of them: no references, no records
    };

    explicit FieldsToJson(Selection selection = Selection::All) : selection_(selection) { }

    [[nodiscard]] static nlohmann::json of(Component& component, Selection selection = Selection::All);

    void field(std::string_view name, bool& value) override;
    void field(std::string_view name, std::int32_t& value) override;
    void field(std::string_view name, float& value) override;
    void field(std::string_view name, std::string& value) override;
    void field(std::string_view name, Vec2& value) override;
    void field(std::string_view name, Color& value) override;
    void field(std::string_view name, std::vector<std::int32_t>& value) override;
    void field(std::string_view name, std::vector<float>& value) override;
    void field(std::string_view name, std::vector<std::string>& value) override;
    void field(std::string_view name, RefBase& value) override;
    void records(std::string_view name, RecordList& list) override;
    void refs(std::string_view name, RefList& list) override;
    using FieldVisitor::field;

    // A float as the shortest decimal that reads back as the same float (0.1f is 0.1, not 0.100000001).
    [[nodiscard]] static nlohmann::json number(float value);

private:
    void put(std::string_view name, nlohmann::json value);

    Selection selection_;
    nlohmann::json result_ = nlohmann::json::object();
};

} // namespace engine
