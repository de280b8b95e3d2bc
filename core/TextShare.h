#pragma once
// What the Manager's share control needs from the scene's share component (shell::socioshare, which
// sits above core): the text share of the game's store address. The Manager finds it with
// scene().findComponent<core::TextShare>() when the control is tapped.

namespace core {

class TextShare {
public:
    virtual ~TextShare() = default;
    // Starts the share of the invitation and the store web address.
    virtual void OnAndroidTextSharingClick() = 0;
};

} // namespace core
