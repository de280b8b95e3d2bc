#pragma once
// The tree walks of the frame and the component and element state they read (started, onEnable sent,
// active in the hierarchy), for the runtime and its input routing. Private to the engine.

#include "engine/Component.h"
#include "engine/Element.h"
#include "engine/Runtime.h"
#include "engine/Scene.h"

#include <memory>
#include <vector>

namespace engine {

// Indexes rather than iterators: hooks may add components and children.
struct RuntimeWalk {
    template<class Visit>
    static void activeComponents(Element& element, Visit& visit)
    {
        if (!element.activeInHierarchy_)
            return;
        for (std::size_t i = 0; i < element.components_.size(); ++i) {
            Component& component = *element.components_[i];
            if (component.enabledNotified_)
                visit(component);
        }
        for (std::size_t i = 0; i < element.children_.size(); ++i)
            activeComponents(*element.children_[i], visit);
    }
    template<class Visit>
    static void activeComponents(Runtime& runtime, Visit visit)
    {
        activeComponents(runtime.scene().root(), visit);
        activeComponents(runtime.persistentScene().root(), visit);
    }
    static bool started(const Component& component) { return component.started_; }
    static bool hasUpdate(const Component& component) { return component.hasUpdate_; }
    static bool hasFixedUpdate(const Component& component) { return component.hasFixedUpdate_; }
    static void markStarted(Component& component) { component.started_ = true; }
    static bool activeAndEnabled(const Component& component) { return component.enabledNotified_; }
    static bool inHierarchy(const Element& element) { return element.activeInHierarchy_; }
    static const std::vector<std::unique_ptr<Element>>& children(const Element& element) { return element.children_; }
};

} // namespace engine
