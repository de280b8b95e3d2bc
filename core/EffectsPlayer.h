#pragma once
// What the Manager needs from the scene's effects player (shell::myVFX, which sits above core): the
// coin-spill effect of a claim. The Manager finds it with scene().findComponent<core::EffectsPlayer>()
// when the scene is created and plays nothing where the scene has none.

namespace core {

class EffectsPlayer {
public:
    virtual ~EffectsPlayer() = default;
    // Shows the coin-spill bursts and plays the coin-spill sound (while the sound switch is on).
    virtual void playCoinsSpil() = 0;
};

} // namespace core
