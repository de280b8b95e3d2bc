#pragma once
// What the Manager needs from the background music (shell::MainSong, which sits above core and
// survives scene loads): starting the current game's track when a game scene starts. The Manager finds
// it with runtime().find<core::MusicPlayer>() and starts nothing where there is none.

namespace core {

class MusicPlayer {
public:
    virtual ~MusicPlayer() = default;
    // Plays the current game's track from its beginning and stops the others, or stops all of them
    // while the sound switch is off.
    virtual void initMainSong() = 0;
};

} // namespace core
