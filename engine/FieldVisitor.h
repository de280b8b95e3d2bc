#pragma once
// A component declares its fields once, in `void fields(FieldVisitor&)`. The same declaration lets the
// scene loader set them from scene data, the driver read them, and instantiate() copy them.
//
//     void fields(engine::FieldVisitor& v) override
//     {
//         v.field("turnButton", turnButton);          // Ref<Button>: bound by element path
//         v.field("PiecesOfWheel", PiecesOfWheel);    // std::vector<PieceFeatures>: each has fields()
//         engine::enumField(v, "rewardCategory", rewardCategory);
//     }

#include "engine/Math.h"
#include "engine/Ref.h"

#include <concepts>
#include <functional>
#include <type_traits>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class FieldVisitor;

// A list of nested records (reward tables): lets a visitor size it and walk each entry's fields.
class RecordList {
public:
    virtual ~RecordList() = default;
    [[nodiscard]] virtual std::size_t size() const = 0;
    virtual void resize(std::size_t count) = 0;
    virtual void visit(std::size_t index, FieldVisitor& visitor) = 0;
};

// A list of references (arrays of scene elements or components).
class RefList {
public:
    virtual ~RefList() = default;
    [[nodiscard]] virtual std::size_t size() const = 0;
    virtual void resize(std::size_t count) = 0;
    virtual RefBase& at(std::size_t index) = 0;
};

template<class T>
concept HasFields = requires(T& t, FieldVisitor& v) { t.fields(v); };

class FieldVisitor {
public:
    virtual ~FieldVisitor() = default;

    virtual void field(std::string_view name, bool& value) = 0;
    virtual void field(std::string_view name, std::int32_t& value) = 0;
    virtual void field(std::string_view name, float& value) = 0;
    virtual void field(std::string_view name, std::string& value) = 0; // also sprite and clip names
    virtual void field(std::string_view name, Vec2& value) = 0;
    virtual void field(std::string_view name, Color& value) = 0;
    virtual void field(std::string_view name, std::vector<std::int32_t>& value) = 0;
    virtual void field(std::string_view name, std::vector<float>& value) = 0;
    virtual void field(std::string_view name, std::vector<std::string>& value) = 0;
    virtual void field(std::string_view name, RefBase& value) = 0;
    virtual void records(std::string_view name, RecordList& list) = 0;
    virtual void refs(std::string_view name, RefList& list) = 0;

    template<HasFields Record>
    void field(std::string_view name, std::vector<Record>& list);
    template<class T>
    void field(std::string_view name, std::vector<Ref<T>>& list);
};

// Enumerations travel as their integer value.
template<class Enum>
    requires std::is_enum_v<Enum>
void enumField(FieldVisitor& visitor, std::string_view name, Enum& value)
{
    auto number = static_cast<std::int32_t>(value);
    visitor.field(name, number);
    value = static_cast<Enum>(number);
}

template<HasFields Record>
void FieldVisitor::field(std::string_view name, std::vector<Record>& list)
{
    struct Adapter final : RecordList {
        explicit Adapter(std::vector<Record>& l) : list(l) { }
        std::size_t size() const override { return list.size(); }
        void resize(std::size_t count) override { list.resize(count); }
        void visit(std::size_t index, FieldVisitor& visitor) override { list[index].fields(visitor); }
        std::vector<Record>& list;
    } adapter(list);
    records(name, adapter);
}

template<class T>
void FieldVisitor::field(std::string_view name, std::vector<Ref<T>>& list)
{
    struct Adapter final : RefList {
        explicit Adapter(std::vector<Ref<T>>& l) : list(l) { }
        std::size_t size() const override { return list.size(); }
        void resize(std::size_t count) override { list.resize(count); }
        RefBase& at(std::size_t index) override { return list[index]; }
        std::vector<Ref<T>>& list;
    } adapter(list);
    refs(name, adapter);
}

// Operations a component offers to controls in the scene data (a button's on-click binding names
// "Component.operation" and an optional argument). Declared once in `void operations(Operations&)`.
class Operations {
public:
    virtual ~Operations() = default;
    // An operation that takes the binding's argument text ("" when the binding gives none).
    virtual void addWithArgument(std::string_view name, std::function<void(std::string_view argument)> run) = 0;
    // An operation that takes no argument.
    void add(std::string_view name, std::function<void()> run)
    {
        addWithArgument(name, [run = std::move(run)](std::string_view) { run(); });
    }
};

} // namespace engine
