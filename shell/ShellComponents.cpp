/*
 * Enters the shell's component classes in the engine's registry and passes the sprite and audio
 * libraries on to the functions that fill them. The two functions share no state and neither calls
 * the other.
 */
#include "shell/ShellComponents.h"

#include "engine/ComponentRegistry.h"
#include "shell/Background.h"
#include "shell/EffectBurst.h"
#include "shell/Exit.h"
#include "shell/ExitListener.h"
#include "shell/GoToScene.h"
#include "shell/LangSelect.h"
#include "shell/Language.h"
#include "shell/MainSong.h"
#include "shell/PanelSwitch.h"
#include "shell/SceneController.h"
#include "shell/SettingsPanel.h"
#include "shell/art/ShellArt.h"
#include "shell/myMusic.h"
#include "shell/myVFX.h"
#include "shell/socioshare.h"
#include "shell/surveyOpening.h"
#include "shell/sound/ShellSounds.h"

namespace shell {

// One add per class, by type; a new shell component needs its include above and a line here before
// scene data can name it.
void registerShellComponents(engine::ComponentRegistry& registry)
{
    registry.add<myMusic>();
    registry.add<myVFX>();
    registry.add<MainSong>();
    registry.add<EffectBurst>();
    registry.add<GoToScene>();
    registry.add<SceneController>();
    registry.add<Language>();
    registry.add<LangSelect>();
    registry.add<PanelSwitch>();
    registry.add<ExitListener>();
    registry.add<Exit>();
    registry.add<Background>();
    registry.add<surveyOpening>();
    registry.add<SettingsPanel>();
    registry.add<socioshare>();
}

void registerShellAssets(engine::SpriteLibrary& sprites, engine::AudioLibrary& audio)
{
    registerShellSprites(sprites);
    registerShellSounds(audio);
}

} // namespace shell
