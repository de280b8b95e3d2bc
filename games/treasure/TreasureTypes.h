#pragma once
// The treasure hunt's reward kinds and one hidden reward of the board (MultiDimensionalRewards).

#include "engine/FieldVisitor.h"

#include <cstdint>
#include <string>

namespace TreasureHunt {

// ControllerTreasureHunt::RewardEnum.
enum class TreasureReward : std::int32_t {
    None = 0,
    Gold = 1,
    Money = 2,
    Skull = 3,
};

struct MultiDimensionalRewards {
    TreasureReward rewardType = TreasureReward::None;
    std::string icon;        // shown in the opened box
    std::string confetiIcon; // the claim's confetti keeps its own texture
    std::int32_t rewardAmount = 0;
    std::int32_t lootboxId = 0; // the box position hiding this reward, dealt when the board is shuffled

    void fields(engine::FieldVisitor& v)
    {
        engine::enumField(v, "rewardType", rewardType);
        v.field("icon", icon);
        v.field("confetiIcon", confetiIcon);
        v.field("rewardAmount", rewardAmount);
        v.field("lootboxId", lootboxId);
    }
};

} // namespace TreasureHunt
