/*
 * Turns JSON scene data into a tree of elements in three passes that must keep their order. The
 * first reads the file and its includes, creates elements and components, and only queues each
 * component with a pointer to its JSON. The second moves or drops the elements marked persistent,
 * and the third fills the queued components' fields. Fields come last because a reference may name
 * an element built later or one that has just moved. Failures travel up as false or null with a
 * text in `error`, while smaller problems are logged and building continues.
 */
#include "engine/detail/SceneLoader.h"

#include "engine/ComponentRegistry.h"
#include "engine/Runtime.h"
#include "engine/detail/JsonFieldReader.h"
#include "engine/physics/Physics2D.h"
#include "engine/ui/Button.h"

#include <algorithm>
#include <fstream>
#include <sstream>

namespace engine {

using nlohmann::json;

namespace {

// The stack holds the scene itself as well as its includes, so at most 15 includes can nest below
// the scene file.
constexpr std::size_t kMaxIncludeDepth = 16;

// Scene names come from game code and the driver: plain relative names only, never a way out of the
// scene directory.
bool isSafeSceneName(const std::string& name)
{
    if (name.empty() || name.front() == '/' || name.find('\\') != std::string::npos)
        return false;
    // Checks the name one step at a time: "shell/Overlay" gives "shell" and then "Overlay". The
    // loop also runs when `start` equals the size, so "shell/" yields an empty last step and is
    // refused.
    std::size_t start = 0;
    while (start <= name.size()) {
        std::size_t slash = name.find('/', start);
        std::string_view step = std::string_view(name).substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        if (step.empty() || step == "." || step == "..")
            return false;
        if (slash == std::string::npos)
            break;
        start = slash + 1;
    }
    return true;
}

// Only a whole leading "." or ".." step makes a path relative to the component's own element.
// "../Panel" does, while "..Panel" is looked up from the scene like any other name.
bool isRelativePath(std::string_view path)
{
    return path == "." || path == ".." || path.starts_with("./") || path.starts_with("../");
}

// An element already waiting to be destroyed does not count, so it cannot block a new persistent
// element of the same name.
bool hasLiveTopLevel(const Element& root, const std::string& name)
{
    return std::any_of(root.children().begin(), root.children().end(),
        [&](const Element* child) { return child->name() == name && !child->destroyPending(); });
}

// Writes `out` only when the value is exactly two numbers, so on false the caller's vector is
// unchanged.
bool readVec2(const json& value, Vec2& out)
{
    if (!value.is_array() || value.size() != 2 || !value[0].is_number() || !value[1].is_number())
        return false;
    out = {value[0].get<float>(), value[1].get<float>()};
    return true;
}

} // namespace

SceneLoader::SceneLoader(Runtime& runtime) : runtime_(runtime) { }

// The returned pointer stays valid as more files are read, because appending to a deque does not
// move its elements. Callers rely on this: an outer source is still in use while its includes
// load. A file included twice is read twice, each time with its own document.
const SceneLoader::Source* SceneLoader::readSource(const std::string& name, std::string& error)
{
    if (!isSafeSceneName(name)) {
        error = "scene name \"" + name + "\" is not a plain relative name (like \"TurnWheel\" or \"shell/Overlay\")";
        return nullptr;
    }
    std::filesystem::path file = runtime_.sceneDirectory() / (name + ".json");
    std::string label = file.string();
    std::ifstream stream(file, std::ios::binary);
    if (!stream) {
        error = "cannot read scene file " + label + " (is the scene directory right, and the name spelled as the file?)";
        return nullptr;
    }
    std::stringstream text;
    text << stream.rdbuf();
    // The source joins `sources_` only after parsing succeeds, so a file that fails leaves no
    // entry behind.
    Source source;
    source.label = label;
    try {
        source.document = json::parse(text.str(), nullptr, true, /*ignore_comments=*/true);
    } catch (const json::parse_error& parseError) {
        error = "scene file " + label + " is not valid JSON: " + parseError.what();
        return nullptr;
    }
    sources_.push_back(std::move(source));
    return &sources_.back();
}

// For an included element the scene name is still that of the scene being loaded, while the label
// is the included file, which is where the text to correct stands.
std::string SceneLoader::elementPlace(const Source& source, const Element& element) const
{
    return "scene '" + sceneName_ + "' (" + source.label + "): element '" + element.path() + "'";
}

SceneLoadResult SceneLoader::load(const std::string& sceneName)
{
    SceneLoadResult result;
    sceneName_ = sceneName;
    const Source* source = readSource(sceneName, result.error);
    if (!source)
        return result;
    const json& document = source->document;
    // The "elements" array is the one required key; an empty array is accepted and gives a scene
    // with only its root.
    if (!document.is_object() || !document.contains("elements") || !document["elements"].is_array()) {
        result.error = "scene file " + source->label + " must be an object with an \"elements\" array";
        return result;
    }

    auto scene = std::make_unique<Scene>(runtime_, sceneName);
    scene->live_ = false;
    for (const auto& [key, value] : document.items()) {
        if (key == "elements")
            continue;
        if (key == "name") {
            // A different or non-string name only warns. The scene keeps the name it was loaded
            // by.
            if (!value.is_string() || value.get<std::string>() != sceneName)
                runtime_.log().warning("scene file " + source->label + " says its name is " + value.dump()
                    + "; the scene is called \"" + sceneName + "\" after its file");
        } else if (key == "gravity") {
            Vec2 gravity;
            if (readVec2(value, gravity))
                scene->physics().setGravity(gravity);
            else
                runtime_.log().warning("scene file " + source->label + ": \"gravity\" must be [x, y] in pixels/s^2");
        } else {
            runtime_.log().warning("scene file " + source->label + ": unknown key \"" + key
                + "\" (ignored); the keys are name, gravity, elements");
        }
    }

    // Nothing in the persistent scene wakes while this load runs: the new persistent elements wake
    // with the new scene.
    Scene::WakeSuspension persistentAsleep(runtime_.persistentScene());
    // The scene's own name goes on the stack first, so an include that leads back to it is caught
    // as a cycle.
    includeStack_.push_back(sceneName);
    // On failure the half-built scene is destroyed on return and `result.scene` stays null, which
    // makes ok() false. The persistent scene has not been changed yet, as elements move there only
    // after the whole tree is built.
    if (!buildElements(document["elements"], scene->root(), *source, result.error))
        return result;
    result.scene = std::move(scene);
    // Persistence is settled before fields are set, so a path to a dropped duplicate finds the
    // persistent element that was kept, and components of dropped copies are skipped.
    applyPersistence(result);
    setFields(*result.scene);
    return result;
}

// Stops at the first false, which ends the whole load. A skipped element reports true, so its
// siblings are still built.
bool SceneLoader::buildElements(const json& list, Element& parent, const Source& source, std::string& error)
{
    for (const json& item : list) {
        if (!buildElement(item, parent, source, error))
            return false;
    }
    return true;
}

// Builds the included file's elements directly under `parent`, with no element for the include
// itself. The file may be an object with "elements" or a bare array; its other keys, such as
// "gravity", are not read.
bool SceneLoader::buildInclude(const json& data, Element& parent, const Source& source, std::string& error)
{
    const json& name = data["include"];
    if (!name.is_string()) {
        error = "scene file " + source.label + ": \"include\" takes a scene file name such as \"shell/Overlay\"";
        return false;
    }
    std::string included = name.get<std::string>();
    if (data.size() > 1)
        runtime_.log().warning("scene file " + source.label + ": an include takes no other keys; only \"include\" is read");
    // Only files still being built are on the stack. If A includes B and B includes A, the second
    // A is refused, but A may include B twice side by side because B is popped in between.
    if (std::find(includeStack_.begin(), includeStack_.end(), included) != includeStack_.end()
        || includeStack_.size() >= kMaxIncludeDepth) {
        error = "scene file " + source.label + " includes \"" + included + "\", which includes itself again";
        return false;
    }
    const Source* inner = readSource(included, error);
    if (!inner) {
        error += " (included from " + source.label + ")";
        return false;
    }
    const json* elements = &inner->document;
    if (elements->is_object() && elements->contains("elements"))
        elements = &(*elements)["elements"];
    if (!elements->is_array()) {
        error = "scene file " + inner->label + " (included from " + source.label
            + ") must be an object with an \"elements\" array";
        return false;
    }
    includeStack_.push_back(included);
    bool built = buildElements(*elements, parent, *inner, error);
    includeStack_.pop_back();
    return built;
}

// Returns false only when an include in this element or below it fails. Everything else that is
// wrong here is a warning, and the element is built with what could be read.
bool SceneLoader::buildElement(const json& data, Element& parent, const Source& source, std::string& error)
{
    if (!data.is_object()) {
        runtime_.log().warning("scene file " + source.label + ": an element must be an object, found "
            + data.dump().substr(0, 40) + " (skipped)");
        return true;
    }
    if (data.contains("include"))
        return buildInclude(data, parent, source, error);

    // A missing or non-string name leaves "Element", without a warning.
    std::string name = "Element";
    if (auto it = data.find("name"); it != data.end() && it->is_string())
        name = it->get<std::string>();
    Element& element = parent.createChild(name);
    auto warn = [&](const std::string& text) { runtime_.log().warning(elementPlace(source, element) + ": " + text); };
    auto readNumber = [&](const json& value, const char* key, float& out) {
        if (value.is_number())
            out = value.get<float>();
        else
            warn(std::string("\"") + key + "\" must be a number");
    };
    auto readFlag = [&](const json& value, const char* key, bool& out) {
        if (value.is_boolean())
            out = value.get<bool>();
        else
            warn(std::string("\"") + key + "\" must be true or false");
    };

    // Both flags are gathered here and applied after the loop, so the order of the keys in the
    // file does not matter. An unreadable flag keeps these defaults.
    bool persistent = false;
    bool active = true;
    for (const auto& [key, value] : data.items()) {
        Vec2 vector;
        if (key == "name" || key == "components" || key == "children") {
            continue;
        } else if (key == "tag") {
            if (value.is_string())
                element.setTag(value.get<std::string>());
            else
                warn("\"tag\" must be a string");
        } else if (key == "active") {
            readFlag(value, "active", active);
        } else if (key == "persistent") {
            readFlag(value, "persistent", persistent);
        } else if (key == "rotation") {
            // A value that is not a number leaves 0, and that is what gets set.
            float rotation = 0;
            readNumber(value, "rotation", rotation);
            element.setLocalRotation(rotation);
        } else if (key == "position" || key == "scale" || key == "size") {
            if (!readVec2(value, vector)) {
                warn("\"" + key + "\" must be [x, y]");
                continue;
            }
            if (key == "position")
                element.setLocalPosition(vector);
            else if (key == "scale")
                element.setLocalScale(vector);
            else
                element.setSize(vector);
        } else {
            warn("unknown key \"" + key
                + "\" (ignored); an element takes name, tag, active, persistent, position, rotation, scale, size,"
                  " components, children, or is {\"include\": NAME}");
        }
    }
    element.setActive(active);
    // Elements are recorded before their children, so a persistent parent is handled before a
    // persistent child inside it.
    if (persistent)
        markedPersistent_.emplace_back(&element);

    if (auto it = data.find("components"); it != data.end()) {
        if (it->is_array())
            addComponents(*it, element, source);
        else
            warn("\"components\" must be an array");
    }
    if (auto it = data.find("children"); it != data.end()) {
        if (!it->is_array()) {
            warn("\"children\" must be an array");
            return true;
        }
        // Components were queued before this descent, so `components_` lists a parent's components
        // ahead of its children's, and fields are set in that order.
        return buildElements(*it, element, source, error);
    }
    return true;
}

// Creates the components but leaves their fields alone, since a path in them may name an element
// not built yet.
void SceneLoader::addComponents(const json& list, Element& element, const Source& source)
{
    for (const json& data : list) {
        auto type = data.is_object() ? data.find("type") : data.end();
        if (!data.is_object() || type == data.end() || !type->is_string()) {
            runtime_.log().warning(elementPlace(source, element)
                + ": a component must be an object with a \"type\" naming its class (skipped)");
            continue;
        }
        const std::string& typeName = type->get_ref<const std::string&>();
        std::unique_ptr<Component> made = runtime_.registry().create(typeName);
        if (!made) {
            runtime_.log().warning(elementPlace(source, element) + ": unknown component type '" + typeName
                + "' (skipped); is the class registered by its layer's register function?");
            continue;
        }
        Component& added = element.addComponent(std::move(made));
        // The token tells later whether the component still exists, and `data` points into a
        // document owned by `sources_`. The place text is made now, while the element's path still
        // matches the file; a move to the persistent scene would change it.
        components_.push_back({&added, added.lifeToken(), &data,
            elementPlace(source, element) + " component '" + typeName + "'"});
    }
}

// Works through the marked elements in file order, and each move is visible to the next check. If
// two marked elements are both named "Audio", the first moves and the second is dropped.
void SceneLoader::applyPersistence(SceneLoadResult& result)
{
    Element& persistentRoot = runtime_.persistentScene().root();
    for (Ref<Element>& marked : markedPersistent_) {
        Element* element = marked.get();
        // A marked child of a dropped element was destroyed along with it, so there is nothing
        // left to move.
        if (!element)
            continue;
        if (hasLiveTopLevel(persistentRoot, element->name())) {
            // Already alive from an earlier scene: this copy never wakes.
            std::unique_ptr<Element> dropped = element->parent()->detachChild(*element);
            continue;
        }
        // Ownership passes from the old parent to `moved` and then to the persistent root, but the
        // object stays at its address, so `element` remains usable below.
        std::unique_ptr<Element> moved = element->parent()->detachChild(*element);
        moved->parent_ = &persistentRoot;
        moved->markMoved();
        moved->moveToScene(runtime_.persistentScene());
        // The view must be taken before the next line, which empties `moved`.
        persistentRoot.childViews_.push_back(moved.get());
        persistentRoot.children_.push_back(std::move(moved));
        // Activation depends on the ancestors, so it is worked out again once the new parent is in
        // place.
        element->refreshActivation();
        result.newPersistent.emplace_back(element);
    }
}

// Handles elements of the new scene and those just moved alike, since the queue spans both.
void SceneLoader::setFields(Scene& scene)
{
    Scene& persistent = runtime_.persistentScene();
    for (PendingComponent& pending : components_) {
        auto token = pending.token.lock();
        if (!token || !token->alive)
            continue; // dropped with a duplicate persistent element
        Component& component = *pending.component;
        Element& holder = component.element();
        JsonFieldReader::PathResolver resolve = [&](std::string_view path, std::string& problem) -> Element* {
            if (isRelativePath(path)) {
                if (Element* found = holder.find(path))
                    return found;
                problem = "no element at '" + std::string(path) + "' from '" + holder.path() + "'";
                return nullptr;
            }
            // The new scene is searched before the persistent one, so its element wins when both
            // have one at the same path.
            if (Element* found = scene.find(path))
                return found;
            if (Element* found = persistent.find(path))
                return found;
            problem = "no element at '" + std::string(path) + "' in scene '" + scene.name()
                + "' or among the persistent elements";
            return nullptr;
        };
        // The reader keeps a reference to `resolve`, so both live within this one iteration.
        JsonFieldReader reader(*pending.data, runtime_.log(), pending.where, resolve);
        component.fields(reader);
        // Must follow fields(), because a key counts as unused when no declaration has asked for
        // it. The two names given here are read by the loader itself.
        reader.reportUnusedKeys({"type", "enabled"});
        if (auto it = pending.data->find("enabled"); it != pending.data->end()) {
            if (it->is_boolean())
                component.enabled_ = it->get<bool>();
            else
                runtime_.log().warning(pending.where + ": \"enabled\" must be true or false");
        }
        // A binding that cannot run would only show when the player taps it.
        if (const auto* button = dynamic_cast<const Button*>(&component)) {
            for (const std::string& problem : bindingProblems(*button, runtime_.registry()))
                runtime_.log().error(pending.where + ": " + problem);
        }
    }
}

} // namespace engine
