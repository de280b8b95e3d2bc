#pragma once
// The drop coin's reward types with their payout factors, and one slot's scene-data record
// (MultiDimensionalArray): what the slot pays and which display the board shows for it.

#include "engine/Element.h"
#include "engine/FieldVisitor.h"
#include "engine/Ref.h"

#include <cstdint>
#include <string>

namespace DropGame {

// ControllerDropCoin::RewardEnum.
enum class DropReward : std::int32_t {
    None = 0,
    Gold = 1,
    Money = 2,
    Gem_1_Red = 3,
    Gem_2_Green = 4,
    Gem_3_Blue = 5,
    Gem_4_Purple = 6,
};

// Coins paid per unit of a slot's amount; 0 for None and for values outside the table.
[[nodiscard]] constexpr std::int32_t payoutFactor(DropReward type)
{
    switch (type) {
    case DropReward::Gold: return 1;
    case DropReward::Money: return 50;
    case DropReward::Gem_1_Red: return 2;
    case DropReward::Gem_2_Green: return 3;
    case DropReward::Gem_3_Blue: return 4;
    case DropReward::Gem_4_Purple: return 5;
    case DropReward::None: break;
    }
    return 0;
}

struct MultiDimensionalArray {
    DropReward rewardType = DropReward::None;
    engine::Ref<engine::Element> rewardPrefab; // carries a Reward
    std::string icon;                          // shown by the display template, not read by code
    std::string confetiIcon;
    std::int32_t rewardAmount = 0;             // the base amount the slot shows

    void fields(engine::FieldVisitor& v)
    {
        engine::enumField(v, "rewardType", rewardType);
        v.field("rewardPrefab", rewardPrefab);
        v.field("icon", icon);
        v.field("confetiIcon", confetiIcon);
        v.field("rewardAmount", rewardAmount);
    }
};

} // namespace DropGame
