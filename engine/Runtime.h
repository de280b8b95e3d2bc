#pragma once
// The runtime: owns the current scene and the persistent elements, the clock, the scheduler of
// routines and repeating calls, and references to the platform services. frame(dt) runs one frame,
// in this order:
//   input (see InputRouter) -> finished HTTP requests resume their routines -> start/update -> routines
//   waiting a frame or a timed wait -> fixed steps due (physics, contacts, fixedUpdate, routines
//   waiting a fixed step) -> routines waiting for the end of the frame -> destroys -> scene load.
// Everything runs on this one thread. The persistent elements are walked (and drawn) after the
// current scene's, so they sit above it.

#include "engine/Clock.h"
#include "engine/InputRouter.h"
#include "engine/Log.h"
#include "engine/Math.h"
#include "engine/Random.h"
#include "engine/Scene.h"
#include "engine/detail/BusyCounter.h"

#include <any>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

namespace platform {
class HttpClient;
class Prefs;
class Device;
}

namespace engine {

class Scheduler;
class ComponentRegistry;
class SpriteLibrary;
class AudioLibrary;
class AudioOutput;

struct RuntimeServices {
    Log& log;
    platform::HttpClient& http;
    platform::Prefs& prefs;
    platform::Device& device;
    ComponentRegistry& components;   // component classes by name, for scene data
    SpriteLibrary& sprites;          // generated art by name
    AudioLibrary& audio;             // generated clips by name
    AudioOutput* audioOutput = nullptr; // null: silent (headless)
    std::filesystem::path sceneDirectory; // holds NAME.json for every scene
    std::uint64_t seed = 1;
};

class Runtime {
public:
    explicit Runtime(RuntimeServices services);
    ~Runtime();
    Runtime(const Runtime&) = delete;
    Runtime& operator=(const Runtime&) = delete;

    // One frame of `deltaTime` seconds. Frames of a whole fraction of a second given in double (the
    // headless 1.0 / 60) keep exact game time: 30 of them are 0.5 s, not a sum of rounded steps.
    void frame(double deltaTime);

    // Loads a scene by name at the end of the current frame (as the game does from a component).
    void loadScene(std::string name);
    // Loads at once, between frames (start-up, the driver). False, with a log line, if it fails.
    bool loadSceneNow(const std::string& name);
    [[nodiscard]] Scene& scene() const { return *scene_; }
    // Elements marked persistent survive scene loads; they live in this scene.
    [[nodiscard]] Scene& persistentScene() const { return *persistent_; }
    // Moves a top-level element of the current scene into the persistent scene.
    void makePersistent(Element& element);

    // The first component of type T in the current scene, then among the persistent elements.
    template<class T>
    [[nodiscard]] T* find() const
    {
        if (T* found = scene_->findComponent<T>())
            return found;
        return persistent_->findComponent<T>();
    }
    [[nodiscard]] Component* findByTypeName(std::string_view typeName) const;

    // The pointer and the back key: queued by the frontend, handled in the frame's input step; taps,
    // presses and hit tests for the driver.
    [[nodiscard]] InputRouter& input() const { return *input_; }
    // The application going to the background (true) or coming back (false).
    void setPaused(bool paused);

    [[nodiscard]] const Clock& clock() const { return clock_; }
    [[nodiscard]] Random& random() { return random_; }
    [[nodiscard]] Log& log() const { return services_.log; }
    [[nodiscard]] platform::HttpClient& http() const { return services_.http; }
    [[nodiscard]] platform::Prefs& prefs() const { return services_.prefs; }
    [[nodiscard]] platform::Device& device() const { return services_.device; }
    [[nodiscard]] SpriteLibrary& sprites() const { return services_.sprites; }
    [[nodiscard]] AudioLibrary& audio() const { return services_.audio; }
    [[nodiscard]] AudioOutput* audioOutput() const { return services_.audioOutput; }
    [[nodiscard]] ComponentRegistry& registry() const { return services_.components; }
    [[nodiscard]] const std::filesystem::path& sceneDirectory() const { return services_.sceneDirectory; }
    [[nodiscard]] Scheduler& scheduler() const { return *scheduler_; }

    // Game-level services (the ad SDK, the store review, ...), registered by the app by type.
    template<class T>
    void provide(T& service) { extra_[std::type_index(typeid(T))] = &service; }
    template<class T>
    [[nodiscard]] T* service() const
    {
        auto it = extra_.find(std::type_index(typeid(T)));
        return it == extra_.end() ? nullptr : std::any_cast<T*>(it->second);
    }

    // Pumps HTTP without letting game time pass: finished requests resume their routines.
    void pumpRequests();

private:
    friend class Component;
    void startComponents();
    void updateComponents();
    void runFixedSteps(double deltaTime);
    void loadPendingScene();
    void advanceClock(double deltaTime);

    RuntimeServices services_;
    Clock clock_;
    Random random_;
    std::unique_ptr<Scheduler> scheduler_;
    std::unique_ptr<Scene> scene_;
    std::unique_ptr<Scene> persistent_;
    std::string pendingScene_;
    double fixedAccumulator_ = 0;
    // The current run of frames of one length: time = start + frames / rate while the rate is whole.
    double steadyDelta_ = -1;
    double steadyStart_ = 0;
    double steadyRate_ = 0; // frames a second when whole, else 0: time is then summed frame by frame
    std::uint64_t steadyFrames_ = 0;
    std::unordered_map<std::type_index, std::any> extra_;
    detail::BusyCounter busy_; // while game code runs, loadSceneNow waits for the frame's end
    std::unique_ptr<InputRouter> input_;
    std::vector<Component*> starting_; // reused by the start pass
    bool startsPending_ = false;       // some component was enabled and has not started yet
};

} // namespace engine
