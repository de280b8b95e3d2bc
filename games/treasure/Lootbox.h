#pragma once
// One box of the treasure board, on each copy of the box template: the picture and amount of the
// reward it shows once opened, and its background.

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace TreasureHunt {

class Lootbox final : public engine::Component {
    PILLOWICK_COMPONENT(Lootbox)
public:
    engine::Ref<engine::Image> rewardImage;
    engine::Ref<engine::Text> rewardText;
    engine::Ref<engine::Image> background;

    void fields(engine::FieldVisitor& v) override;
};

} // namespace TreasureHunt
