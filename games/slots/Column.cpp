#include "games/slots/Column.h"

#include "engine/Element.h"
#include "engine/Runtime.h"
#include "games/slots/ControllerSlotMachine.h"

#include <cmath>
#include <cstdlib>

namespace SlotMachine {

void Column::onEnable()
{
    showSlotIcons();
}

void Column::start()
{
    // The controller may come after the reels in the tree; it is registered by now.
    showSlotIcons();
}

void Column::showSlotIcons()
{
    ControllerSlotMachine* controller = ControllerSlotMachine::ins();
    if (iconsShown_ || !controller)
        return;
    iconsShown_ = true;
    const auto& types = controller->SlotTypes;
    for (std::size_t i = 0; i < types.size() && i < rowImages.size(); ++i) {
        if (rowImages[i])
            rowImages[i]->sprite = types[i].slotIcon;
    }
    // The copy below row 0 shows the last type, the copy above row 6 the first.
    if (!types.empty() && wrapImages.size() >= 2) {
        if (wrapImages[0])
            wrapImages[0]->sprite = types.back().slotIcon;
        if (wrapImages[1])
            wrapImages[1]->sprite = types.front().slotIcon;
    }
}

void Column::StartRotating()
{
    cellCount = 0;
    randomShiftCount = runtime().random().intInclusive(minShiftCount, maxShiftCount - 1);
    startRoutine(RotateRoutine());
}

engine::Routine Column::RotateRoutine()
{
    columnStopped = false;
    timeInternal = 0.1f;
    if (motionBlur)
        motionBlur->setActive(true);
    ControllerSlotMachine* controller = ControllerSlotMachine::ins();
    auto typeCount = static_cast<std::int32_t>(controller ? controller->SlotTypes.size() : 7);
    // Steering needs slot types to count in; a table left empty in the scene data turns at random.
    if (controller && controller->NextSlotSelected() && typeCount > 0) {
        cellCount = controller->NextSlotIndex() - currentSlot + typeCount;
        randomValue = cellCount + typeCount * (randomShiftCount / typeCount);
    } else {
        randomValue = runtime().random().intInclusive(minShiftCount, maxShiftCount - 1);
    }
    engine::Element& strip = element();
    for (std::int32_t step = 0; step < randomValue; ++step) {
        engine::Vec2 position = strip.localPosition();
        if (std::abs(position.y / yValuePerRow) == 6.0f)
            position.y += 6 * yValuePerRow;
        else
            position.y -= yValuePerRow;
        strip.setLocalPosition(position);
        co_await engine::waitSeconds(timeInternal);
    }
    // Nearest row, ties to even.
    currentSlot = static_cast<std::int32_t>(std::nearbyint(-(strip.localPosition().y / yValuePerRow)));
    columnStopped = true;
    if (motionBlur)
        motionBlur->setActive(false);
}

void Column::fields(engine::FieldVisitor& v)
{
    v.field("rowImages", rowImages);
    v.field("currentSlot", currentSlot);
    v.field("minShiftCount", minShiftCount);
    v.field("maxShiftCount", maxShiftCount);
    v.field("wrapImages", wrapImages);
    v.field("motionBlur", motionBlur);
    // Run-time state, for the driver and the tests to read.
    v.field("cellCount", cellCount);
    v.field("randomValue", randomValue);
    v.field("randomShiftCount", randomShiftCount);
    v.field("columnStopped", columnStopped);
}

} // namespace SlotMachine
