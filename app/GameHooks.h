#pragma once
// The points where the game layers plug into the program. Each is one small .cpp file in app/ that a
// layer extends with one call to its own registration function:
//   GameComponents.cpp     component classes for scene data
//   GameAssets.cpp         generated sprites and sound clips
//   GameServices.cpp       game-level services the runtime provides (ad SDK, store review, ...)
//   GameDriverCommands.cpp driver commands for those services (ads, review, scratch, notifications)

#include "app/ServiceKeeper.h"

namespace core {
struct BuildSettings;
}

namespace engine {
class AudioLibrary;
class ComponentRegistry;
class Runtime;
class SpriteLibrary;
}

namespace app {

class Driver;

// How the program runs, for services that behave differently without a window.
enum class RunMode { Windowed, Headless };

void registerGameComponents(engine::ComponentRegistry& registry);
void registerGameAssets(engine::SpriteLibrary& sprites, engine::AudioLibrary& audio);
// Creates the game services, keeps them in `keeper` for the run and hands them to the runtime with
// runtime.provide<T>(). Called after the runtime exists and before the first scene loads.
void registerGameServices(ServiceKeeper& keeper, engine::Runtime& runtime, const core::BuildSettings& settings,
    RunMode mode);
void registerGameDriverCommands(Driver& driver, engine::Runtime& runtime);

} // namespace app
