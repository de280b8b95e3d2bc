#pragma once
// The drop coin's real scene on a GameHarness, played as a player would: wait for the slide to bring
// the coin to a spot, drop it, let Box2D carry it down until it lands. Shared by the drop-coin tests,
// the slot-distribution tool and the frame benchmark.

#include "GameHarness.h"

#include "engine/Element.h"
#include "engine/Math.h"
#include "games/dropcoin/ControllerDropCoin.h"

#include <array>

namespace games_test {

class DropCoinTable {
public:
    // The board's slot walls in board units (the coin container's x): slot i lies between bounds i
    // and i + 1.
    static constexpr std::array<float, 6> kSlotBounds{-560, -336, -112, 112, 336, 560};
    // Top of the slot dividers in board units: a coin below it is inside a slot.
    static constexpr float kSlotTop = -380;

    // Loads "DropCoin" on `game` and runs its set-up until the slide moves.
    explicit DropCoinTable(GameHarness& game);

    [[nodiscard]] DropGame::ControllerDropCoin& controller() const;
    [[nodiscard]] engine::Element& coin() const;
    [[nodiscard]] bool popupShown() const;
    // Frames until the slide has brought the coin to board x `x` (a multiple of the step within the
    // limits); false when it never gets there.
    [[nodiscard]] bool slideTo(int x);

    struct Fall {
        bool landed = false;      // the popup came up
        float seconds = 0;        // from the drop to the popup
        engine::Vec2 restingAt;   // the coin's board position when it landed
        int bounces = 0;          // times the coin's vertical velocity turned from falling to rising
        float turnedDegrees = 0;  // how far the coin turned on the way
    };
    // Drops the coin where it is (the start entry, as the interstitial gate calls it) and runs frames
    // until the popup shows or `timeoutSeconds` pass.
    Fall dropAndWait(float timeoutSeconds = 20);
    // The slot whose walls hold board x `x`, or -1 outside the board.
    [[nodiscard]] static int slotAt(float x);
    // What slot `index` pays, as its entry prices it.
    [[nodiscard]] std::int32_t payOf(int index) const;

private:
    GameHarness& game_;
};

} // namespace games_test
