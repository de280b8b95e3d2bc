#pragma once
// What the layers below the shell need from the scene's sound player (shell::myMusic): the button
// click of a normal claim (the Manager) and the win sound of the hourly reward. They find it with
// runtime().find<core::SoundPlayer>() and play nothing where there is none.

namespace core {

class SoundPlayer {
public:
    virtual ~SoundPlayer() = default;
    // The button click (while the sound switch is on).
    virtual void buttonClicked() = 0;
    // The win sound (while the sound switch is on).
    virtual void winClicked() = 0;
};

} // namespace core
