#include "app/RefField.h"

#include "engine/Component.h"

namespace app {

namespace {

// Walks the declaration and keeps the first reference of the wanted name; every other field is skipped.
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

engine::RefBase* findRefField(engine::Component& component, std::string_view name)
{
    RefFinder finder(name);
    component.fields(finder);
    return finder.found();
}

} // namespace app
