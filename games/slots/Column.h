#pragma once
// One reel: a strip of seven symbol images (row i shows slot type i) that steps one row down every
// 0.1 s and wraps from row 6 back to row 0. The strip is this component's element; its local y is
// -150 x the row in the window. A steered turn ends on the controller's NextSlotIndex after at least
// one full cycle less the distance; an unsteered turn makes a random number of steps.

#include "engine/Component.h"
#include "engine/Element.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "engine/ui/Image.h"

#include <cstdint>
#include <vector>

namespace SlotMachine {

class Column final : public engine::Component {
    PILLOWICK_COMPONENT(Column)
public:
    static constexpr float yValuePerRow = 150.0f;

    // Scene data.
    std::vector<engine::Ref<engine::Image>> rowImages;
    std::int32_t currentSlot = 0;
    std::int32_t minShiftCount = 0;
    std::int32_t maxShiftCount = 1;
    // Copies of the first and last symbols placed beyond the ends of the strip (above row 6 and below
    // row 0), so the window never shows a gap at the wrap; may be empty.
    std::vector<engine::Ref<engine::Image>> wrapImages;
    // Shown while the reel turns (speed streaks over the window); may be null.
    engine::Ref<engine::Element> motionBlur;

    // Run-time state.
    std::int32_t cellCount = 0;
    std::int32_t randomValue = 0;
    std::int32_t randomShiftCount = 0;
    float timeInternal = 0.1f;

    [[nodiscard]] bool ColumnStopped() const { return columnStopped; }
    void StartRotating();
    [[nodiscard]] engine::Routine RotateRoutine();

    void fields(engine::FieldVisitor& v) override;
    void onEnable() override;
    void start() override;

private:
    void showSlotIcons();
    bool columnStopped = true;
    bool iconsShown_ = false;
};

} // namespace SlotMachine
