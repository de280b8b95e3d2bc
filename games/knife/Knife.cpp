/*
 * Flies a thrown knife and ends its flight. HitTarget starts MoveRoutine, which lifts the knife
 * once per physics step while `move` is true. A trigger contact, or the height test inside the
 * routine, hands a piece to stickInto, which hangs the knife on it, clears `move` and has the
 * controller slow the wheel. If neither happens, the step limit ends the flight.
 */
#include "games/knife/Knife.h"

#include "engine/Element.h"
#include "engine/physics/Collider2D.h"
#include "games/knife/ControllerKnifeHit.h"
#include "games/knife/Piece.h"

#include <limits>

namespace HitReward {

void Knife::HitTarget()
{
    thrown_ = true;
    flightSteps_ = 0;
    launchPosition_ = element().worldPosition();
    startRoutine(MoveRoutine());
}

engine::Routine Knife::MoveRoutine()
{
    while (move) {
        engine::Element& self = element();
        // One game unit is the world scale of the space the knife flies in.
        float unit = self.parent() ? self.parent()->worldScale().y : 1.0f;
        self.setWorldPosition(self.worldPosition() + engine::Vec2{0, speed * unit});
        co_await engine::nextFixedStep();
        // A contact during the awaited step clears `move` through onTriggerEnter. Without this
        // second test the height check could stick the knife again and slow the wheel twice.
        if (!move)
            break;
        ++flightSteps_;
        if (passedTheWheel()) {
            if (engine::Element* piece = nearestPiece()) {
                stickInto(*piece);
                break;
            }
        }
        // At 0.4 units a step, 250 steps are 100 units. The controller is still told to slow the
        // wheel, as after a hit, but no piece holds the knife.
        if (flightSteps_ >= kMaxFlightSteps) {
            move = false;
            if (ControllerKnifeHit* controller = ControllerKnifeHit::ins())
                controller->SlowDownWheel();
        }
    }
}

void Knife::onTriggerEnter(engine::Collider2D& other)
{
    if (!move)
        return;
    engine::Element* pieceElement = other.element().parent();
    if (!pieceElement || !pieceElement->get<Piece>())
        return;
    stickInto(*pieceElement);
}

void Knife::stickInto(engine::Element& pieceElement)
{
    ControllerKnifeHit* controller = ControllerKnifeHit::ins();
    if (controller)
        controller->PlayHitAnim();
    engine::Element& self = element();
    engine::Vec2 position = self.worldPosition();
    float rotation = self.worldRotation();
    self.setParent(&pieceElement);
    self.setAsFirstSibling();
    // The pose was read before the change of parent and is written back after it, so the knife
    // does not jump on screen.
    self.setWorldPosition(position);
    self.setWorldRotation(rotation);
    move = false;
    if (controller)
        controller->SlowDownWheel();
}

bool Knife::passedTheWheel() const
{
    ControllerKnifeHit* controller = ControllerKnifeHit::ins();
    if (!controller || !controller->wheelParent)
        return false;
    return element().worldPosition().y >= controller->wheelParent->worldPosition().y;
}

engine::Element* Knife::nearestPiece() const
{
    ControllerKnifeHit* controller = ControllerKnifeHit::ins();
    if (!controller || !controller->wheelParent)
        return nullptr;
    // Measured from the launch point: at the wheel's centre the faces around it are about equally
    // far. Squared distances are enough for comparing, and the first child wins a tie.
    engine::Vec2 at = launchPosition_;
    engine::Element* nearest = nullptr;
    float best = std::numeric_limits<float>::max();
    for (engine::Element* child : controller->wheelParent->children()) {
        Piece* piece = child->get<Piece>();
        if (!piece || child->destroyPending())
            continue;
        engine::Element* face = piece->backgroundImage ? &piece->backgroundImage->element() : child;
        engine::Vec2 d = face->worldPosition() - at;
        float distance = d.x * d.x + d.y * d.y;
        if (distance < best) {
            best = distance;
            nearest = child;
        }
    }
    return nearest;
}

void Knife::fields(engine::FieldVisitor& v)
{
    v.field("move", move);
}

} // namespace HitReward
