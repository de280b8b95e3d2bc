#pragma once
// The automation driver's `scratch` command: scratches the scene's card with its own brush, row after
// row across the cover as a player's finger would, until the card's erase progress reaches at least
// the given fraction (or the whole cover has been gone over), then answers the progress reached. No
// game time passes: the game sees the scratched card in its next frame. Refused, changing nothing,
// when the scene has no card, while the card's input is off, and for a fraction outside 0..1.
//
//     {"cmd":"scratch","progress":0.6}  ->  {"ok":true,"progress":0.6021}

#include <nlohmann/json.hpp>

namespace engine {
class Runtime;
}

namespace LuckyScratch {

[[nodiscard]] nlohmann::json driveScratch(engine::Runtime& runtime, const nlohmann::json& command);

} // namespace LuckyScratch
