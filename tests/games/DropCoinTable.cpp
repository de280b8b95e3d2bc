/*
 * Plays turns of the drop coin for the tests: the constructor loads the scene and waits out its
 * set-up, slideTo() runs frames until the coin reaches a spot, and dropAndWait() starts the fall
 * and measures it frame by frame until the popup shows. Controller and coin are looked up anew on
 * each call, since a claimed turn remakes the coin. A missing object throws, while a slide or fall
 * that runs out of frames is told through the return value.
 */
#include "DropCoinTable.h"

#include "engine/physics/Rigidbody2D.h"

#include <cmath>
#include <stdexcept>

namespace games_test {

DropCoinTable::DropCoinTable(GameHarness& game) : game_(game)
{
    game_.load("DropCoin");
    // Five slot displays 0.1 s apart, then the slide.
    game_.seconds(0.6f);
    if (!controller().rewardsSpawned())
        throw std::runtime_error("the drop coin did not finish its set-up");
}

DropGame::ControllerDropCoin& DropCoinTable::controller() const
{
    auto* controller = DropGame::ControllerDropCoin::ins();
    if (!controller)
        throw std::runtime_error("no drop-coin controller registered");
    return *controller;
}

engine::Element& DropCoinTable::coin() const
{
    engine::Element* coin = controller().coinObject.get();
    if (!coin)
        throw std::runtime_error("the drop coin has no coin");
    return *coin;
}

bool DropCoinTable::popupShown() const { return game_.element("Overlay/RewardPopup").activeSelf(); }

bool DropCoinTable::slideTo(int x)
{
    // Two sweeps at most: 2 x (max - min) / 13 frames.
    for (int frame = 0; frame < 200; ++frame) {
        // Looked at before the frame runs, so a coin that is already at x stays there.
        if (std::lround(coin().localPosition().x) == x)
            return true;
        game_.frames(1);
    }
    return false;
}

DropCoinTable::Fall DropCoinTable::dropAndWait(float timeoutSeconds)
{
    Fall fall;
    engine::Element& falling = coin();
    auto* body = falling.get<engine::Rigidbody2D>();
    controller().DropCoin();
    float startRotation = falling.localRotation();
    float lastRotation = startRotation;
    float previousVy = 0;
    int frames = static_cast<int>(timeoutSeconds * 60);
    for (int frame = 1; frame <= frames; ++frame) {
        game_.frames(1);
        float vy = body ? body->velocity().y : 0;
        // The margin of 1 on both sides keeps jitter around zero out: -3 to 2 is a bounce, -0.5 to
        // 2 is not.
        if (previousVy < -1 && vy > 1)
            ++fall.bounces;
        previousVy = vy;
        float rotation = falling.localRotation();
        // Takes the short way round: from 350 to 10 degrees the difference of -340 becomes a step
        // of 20.
        float step = std::remainder(rotation - lastRotation, 360.0f);
        fall.turnedDegrees += std::abs(step);
        lastRotation = rotation;
        if (popupShown()) {
            fall.landed = true;
            fall.seconds = static_cast<float>(frame) / 60.0f;
            fall.restingAt = falling.localPosition();
            break;
        }
    }
    return fall;
}

int DropCoinTable::slotAt(float x)
{
    for (std::size_t i = 0; i + 1 < kSlotBounds.size(); ++i) {
        // The left wall belongs to the slot and the right one to the next: -336 gives slot 1, and
        // 560 gives -1.
        if (x >= kSlotBounds[i] && x < kSlotBounds[i + 1])
            return static_cast<int>(i);
    }
    return -1;
}

std::int32_t DropCoinTable::payOf(int index) const
{
    const auto& entry = controller().RewardSlots.at(static_cast<std::size_t>(index));
    return entry.rewardAmount * DropGame::payoutFactor(entry.rewardType);
}

} // namespace games_test
