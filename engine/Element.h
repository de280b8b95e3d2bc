#pragma once
// A node of the scene tree: a name, a tag, an active flag, a 2D transform and components. Positions are
// logical pixels relative to the parent (y up; the scene root sits at the centre of the 720 x 1280
// screen), rotation is degrees about z, counter-clockwise positive. `size` is the rectangle that images,
// texts and taps use, centred on the position, before scale. Children draw after (above) their parent,
// in order. destroy() takes effect at the end of the frame.

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Ref.h"

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Scene;

class Element {
public:
    Element(Scene& scene, std::string name);
    ~Element();
    Element(const Element&) = delete;
    Element& operator=(const Element&) = delete;

    [[nodiscard]] const std::string& name() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }
    [[nodiscard]] const std::string& tag() const { return tag_; }
    void setTag(std::string tag) { tag_ = std::move(tag); }
    [[nodiscard]] bool compareTag(std::string_view tag) const { return tag_ == tag; }

    [[nodiscard]] bool activeSelf() const { return active_; }
    [[nodiscard]] bool activeInHierarchy() const;
    // Sends onEnable / onDisable (and the first awake) to the components whose state changes.
    void setActive(bool active);

    // Transform, local to the parent.
    [[nodiscard]] Vec2 localPosition() const { return position_; }
    void setLocalPosition(Vec2 position);
    [[nodiscard]] float localRotation() const { return rotation_; }
    void setLocalRotation(float degrees);
    [[nodiscard]] Vec2 localScale() const { return scale_; }
    void setLocalScale(Vec2 scale);
    [[nodiscard]] Vec2 size() const { return size_; }
    void setSize(Vec2 size) { size_ = size; }
    // World transform, from the parent chain (kept between changes: see worldStamp).
    [[nodiscard]] Vec2 worldPosition() const;
    void setWorldPosition(Vec2 position);
    [[nodiscard]] float worldRotation() const;
    void setWorldRotation(float degrees);
    [[nodiscard]] Vec2 worldScale() const;
    // Rotates about z by `degrees` (2D: world and local space agree).
    void rotate(float degrees) { setLocalRotation(rotation_ + degrees); }
    // Converts between this element's local space and world space.
    [[nodiscard]] Vec2 toWorld(Vec2 local) const;
    [[nodiscard]] Vec2 toLocal(Vec2 world) const;
    // A number that changes whenever the world transform may have changed since it was last read
    // (this element or one above it moved, turned, scaled or changed parent): lets a caller that
    // derives something from the world transform (a collider's outline) keep it while this holds.
    [[nodiscard]] std::uint64_t worldStamp() const;

    // Tree.
    [[nodiscard]] Element* parent() const { return parent_; }
    [[nodiscard]] const std::vector<Element*>& children() const { return childViews_; }
    [[nodiscard]] Element* child(std::size_t index) const;
    [[nodiscard]] std::size_t childCount() const { return children_.size(); }
    // "A/B/C" below this element; null if any step is missing.
    [[nodiscard]] Element* find(std::string_view path) const;
    // Creates an empty child at the end of the children.
    Element& createChild(std::string name);
    // Moves this element under `parent` (null: the scene root), keeping its local transform.
    void setParent(Element* parent);
    [[nodiscard]] std::size_t siblingIndex() const;
    // Moves this element to the front of its parent's children, so it draws below its siblings.
    void setAsFirstSibling();
    [[nodiscard]] std::string path() const; // "Canvas/Popup/Claim" from the scene root

    // Components.
    template<class T, class... Args>
    T& add(Args&&... args);
    Component& addComponent(std::unique_ptr<Component> component);
    template<class T>
    [[nodiscard]] T* get() const;
    template<class T>
    [[nodiscard]] T* getInChildren() const; // this element first, then depth first
    [[nodiscard]] Component* getByTypeName(std::string_view typeName) const;
    [[nodiscard]] std::vector<Component*> components() const;
    // The components in order, without a copy: good until a component is added to this element, so
    // for walks that call no game code.
    [[nodiscard]] std::span<const std::unique_ptr<Component>> ownedComponents() const { return components_; }
    // The first component of that kind, as get<T>() finds it, without a type check per component.
    [[nodiscard]] Component* firstOfKind(ComponentKind kind) const;

    // Destroyed (with its children and components) at the end of this frame.
    void destroy();
    [[nodiscard]] bool destroyPending() const { return destroyPending_; }

    [[nodiscard]] Scene& scene() const { return *scene_; }
    [[nodiscard]] const std::shared_ptr<LifeToken>& lifeToken() const { return token_; }

