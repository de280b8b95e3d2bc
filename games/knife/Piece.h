#pragma once
// One piece of the knife-hit wheel, on each copy of the piece template: its background, icon and
// amount and the entry of Rewards it shows. Its child hit zone (a trigger collider) is what the
// knife's tip meets, so a knife that goes in becomes a child of the piece and turns with it.

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "games/knife/KnifeTypes.h"

#include <cstdint>

namespace HitReward {

class Piece final : public engine::Component {
    PILLOWICK_COMPONENT(Piece)
public:
    engine::Ref<engine::Image> backgroundImage;
    engine::Ref<engine::Image> rewardIcon;
    engine::Ref<engine::Text> rewardAmount;
    KnifeReward rewardCategory = KnifeReward::None;
    std::int32_t index = 0;

    // Shows entry `pieceNo` of the registered controller's Rewards and gives that entry the icon of
    // its category (the last matching icon wins).
    void SetValues(int pieceNo);

    void fields(engine::FieldVisitor& v) override;
};

} // namespace HitReward
