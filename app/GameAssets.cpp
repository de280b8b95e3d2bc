// Generated art and sound of the game layers. Each layer adds one call to its registration function here.

#include "app/GameHooks.h"

#include "engine/AudioLibrary.h"
#include "engine/gfx/SpriteLibrary.h"
#include "shell/ShellComponents.h"

namespace app {

void registerGameAssets(engine::SpriteLibrary& sprites, engine::AudioLibrary& audio)
{
    shell::registerShellAssets(sprites, audio);
}

} // namespace app
