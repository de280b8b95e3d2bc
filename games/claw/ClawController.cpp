/*
 * Runs the claw from steering to the result. The move buttons set a direction that update applies
 * frame by frame; PullingReward then starts the descent and the opening of the arms as two
 * routines side by side. The first foreign contact, seen in onTriggerEnter, clears isPull, which
 * ends the descent, and starts the closing, which in turn starts the rise. The rise ends by asking
 * ControllerClawMachine for the results. ClawPositionReset puts the claw back and gives the move
 * buttons back for the next round.
 */
#include "games/claw/ClawController.h"

#include "core/Pref.h"
#include "engine/Runtime.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "games/claw/ControllerClawMachine.h"

namespace ClawMachine {

void ClawController::onEnable()
{
    if (firstEnabled_)
        return;
    // The rest height is taken once. Enabling the claw again while it is lowered would otherwise
    // record the wrong height, and the rise would stop there.
    firstEnabled_ = true;
    startPositionY = element().localPosition().y;
}

void ClawController::ControlButtons(std::string_view direction)
{
    if (direction != "Left" && direction != "Right")
        return;
    isClawMoving = true;
    moveDirection = direction;
}

void ClawController::ControlButtonPointUp() { isClawMoving = false; }

void ClawController::update()
{
    if (!isClawMoving)
        return;
    // A step is counted per frame, not per second. With a right bound of 200, a claw at 195 still
    // moves to 208 and then stays.
    engine::Vec2 position = element().localPosition();
    // The bound is tested before the move, so the claw may end up to one step beyond it.
    if (moveDirection == "Left" && position.x > static_cast<float>(xMinValue))
        position.x -= kSteerStep;
    else if (moveDirection == "Right" && position.x < static_cast<float>(xMaxValue))
        position.x += kSteerStep;
    else
        return;
    element().setLocalPosition(position);
}

void ClawController::PullingReward()
{
    // Must be set before the routines start: the descent loops only while it is true, and contacts
    // are ignored while it is false.
    isPull = true;
    startRoutine(ClawVerticalMovement(true));
    startRoutine(ClawArmsRoutine(true));
}

engine::Routine ClawController::ClawVerticalMovement(bool isGoingDown)
{
    if (isGoingDown) {
        ClawControlButtonsSettings(false);
        if (engine::Button* button = pullButton ? pullButton->get<engine::Button>() : nullptr)
            button->interactable = false;
        // The loop has no lowest height of its own; it relies on onTriggerEnter to clear isPull.
        while (isPull) {
            engine::Vec2 position = element().localPosition();
            element().setLocalPosition({position.x, position.y - kVerticalStep});
            co_await engine::waitSeconds(kStepWait);
        }
        co_return;
    }
    // Steps up as large as the steps down lead back to the start: ten down from 300 reach 150, and
    // ten up reach 300 again.
    while (element().localPosition().y < startPositionY) {
        engine::Vec2 position = element().localPosition();
        element().setLocalPosition({position.x, position.y + kVerticalStep});
        co_await engine::waitSeconds(kStepWait);
    }
    ControllerClawMachine* controller = ControllerClawMachine::ins();
    if (controller)
        controller->rewardsCollected = true;
    // The catch area is on for a second before the results are asked for, which leaves time for
    // its contacts to be reported.
    ActivateInSideCollider(true);
    co_await engine::waitSeconds(1.0f);
    // Looked up again because the controller may have gone during the wait.
    if ((controller = ControllerClawMachine::ins()))
        controller->RewardResults();
}

engine::Routine ClawController::ClawArmsRoutine(bool isOpenning)
{
    // Opening turns the left arm clockwise and the right arm counter-clockwise; closing undoes it.
    const float leftTurn = isOpenning ? -1.0f : 1.0f;
    // A contact does not stop an opening that is still running. Both routines then finish side by
    // side, and their 45 degrees each way still add up to zero.
    for (int step = 0; step < kArmSteps; ++step) {
        if (clawArmL)
            clawArmL->rotate(leftTurn);
        if (clawArmR)
            clawArmR->rotate(-leftTurn);
        co_await engine::waitSeconds(kStepWait);
    }
    // The rise waits for the last closing step, so the claw does not lift before the arms have
    // shut.
    if (!isOpenning)
        startRoutine(ClawVerticalMovement(false));
}

bool ClawController::isOwnPart(const engine::Element& other) const
{
    // Starts at the element itself and climbs through its parents, so the claw and anything below
    // it count as its own.
    for (const engine::Element* at = &other; at; at = at->parent()) {
        if (at == &element())
            return true;
    }
    return false;
}

void ClawController::onTriggerEnter(engine::Collider2D& other)
{
    // The arms are bodies of their own: the claw's sensor meeting them is not a contact.
    if (!isPull || isOwnPart(other.element()))
        return;
    // Cleared first, so that further contacts in the same pull cannot start a second closing.
    isPull = false;
    if (grabAudio && core::Pref::PREF_SETTINGS_MUSIC.read(runtime().prefs()) == 1)
        grabAudio->play();
    startRoutine(ClawArmsRoutine(false));
}

void ClawController::ClawControlButtonsSettings(bool isActive)
{
    // Covers the two move buttons only; the descent handles pullButton by itself. Missing buttons
    // are skipped.
    for (engine::Element* moveButton : {clawMoveButtonL.get(), clawMoveButtonR.get()}) {
        if (!moveButton)
            continue;
        if (auto* image = moveButton->get<engine::Image>())
            image->raycastTarget = isActive;
        if (auto* button = moveButton->get<engine::Button>())
            button->interactable = isActive;
    }
    if (!isActive)
        isClawMoving = false;
}

void ClawController::ActivateInSideCollider(bool isActive)
{
    if (!clawInside)
        return;
    if (auto* collider = clawInside->get<engine::Collider2D>())
        collider->setEnabled(isActive);
}

void ClawController::ClawPositionReset()
{
    element().setLocalPosition({0, startPositionY});
    // A reset places the claw: it must not sweep across the box (and the new heap's first items) on
    // its way back, as a move by code would.
    for (engine::Element* part : {&element(), clawArmL.get(), clawArmR.get()}) {
        // The elements have their new place by now, so each body takes over the final position.
        // Parts without a body are passed over.
        if (auto* body = part ? part->get<engine::Rigidbody2D>() : nullptr)
            body->syncFromElement();
    }
    // Off again until the next rise ends, so the new heap is not caught early.
    ActivateInSideCollider(false);
    ClawControlButtonsSettings(true);
    isClawMoving = false;
}

void ClawController::fields(engine::FieldVisitor& v)
{
    v.field("pullButton", pullButton);
    v.field("clawMoveButtonL", clawMoveButtonL);
    v.field("clawMoveButtonR", clawMoveButtonR);
    v.field("clawInside", clawInside);
    v.field("clawArmL", clawArmL);
    v.field("clawArmR", clawArmR);
    v.field("xMinValue", xMinValue);
    v.field("xMaxValue", xMaxValue);
    v.field("grabAudio", grabAudio);
    // Run-time state, for the driver and the tests to read.
    v.field("startPositionY", startPositionY);
    v.field("moveDirection", moveDirection);
    v.field("isPull", isPull);
    v.field("isClawMoving", isClawMoving);
}

void ClawController::operations(engine::Operations& ops)
{
    // The direction arrives as text from the caller and goes on unchanged; ControlButtons does the
    // checking.
    ops.addWithArgument("ControlButtons", [this](std::string_view direction) { ControlButtons(direction); });
    ops.add("ControlButtonPointUp", [this] { ControlButtonPointUp(); });
    ops.add("PullingReward", [this] { PullingReward(); });
    ops.add("ClawPositionReset", [this] { ClawPositionReset(); });
}

} // namespace ClawMachine