private:
    friend class Scene;
    friend class Runtime;
    friend struct RuntimeWalk;
    friend class SceneLoader;
    void refreshActivation(); // recomputes hierarchy activity and notifies components, recursively
    // awake / onEnable for every component of the active part of this subtree that has not had them.
    void wakeTree();
    // onDisable / onDestroy for the subtree, children first, and ends its routines.
    void teardown();
    [[nodiscard]] std::unique_ptr<Element> detachChild(Element& child);
    void moveToScene(Scene& scene);
    [[nodiscard]] bool isAncestorOf(const Element& other) const;
    // The world transform of this element and of everything below it is to be worked out again. A
    // stale element's descendants are all stale, so the marking stops at one already stale.
    void markMoved();
    // Works out the world transform when stale, parents first.
    void refreshWorld() const;

    Scene* scene_;
    std::string name_;
    std::string tag_ = "Untagged";
    bool active_ = true;
    bool activeInHierarchy_ = true;
    bool destroyPending_ = false;
    Vec2 position_;
    float rotation_ = 0;
    Vec2 scale_{1, 1};
    Vec2 size_{100, 100};
    Turn turn_; // of rotation_
    // The world transform, as worldPosition, worldRotation and worldScale work it out from the
    // parent chain, kept until the element or one above it changes.
    mutable Vec2 worldPosition_;
    mutable float worldRotation_ = 0;
    mutable Vec2 worldScale_{1, 1};
    mutable bool worldStale_ = true;
    std::uint64_t worldStamp_ = 0;
    Element* parent_ = nullptr;
    std::vector<std::unique_ptr<Element>> children_;
    std::vector<Element*> childViews_;
    std::vector<std::unique_ptr<Component>> components_;
    std::shared_ptr<LifeToken> token_ = std::make_shared<LifeToken>();
};

template<class T, class... Args>
T& Element::add(Args&&... args)
{
    auto component = std::make_unique<T>(std::forward<Args>(args)...);
    T& added = *component;
    addComponent(std::move(component));
    return added;
}

template<class T>
T* Element::get() const
{
    for (auto& component : components_) {
        if (auto* typed = dynamic_cast<T*>(component.get()))
            return typed;
    }
    return nullptr;
}

template<class T>
T* Element::getInChildren() const
{
    if (auto* own = get<T>())
        return own;
    for (auto& child : children_) {
        if (auto* found = child->getInChildren<T>())
            return found;
    }
    return nullptr;
}

// Ref<T> needs the complete Element and Component types.
template<class T>
void Ref<T>::reset(T* object)
{
    object_ = object;
    token_ = object ? object->lifeToken() : std::weak_ptr<LifeToken>{};
}

template<class T>
bool Ref<T>::bindElement(Element* target)
{
    if (!target) {
        reset(nullptr);
        return true;
    }
    if constexpr (std::is_same_v<T, Element>) {
        reset(target);
        return true;
    } else {
        T* component = target->get<T>();
        reset(component);
        return component != nullptr;
    }
}

template<class T>
Element* Ref<T>::element() const
{
    T* object = get();
    if (!object)
        return nullptr;
    if constexpr (std::is_same_v<T, Element>)
        return object;
    else
        return &object->element();
}

} // namespace engine
