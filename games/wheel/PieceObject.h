#pragma once
// One piece of the fortune wheel, on each copy of the piece template: its background, icon and amount
// and the entry it shows. Its child pin (tag "PinPoint") tells the pointer which piece passes.

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "games/wheel/WheelTypes.h"

#include <cstdint>

namespace FortuneWheel {

class PieceObject final : public engine::Component {
    PILLOWICK_COMPONENT(PieceObject)
public:
    engine::Ref<engine::Image> backgroundImage;
    engine::Ref<engine::Image> rewardIcon;
    engine::Ref<engine::Text> rewardAmount;
    WheelReward rewardCategory = WheelReward::None;
    std::int32_t index = 0;

    // Shows entry `pieceNo` of the registered controller's PiecesOfWheel and gives that entry the
    // icon of its category.
    void SetValues(int pieceNo);

    void fields(engine::FieldVisitor& v) override;
};

} // namespace FortuneWheel
