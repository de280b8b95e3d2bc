#pragma once
// The scene of each game id, as the start-up forwarding and the game bar load them.

#include <cstdint>
#include <string_view>

namespace shell {

// "TurnWheel" for 1 up to "LuckyScratch" for 7; empty for any other id.
[[nodiscard]] std::string_view sceneNameOfGame(std::int32_t gameId);

} // namespace shell
