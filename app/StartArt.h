#pragma once
// The art of the start-up splash: a soft vertical gradient for the background and a gold coin.

namespace engine {
class SpriteLibrary;
}

namespace app {

void registerStartArt(engine::SpriteLibrary& sprites);

} // namespace app
