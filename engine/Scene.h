#pragma once
// A scene: a named tree of elements loaded from scene data, with its physics world. Unloading the
// scene destroys its elements, which ends their components' routines. The runtime also keeps one
// scene of persistent elements that survive loads.

#include "engine/Element.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Runtime;
class Physics2D;

class Scene {
public:
    Scene(Runtime& runtime, std::string name);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    [[nodiscard]] const std::string& name() const { return name_; }
    [[nodiscard]] Runtime& runtime() const { return *runtime_; }
    // The invisible root; its children are the scene's top-level elements.
    [[nodiscard]] Element& root() const { return *root_; }
    [[nodiscard]] Physics2D& physics() const { return *physics_; }

    // "Canvas/Popup/Claim" from the root; null when missing.
    [[nodiscard]] Element* find(std::string_view path) const { return root_->find(path); }

    // The first component of type T in tree order (active or not), or null.
    template<class T>
    [[nodiscard]] T* findComponent() const;
    template<class T>
    [[nodiscard]] std::vector<T*> findComponents() const;
    [[nodiscard]] Component* findComponentByTypeName(std::string_view typeName) const;
    // Calls `visit` for every element, depth first, parents before children.
    void forEachElement(const std::function<void(Element&)>& visit) const;

    // Deep copy of `original` (children, components and their fields) as the last child of `parent`
    // (null: the root). References inside the copied subtree point at the copies. The copy is active
    // as the original is; its components get awake/onEnable at once when active.
    Element& instantiate(const Element& original, Element* parent);

private:
    friend class Element;
    friend class Component;
    friend class Runtime;
    friend class SceneLoader;

    // While held, components added or activated in this scene do not wake yet (building a tree).
    class WakeSuspension {
    public:
        explicit WakeSuspension(Scene& scene) : scene_(scene), wasLive_(scene.live_) { scene.live_ = false; }
        ~WakeSuspension() { scene_.live_ = wasLive_; }
        WakeSuspension(const WakeSuspension&) = delete;
        WakeSuspension& operator=(const WakeSuspension&) = delete;

    private:
        Scene& scene_;
        bool wasLive_;
    };

    // Stops at the first element for which `visit` answers true.
    bool forEachElementUntil(const std::function<bool(Element&)>& visit) const;
    void queueDestroy(Element& element);
    // Destroys the elements marked destroyed (the frame's last step but the scene load).
    void flushDestroys();
    // awake / onEnable for the whole tree (after loading).
    void wake();
    // onDisable / onDestroy for every element; the scene takes no more game code after this.
    void teardown();

    Runtime* runtime_;
    std::string name_;
    std::unique_ptr<Element> root_;
    std::unique_ptr<Physics2D> physics_;
    bool live_ = true; // components wake as they are added or activated
    bool tornDown_ = false;
    std::vector<std::pair<Element*, std::weak_ptr<LifeToken>>> pendingDestroys_;
};

template<class T>
T* Scene::findComponent() const
{
    T* found = nullptr;
    forEachElementUntil([&](Element& element) {
        found = element.get<T>();
        return found != nullptr;
    });
    return found;
}

template<class T>
std::vector<T*> Scene::findComponents() const
{
    std::vector<T*> found;
    forEachElement([&](Element& element) {
        for (Component* component : element.components()) {
            if (auto* typed = dynamic_cast<T*>(component))
                found.push_back(typed);
        }
    });
    return found;
}

} // namespace engine
