#pragma once
// Builds a scene from its scene data, scenes/<Name>.json (format: docs/scene-data.md). The whole tree
// is built and every field set before any component wakes; the caller (Runtime::loadSceneNow) swaps
// the scenes and wakes the new one. Elements marked "persistent" move to the runtime's persistent
// scene, unless one of that name is already there: then the new one is dropped unwoken, which keeps
// the long-lived components single. A file that cannot be read or parsed fails the load with a message
// naming it; anything smaller (an unknown class, field or path) is a warning and the load goes on. A
// button binding whose class is not registered or does not offer the operation is an error in the log
// naming the scene, the element and the binding; the load goes on.
// Private to the engine.

#include "engine/Element.h"
#include "engine/Ref.h"
#include "engine/Scene.h"

#include <nlohmann/json.hpp>

#include <deque>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class Runtime;

struct SceneLoadResult {
    std::unique_ptr<Scene> scene;            // built and its fields set, not awake yet
    std::vector<Ref<Element>> newPersistent; // moved into the persistent scene by this load, not awake yet
    std::string error;                       // why the load failed, naming the file

    [[nodiscard]] bool ok() const { return scene != nullptr; }
};

class SceneLoader {
public:
    explicit SceneLoader(Runtime& runtime);

    [[nodiscard]] SceneLoadResult load(const std::string& sceneName);

private:
    struct Source {
        std::string label; // the file, for messages
        nlohmann::json document;
    };
    struct PendingComponent {
        Component* component = nullptr;
        std::weak_ptr<LifeToken> token;
        const nlohmann::json* data = nullptr;
        std::string where; // "scene 'X' (file): element 'A/B' component 'Manager'"
    };

    [[nodiscard]] const Source* readSource(const std::string& name, std::string& error);
    [[nodiscard]] bool buildElements(const nlohmann::json& list, Element& parent, const Source& source,
        std::string& error);
    [[nodiscard]] bool buildElement(const nlohmann::json& data, Element& parent, const Source& source,
        std::string& error);
    [[nodiscard]] bool buildInclude(const nlohmann::json& data, Element& parent, const Source& source,
        std::string& error);
    void addComponents(const nlohmann::json& list, Element& element, const Source& source);
    void applyPersistence(SceneLoadResult& result);
    void setFields(Scene& scene);
    [[nodiscard]] std::string elementPlace(const Source& source, const Element& element) const;

    Runtime& runtime_;
    std::string sceneName_;
    std::deque<Source> sources_; // a deque: the components keep pointers into the documents
    std::vector<std::string> includeStack_;
    std::vector<PendingComponent> components_;
    std::vector<Ref<Element>> markedPersistent_;
};

} // namespace engine
