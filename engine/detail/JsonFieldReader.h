#pragma once
// Sets a component's declared fields from one JSON object of scene data. A key whose value has the
// wrong shape, a reference that names no element and a key that no field declares are warnings that
// say where they are and how to fix them; the field then keeps its value.
// Private to the engine.

#include "engine/FieldVisitor.h"

#include <nlohmann/json.hpp>

#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Element;
class Log;

class JsonFieldReader final : public FieldVisitor {
public:
    // The element a reference path names, or null with `problem` saying why.
    using PathResolver = std::function<Element*(std::string_view path, std::string& problem)>;

    // `where` names the place for warnings: "scene 'X' (file): element 'A/B' component 'Manager'".
    JsonFieldReader(const nlohmann::json& object, Log& log, std::string where, const PathResolver& resolve);

    // Warns about every key that no declaration read, other than `reserved` ones.
    void reportUnusedKeys(std::initializer_list<std::string_view> reserved);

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

private:
    // The value for `name`, or null when the object has no such key (the field keeps its default).
    const nlohmann::json* find(std::string_view name);
    void wrongShape(std::string_view name, std::string_view expected, const nlohmann::json& value);
    void bindPath(std::string_view name, const nlohmann::json& value, RefBase& ref);

    const nlohmann::json& object_;
    Log& log_;
    std::string where_;
    const PathResolver& resolve_;
    std::vector<std::string> declared_;
};

} // namespace engine
