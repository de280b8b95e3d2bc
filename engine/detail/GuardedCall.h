#pragma once
// Runs one of a component's hooks so that an exception from game code never crosses the main loop:
// it is logged, naming the component and the hook, and the loop goes on. Private to the engine.

#include "engine/Component.h"
#include "engine/Log.h"

#include <exception>
#include <string>

namespace engine::detail {

template<class Hook>
void guarded(Log& log, Component& component, const char* hookName, Hook&& hook)
{
    try {
        hook();
    } catch (const std::exception& error) {
        log.warning(std::string(component.typeName()) + "." + hookName + " failed: " + error.what());
    } catch (...) {
        log.warning(std::string(component.typeName()) + "." + hookName + " failed with an unknown exception");
    }
}

} // namespace engine::detail
