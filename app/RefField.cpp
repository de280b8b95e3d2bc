/*
 * Walks a component's reference fields with a visitor that forwards them to a callback and passes
 * over the rest. findRefField builds on visitRefFields: its callback notes the matching reference
 * and returns true, which ends the forwarding.
 */
#include "app/RefField.h"

#include "engine/Component.h"

namespace app {

namespace {

// Walks the declaration and hands on its references until told to stop; every other field is skipped.
class RefWalker final : public engine::FieldVisitor {
public:
    explicit RefWalker(const std::function<bool(std::string_view, engine::RefBase&)>& visit) : visit_(visit) { }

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
        // field() returns nothing, so it can't break off the component's walk; after a stop the
        // remaining fields still arrive here, and the flag keeps the callback from being called
        // again.
        if (!done_)
            done_ = visit_(name, value);
    }
    void records(std::string_view, engine::RecordList&) override { }
    void refs(std::string_view, engine::RefList&) override { }

private:
    // Held by reference, so the callback must outlive the walker; visitRefFields keeps the walker
    // within its own call.
    const std::function<bool(std::string_view, engine::RefBase&)>& visit_;
    bool done_ = false;
};

} // namespace

void visitRefFields(engine::Component& component, const std::function<bool(std::string_view, engine::RefBase&)>& visit)
{
    RefWalker walker(visit);
    component.fields(walker);
}

engine::RefBase* findRefField(engine::Component& component, std::string_view name)
{
    engine::RefBase* found = nullptr;
    visitRefFields(component, [&](std::string_view fieldName, engine::RefBase& ref) {
        if (fieldName == name)
            found = &ref;
        return found != nullptr;
    });
    return found;
}

} // namespace app
