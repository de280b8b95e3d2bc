#pragma once
// The fortune wheel's reward categories and its two scene-data records: one wheel entry
// (PieceFeatures) and one category icon (CategoryIcons).

#include "engine/FieldVisitor.h"
#include "engine/Math.h"

#include <cstdint>
#include <string>

namespace FortuneWheel {

// ControllerTurnWheel::RewardEnum.
enum class WheelReward : std::int32_t {
    None = 0,
    Gold = 1,
    Life = 2,
    Energy = 3,
    Gem1 = 4,
    Gem2 = 5,
    Gem3 = 6,
    Gem4 = 7,
    Star = 8,
    Money = 9,
};

struct PieceFeatures {
    WheelReward rewardCategory = WheelReward::None;
    engine::Color backgroundColor{1, 1, 1, 1};
    std::string backgroundSprite;
    std::string rewardIcon; // replaced at build time by the category's icon
    std::int32_t rewardAmount = 0;
    std::int32_t rewardChance = 0; // ascending cumulative bound, 0..99
    std::string confetiIcon;

    void fields(engine::FieldVisitor& v)
    {
        engine::enumField(v, "rewardCategory", rewardCategory);
        v.field("backgroundColor", backgroundColor);
        v.field("backgroundSprite", backgroundSprite);
        v.field("rewardIcon", rewardIcon);
        v.field("rewardAmount", rewardAmount);
        v.field("rewardChance", rewardChance);
        v.field("confetiIcon", confetiIcon);
    }
};

struct CategoryIcons {
    WheelReward category = WheelReward::None;
    std::string rewardIcon;

    void fields(engine::FieldVisitor& v)
    {
        engine::enumField(v, "category", category);
        v.field("rewardIcon", rewardIcon);
    }
};

} // namespace FortuneWheel
