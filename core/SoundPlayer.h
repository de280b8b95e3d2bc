#pragma once
// What the Manager needs from the scene's sound player (shell::myMusic, which sits above core): the
// button click of a normal claim. The Manager finds it with runtime().find<core::SoundPlayer>() and
// plays nothing where there is none.

namespace core {

class SoundPlayer {
public:
    virtual ~SoundPlayer() = default;
    // The button click (while the sound switch is on).
    virtual void buttonClicked() = 0;
};

} // namespace core
