/*
 * Turns the coin's landing into one slot index for the controller. A slot trigger reports it
 * directly, while fixedUpdate watches for a coin that has stopped elsewhere. Both paths end in
 * SetRewardIndex, and collisitonDetected closes both after the first report.
 */
#include "games/dropcoin/CoinObject.h"

#include "engine/Element.h"
#include "engine/Runtime.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "games/dropcoin/ControllerDropCoin.h"

#include <array>
#include <cmath>
#include <string_view>

namespace DropGame {

namespace {

// The position in this list is the reward index, so the order matters: "Slot03" reports 2.
constexpr std::array<std::string_view, 5> kSlotTags{"Slot01", "Slot02", "Slot03", "Slot04", "Slot05"};

} // namespace

void CoinObject::SetRewardIndex(std::int32_t index)
{
    // Set before the controller is looked up, so the coin counts as landed even when there is
    // none.
    collisitonDetected = true;
    ControllerDropCoin* controller = ControllerDropCoin::ins();
    if (!controller)
        return;
    controller->CollectedRewardIndex(index);
    controller->RewardResults();
}

void CoinObject::onTriggerEnter(engine::Collider2D& other)
{
    if (collisitonDetected)
        return;
    for (std::size_t i = 0; i < kSlotTags.size(); ++i) {
        if (other.element().compareTag(kSlotTags[i])) {
            if (ControllerDropCoin* controller = ControllerDropCoin::ins())
                controller->playSlotClink();
            SetRewardIndex(static_cast<std::int32_t>(i));
            return;
        }
    }
}

void CoinObject::fixedUpdate()
{
    auto* body = element().get<engine::Rigidbody2D>();
    if (collisitonDetected || !body || body->bodyType != engine::Rigidbody2D::BodyType::Dynamic) {
        // A coin that is not yet dynamic gathers no rest time while it waits to be dropped.
        restSeconds_ = 0;
        return;
    }
    engine::Vec2 velocity = body->velocity();
    bool atRest = std::hypot(velocity.x, velocity.y) < kRestSpeed && std::abs(body->angularVelocity()) < kRestSpin;
    // Rest must be unbroken: one step at or above either limit starts the time again from 0.
    restSeconds_ = atRest ? restSeconds_ + runtime().clock().fixedDeltaTime : 0;
    if (restSeconds_ < ControllerDropCoin::kRestSeconds)
        return;
    ControllerDropCoin* controller = ControllerDropCoin::ins();
    // The 0 is never used as a slot, since SetRewardIndex returns early without a controller.
    SetRewardIndex(controller ? controller->nearestSlot(element().worldPosition()) : 0);
}

void CoinObject::fields(engine::FieldVisitor& v) { v.field("collisitonDetected", collisitonDetected); }

} // namespace DropGame
