#pragma once
// The knife hit's reward categories and its two scene-data records: one wheel piece's entry
// (MultiDimensionalArray) and one category icon (CategoryIcons). A category's number is also its
// payout factor: Gold pays the amount once, Gem_4_Purple five times.

#include "engine/FieldVisitor.h"
#include "engine/Math.h"

#include <cstdint>
#include <string>

namespace HitReward {

// ControllerKnifeHit::RewardEnum.
enum class KnifeReward : std::int32_t {
    None = 0,
    Gold = 1,
    Gem_1_Red = 2,
    Gem_2_Green = 3,
    Gem_3_Blue = 4,
    Gem_4_Purple = 5,
};

// The payout factor of a category: its number for Gold .. Gem_4_Purple, 0 for any other.
[[nodiscard]] constexpr std::int32_t payoutFactor(KnifeReward category)
{
    auto value = static_cast<std::int32_t>(category);
    return value >= 1 && value <= 5 ? value : 0;
}

struct MultiDimensionalArray {
    KnifeReward rewardCategory = KnifeReward::None;
    engine::Color backgroundColor{1, 1, 1, 1};
    std::string backgroundSprite;
    std::string rewardIcon; // replaced at wheel build by the category's icon
    std::int32_t rewardAmount = 0;
    std::string confetiIcon;

    void fields(engine::FieldVisitor& v)
    {
        engine::enumField(v, "rewardCategory", rewardCategory);
        v.field("backgroundColor", backgroundColor);
        v.field("backgroundSprite", backgroundSprite);
        v.field("rewardIcon", rewardIcon);
        v.field("rewardAmount", rewardAmount);
        v.field("confetiIcon", confetiIcon);
    }
};

struct CategoryIcons {
    KnifeReward category = KnifeReward::None;
    std::string rewardIcon;

    void fields(engine::FieldVisitor& v)
    {
        engine::enumField(v, "category", category);
        v.field("rewardIcon", rewardIcon);
    }
};

} // namespace HitReward
