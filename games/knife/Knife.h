#pragma once
// The thrown knife, on each knife template. Thrown, it rises by `speed` game units every physics
// step, straight up. The first trigger its tip meets is a piece's hit zone: the knife goes in there
// (it becomes the piece's first child, drawn under the piece's face, and turns with the wheel) and the
// controller slows the wheel down.
//
// A knife that meets nothing is never lost: its flight ends when it reaches the height of the wheel's
// centre, and it is counted in the piece it flew through: the one whose face is nearest to the point
// it was thrown from.

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Routine.h"

namespace engine {
class Element;
}

namespace HitReward {

class Knife final : public engine::Component {
    PILLOWICK_COMPONENT(Knife)
public:
    // Thrown and not yet in a piece.
    [[nodiscard]] bool isFlying() const { return thrown_ && move; }
    [[nodiscard]] float flightSpeed() const { return speed; }

    // Starts the flight (the controller's throw).
    void HitTarget();
    [[nodiscard]] engine::Routine MoveRoutine();

    void fields(engine::FieldVisitor& v) override;
    void onTriggerEnter(engine::Collider2D& other) override;

private:
    // Ends the flight inside `pieceElement`, keeping the knife where it is on screen.
    void stickInto(engine::Element& pieceElement);
    // Whether the knife has reached the wheel's centre without meeting a piece.
    [[nodiscard]] bool passedTheWheel() const;
    [[nodiscard]] engine::Element* nearestPiece() const;

    float speed = 0.4f; // game units per physics step
    bool move = true;
    bool thrown_ = false;
    int flightSteps_ = 0;
    engine::Vec2 launchPosition_;
    // A flight with no wheel to stop it ends after this many steps all the same.
    static constexpr int kMaxFlightSteps = 250;
};

} // namespace HitReward
