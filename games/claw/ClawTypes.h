#pragma once
// The claw machine's item types with the price of one caught item, and its reward table entry
// (MultiDimensionalArray): which item, its template, and how many of it a board gets.

#include "engine/Element.h"
#include "engine/FieldVisitor.h"
#include "engine/Ref.h"

#include <cstdint>
#include <string>

namespace ClawMachine {

// ControllerClawMachine::RewardEnum.
enum class RewardEnum : std::int32_t {
    None = 0,
    Gold = 1,
    Energy = 2,
    Gem1 = 3,
    Gem2 = 4,
    Gem3 = 5,
    Gem4 = 6,
    Life = 7,
    Star = 8,
};

// Coins for one caught item; 0 for the types that are not priced (None, Energy, Life). The gems are
// priced 4, 3, 2, 5: not in rising order.
[[nodiscard]] constexpr std::int32_t priceOf(RewardEnum type)
{
    switch (type) {
    case RewardEnum::Gold: return 1;
    case RewardEnum::Gem1: return 4;
    case RewardEnum::Gem2: return 3;
    case RewardEnum::Gem3: return 2;
    case RewardEnum::Gem4: return 5;
    case RewardEnum::Star: return 50;
    case RewardEnum::None:
    case RewardEnum::Energy:
    case RewardEnum::Life: return 0;
    }
    return 0;
}

struct MultiDimensionalArray {
    RewardEnum rewardType = RewardEnum::None;
    engine::Ref<engine::Element> rewardPrefab; // carries a Reward and a dynamic body
    std::string icon;                          // shown by the scene only
    std::int32_t minCount = 0;
    std::int32_t maxCount = 0; // the count is drawn from minCount to maxCount - 1
    // Items of this type caught in the current turn. Run-time state: the scene data never sets it.
    std::int32_t rewardAmount = 0;

    void fields(engine::FieldVisitor& v)
    {
        engine::enumField(v, "rewardType", rewardType);
        v.field("rewardPrefab", rewardPrefab);
        v.field("icon", icon);
        v.field("minCount", minCount);
        v.field("maxCount", maxCount);
    }
};

} // namespace ClawMachine
