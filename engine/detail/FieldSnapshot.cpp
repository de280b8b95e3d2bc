/*
 * Copies a component's fields by running its fields() twice: once with a Reader that appends each
 * value to a flat list, and once with a Writer that takes them back in the same order. Names are
 * ignored, so position and type alone match a value to its field. Lists put their count in front
 * of their entries, which lets the Writer size the target before filling it.
 */
#include "engine/detail/FieldSnapshot.h"

#include "engine/Component.h"

namespace engine {

class FieldSnapshot::Reader final : public FieldVisitor {
public:
    explicit Reader(std::vector<Value>& values) : values_(values) { }

    void field(std::string_view, bool& value) override { values_.emplace_back(value); }
    void field(std::string_view, std::int32_t& value) override { values_.emplace_back(value); }
    void field(std::string_view, float& value) override { values_.emplace_back(value); }
    void field(std::string_view, std::string& value) override { values_.emplace_back(value); }
    void field(std::string_view, Vec2& value) override { values_.emplace_back(value); }
    void field(std::string_view, Color& value) override { values_.emplace_back(value); }
    void field(std::string_view, std::vector<std::int32_t>& value) override { values_.emplace_back(value); }
    void field(std::string_view, std::vector<float>& value) override { values_.emplace_back(value); }
    void field(std::string_view, std::vector<std::string>& value) override { values_.emplace_back(value); }
    // Stores the referenced element as a plain pointer without owning it; the mapping is applied
    // only when writing.
    void field(std::string_view, RefBase& value) override { values_.emplace_back(value.element()); }
    void records(std::string_view, RecordList& list) override
    {
        // Two records of a bool and an int become five values: the count 2, then bool, int, bool,
        // int. Visiting with this same reader lets nested lists follow the same scheme.
        values_.emplace_back(Count{list.size()});
        for (std::size_t i = 0; i < list.size(); ++i)
            list.visit(i, *this);
    }
    void refs(std::string_view, RefList& list) override
    {
        values_.emplace_back(Count{list.size()});
        for (std::size_t i = 0; i < list.size(); ++i)
            values_.emplace_back(list.at(i).element());
    }
    using FieldVisitor::field;

private:
    std::vector<Value>& values_;
};

// Walks the same declarations in the same order. A class whose fields() is not the same every time
// would go out of step; the writer then stops instead of writing values into the wrong fields.
class FieldSnapshot::Writer final : public FieldVisitor {
public:
    Writer(const std::vector<Value>& values, const ElementMap& map) : values_(values), map_(map) { }

    void field(std::string_view, bool& value) override { take(value); }
    void field(std::string_view, std::int32_t& value) override { take(value); }
    void field(std::string_view, float& value) override { take(value); }
    void field(std::string_view, std::string& value) override { take(value); }
    void field(std::string_view, Vec2& value) override { take(value); }
    void field(std::string_view, Color& value) override { take(value); }
    void field(std::string_view, std::vector<std::int32_t>& value) override { take(value); }
    void field(std::string_view, std::vector<float>& value) override { take(value); }
    void field(std::string_view, std::vector<std::string>& value) override { take(value); }
    void field(std::string_view, RefBase& value) override { bind(value); }
    void records(std::string_view, RecordList& list) override
    {
        Count count;
        if (!take(count))
            return;
        // The target list may have another length, so it is resized before its entries are
        // visited. Without a valid count it is left alone.
        list.resize(count.value);
        for (std::size_t i = 0; i < count.value; ++i)
            list.visit(i, *this);
    }
    void refs(std::string_view, RefList& list) override
    {
        Count count;
        if (!take(count))
            return;
        list.resize(count.value);
        for (std::size_t i = 0; i < count.value; ++i)
            bind(list.at(i));
    }
    using FieldVisitor::field;

private:
    template<class T>
    bool take(T& value)
    {
        // Once one value is missing or has another type, broken_ makes every later take fail too.
        // Fields already written keep their new values, and the rest keep what they had.
        if (broken_ || next_ >= values_.size() || !std::holds_alternative<T>(values_[next_])) {
            broken_ = true;
            return false;
        }
        // The position moves on only after a match, and the value is copied, so the snapshot can
        // be applied again.
        value = std::get<T>(values_[next_++]);
        return true;
    }
    void bind(RefBase& ref)
    {
        Element* original = nullptr;
        // A recorded null clears the reference without asking the map, so the map never has to
        // handle null. If take fails, the reference is left unchanged.
        if (take(original))
            ref.bindElement(original ? map_(original) : nullptr);
    }

    const std::vector<Value>& values_;
    const ElementMap& map_;
    std::size_t next_ = 0;
    bool broken_ = false;
};

FieldSnapshot FieldSnapshot::of(Component& component)
{
    // The reader only copies, but fields() hands out writable references, hence the non-const
    // component.
    FieldSnapshot snapshot;
    Reader reader(snapshot.values_);
    component.fields(reader);
    return snapshot;
}

void FieldSnapshot::applyTo(Component& component, const ElementMap& map) const
{
    // Each call starts a new Writer at the first value, so one snapshot can fill several
    // components.
    Writer writer(values_, map);
    component.fields(writer);
}

} // namespace engine
