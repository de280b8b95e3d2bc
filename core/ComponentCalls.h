#pragma once
// Calls an operation that a component offers to scene controls (its operations() list) by name. The
// balance code uses it for the sound and effects players and the music (shell/), which sit above core
// and cannot be linked from it: `callOperation(myVFX, "playCoinsSpil")`.

#include <string_view>

namespace engine {
class Component;
}

namespace core {

// False when `component` is null or offers no operation of that name.
bool callOperation(engine::Component* component, std::string_view operation, std::string_view argument = {});

} // namespace core
