#include "shell/ShellComponents.h"

#include "engine/ComponentRegistry.h"
#include "shell/EffectBurst.h"
#include "shell/GoToScene.h"
#include "shell/MainSong.h"
#include "shell/SceneController.h"
#include "shell/art/ShellArt.h"
#include "shell/myMusic.h"
#include "shell/myVFX.h"
#include "shell/sound/ShellSounds.h"

namespace shell {

void registerShellComponents(engine::ComponentRegistry& registry)
{
    registry.add<myMusic>();
    registry.add<myVFX>();
    registry.add<MainSong>();
    registry.add<EffectBurst>();
    registry.add<GoToScene>();
    registry.add<SceneController>();
}

void registerShellAssets(engine::SpriteLibrary& sprites, engine::AudioLibrary& audio)
{
    registerShellSprites(sprites);
    registerShellSounds(audio);
}

} // namespace shell
