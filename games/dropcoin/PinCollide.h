#pragma once
// A pin of the drop-coin board: every collision contact with it knocks on wood (the sound player's
// hitWoodPlay, silent while the sound switch is off). Quick contacts overlap.

#include "engine/Component.h"
#include "engine/Ref.h"
#include "shell/myMusic.h"

class PinCollide final : public engine::Component {
    PILLOWICK_COMPONENT(PinCollide)
public:
    void onCollisionEnter(const engine::Collision2D& collision) override;

private:
    engine::Ref<shell::myMusic> music_; // looked up at the first knock
};
