/*
 * Keeps a tree of elements under a root of its own: it walks the tree, copies subtrees, wakes them
 * and destroys them. Destroying is queued with a life token and carried out later, so code running
 * in the middle of a walk does not lose the element under it. Whether new components wake at once
 * hangs on live_, which instantiate holds down while it builds a copy and teardown switches off.
 */
#include "engine/Scene.h"

#include "engine/ComponentRegistry.h"
#include "engine/Runtime.h"
#include "engine/detail/FieldSnapshot.h"
#include "engine/physics/Physics2D.h"

#include <unordered_map>

namespace engine {

Scene::Scene(Runtime& runtime, std::string name) : runtime_(&runtime), name_(std::move(name))
{
    root_ = std::make_unique<Element>(*this, std::string());
    physics_ = std::make_unique<Physics2D>(*this);
}

Scene::~Scene()
{
    // Does nothing if the scene was torn down earlier. Otherwise the last callbacks run here,
    // while the elements and the physics world all still exist.
    teardown();
    // The elements go before the physics world their bodies live in.
    root_.reset();
    physics_.reset();
}

namespace {
bool visitUntil(Element& element, const std::function<bool(Element&)>& visit)
{
    if (visit(element))
        return true;
    // The count is read again on each pass, so children that `visit` appends are walked too.
    for (std::size_t i = 0; i < element.childCount(); ++i) {
        if (visitUntil(*element.child(i), visit))
            return true;
    }
    return false;
}
}

bool Scene::forEachElementUntil(const std::function<bool(Element&)>& visit) const
{
    // Starts below the root, which is never handed to `visit`.
    for (std::size_t i = 0; i < root_->childCount(); ++i) {
        if (visitUntil(*root_->child(i), visit))
            return true;
    }
    return false;
}

void Scene::forEachElement(const std::function<void(Element&)>& visit) const
{
    forEachElementUntil([&](Element& element) {
        visit(element);
        return false;
    });
}

Component* Scene::findComponentByTypeName(std::string_view typeName) const
{
    Component* found = nullptr;
    forEachElementUntil([&](Element& element) {
        found = element.getByTypeName(typeName);
        return found != nullptr;
    });
    return found;
}

namespace {
// What the first pass of a copy leaves for the second: which copy stands for which original.
struct CopyPlan {
    std::unordered_map<const Element*, Element*> elements;
    std::vector<std::pair<Component*, Component*>> components; // original, copy
};

Element& copyTree(const Element& original, Element& parent, CopyPlan& plan, Runtime& runtime)
{
    // Counted before the copy exists: copying an element into itself must not copy the copy.
    std::size_t childCount = original.childCount();
    Element& copy = parent.createChild(original.name());
    copy.setTag(original.tag());
    copy.setLocalPosition(original.localPosition());
    copy.setLocalRotation(original.localRotation());
    copy.setLocalScale(original.localScale());
    copy.setSize(original.size());
    copy.setActive(original.activeSelf());
    plan.elements[&original] = &copy;
    for (Component* component : original.components()) {
        std::unique_ptr<Component> made = runtime.registry().create(component->typeName());
        if (!made) {
            runtime.log().warning("instantiate: component class '" + std::string(component->typeName())
                + "' is not registered, so the copy of '" + original.path() + "' goes without it;"
                + " register it in the layer's register function");
            // No pair is recorded, so the field pass passes over this component as well.
            continue;
        }
        made->setEnabled(component->enabled());
        // Fields wait for the whole tree, as they may refer to an element whose copy does not
        // exist yet.
        plan.components.emplace_back(component, &copy.addComponent(std::move(made)));
    }
    for (std::size_t i = 0; i < childCount; ++i)
        copyTree(*original.child(i), copy, plan, runtime);
    return copy;
}
}

Element& Scene::instantiate(const Element& original, Element* parent)
{
    Element& target = parent ? *parent : root();
    // The parent may belong to another scene than this one, and it is that scene's live_ that
    // counts.
    Scene& targetScene = target.scene();
    CopyPlan plan;
    Element* copy = nullptr;
    {
        // Fields are set on the whole copy before any of its components wakes.
        WakeSuspension suspension(targetScene);
        copy = &copyTree(original, target, plan, *runtime_);
        // An element inside the copied subtree maps to its copy; one outside it, or null, is not
        // in the plan and stays as it is.
        auto map = [&](Element* element) -> Element* {
            auto it = plan.elements.find(element);
            return it == plan.elements.end() ? element : it->second;
        };
        for (auto& [from, to] : plan.components)
            FieldSnapshot::of(*from).applyTo(*to, map);
    }
    // The suspension has ended, so live_ is back to its earlier value. In a scene that is not live
    // the copy stays asleep.
    if (targetScene.live_)
        copy->wakeTree();
    return *copy;
}

void Scene::queueDestroy(Element& element) { pendingDestroys_.emplace_back(&element, element.lifeToken()); }

// What is still queued after the eighth round waits for the next call.
void Scene::flushDestroys()
{
    // onDestroy may destroy more; those go in the same step, a few rounds at most.
    for (int round = 0; round < 8 && !pendingDestroys_.empty(); ++round) {
        // The batch is moved out first, since callbacks may queue more while it is being walked.
        auto batch = std::move(pendingDestroys_);
        pendingDestroys_.clear();
        for (auto& [element, token] : batch) {
            auto alive = token.lock();
            // The token is tested before the pointer is touched: an element queued twice, or freed
            // along with its parent earlier in the batch, is skipped. So is one without a parent,
            // such as the root.
            if (!alive || !alive->alive || !element->parent())
                continue;
            // Callbacks run while the element still hangs in the tree; only then is it detached
            // and freed.
            element->teardown();
            std::unique_ptr<Element> owned = element->parent()->detachChild(*element);
            owned.reset();
        }
    }
}

void Scene::wake()
{
    // Set before the walk, so that components added by an awake wake too.
    live_ = true;
    root_->wakeTree();
}

void Scene::teardown()
{
    if (tornDown_)
        return;
    // Set before the callbacks, so a nested call returns at once.
    tornDown_ = true;
    live_ = false;
    root_->teardown();
}

} // namespace engine
