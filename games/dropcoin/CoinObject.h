#pragma once
// The falling coin. Its first contact with a slot trigger (tag "Slot01" ... "Slot05") tells the
// controller where it landed; later slot contacts (a bounce into the neighbouring slot) are ignored.
// A dropped coin that comes to rest outside every slot for ControllerDropCoin::kRestSeconds is
// counted in the nearest slot, so no turn is left open.

#include "engine/Component.h"

#include <cstdint>

namespace DropGame {

class CoinObject final : public engine::Component {
    PILLOWICK_COMPONENT(CoinObject)
public:
    // Below these speeds (pixels and degrees per second) a coin counts as at rest.
    static constexpr float kRestSpeed = 4.0f;
    static constexpr float kRestSpin = 10.0f;

    bool collisitonDetected = false;

    // Marks the coin landed and hands slot `index` to the controller's RewardResults.
    void SetRewardIndex(std::int32_t index);

    void onTriggerEnter(engine::Collider2D& other) override;
    void fixedUpdate() override;
    void fields(engine::FieldVisitor& v) override;

private:
    float restSeconds_ = 0;
};

} // namespace DropGame
