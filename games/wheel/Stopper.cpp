/*
 * Reacts to wheel pins passing the pointer: it drives the tick animation and copies the passing
 * piece's icon and amount into the controller's header. The piece is found through the pin's
 * parent, and its index selects the entry.
 */
#include "games/wheel/Stopper.h"

#include "engine/Element.h"
#include "engine/physics/Collider2D.h"
#include "games/wheel/ControllerTurnWheel.h"
#include "games/wheel/PieceObject.h"

#include <string>

namespace FortuneWheel {

namespace {
constexpr std::string_view kPinTag = "PinPoint";
}

void Stopper::onEnable()
{
    // Enabling can happen repeatedly, but the animator is looked up once. The result replaces any
    // anim set by scene data.
    if (lookedUp_)
        return;
    lookedUp_ = true;
    anim = element().get<engine::Animator>();
}

void Stopper::onTriggerEnter(engine::Collider2D& other)
{
    engine::Element& pin = other.element();
    if (!pin.compareTag(kPinTag))
        return;
    if (anim)
        anim->setBool("isPlay", true);
    engine::Element* pieceElement = pin.parent();
    PieceObject* piece = pieceElement ? pieceElement->get<PieceObject>() : nullptr;
    ControllerTurnWheel* controller = ControllerTurnWheel::ins();
    // Checked after the animation starts, so the pointer ticks even when the piece or its entry
    // cannot be found.
    if (!piece || !controller || piece->index < 0 ||
        static_cast<std::size_t>(piece->index) >= controller->PiecesOfWheel.size())
        return;
    const PieceFeatures& entry = controller->PiecesOfWheel[static_cast<std::size_t>(piece->index)];
    if (controller->rewardImageHeader)
        controller->rewardImageHeader->sprite = entry.rewardIcon;
    // Shows the entry's bare amount, without the price and multiplier that the popup applies.
    if (controller->rewardTextHeader)
        controller->rewardTextHeader->text = std::to_string(entry.rewardAmount);
}

void Stopper::onTriggerExit(engine::Collider2D& other)
{
    if (!other.element().compareTag(kPinTag))
        return;
    if (anim)
        anim->setBool("isPlay", false);
}

void Stopper::fields(engine::FieldVisitor& v)
{
    v.field("anim", anim);
}

} // namespace FortuneWheel
