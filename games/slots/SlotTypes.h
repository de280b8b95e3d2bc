#pragma once
// The slot machine's reward categories and its scene-data records: one slot type
// (MultiDimensionalArray) and one row of the prize list panel (RewarTable).

#include "engine/FieldVisitor.h"
#include "engine/Ref.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

#include <cstdint>
#include <string>
#include <vector>

namespace SlotMachine {

// ControllerSlotMachine::RewardEnum.
enum class SlotReward : std::int32_t {
    None = 0,
    Coin = 1,
    Diamond = 2,
};

struct MultiDimensionalArray {
    SlotReward rewardCategory = SlotReward::None;
    std::int32_t rewardValue = 0;
    std::int32_t rewardChance = 0; // kept in the data; the game does not read it
    std::string slotIcon;

    void fields(engine::FieldVisitor& v)
    {
        engine::enumField(v, "rewardCategory", rewardCategory);
        v.field("rewardValue", rewardValue);
        v.field("rewardChance", rewardChance);
        v.field("slotIcon", slotIcon);
    }
};

struct RewarTable {
    std::vector<engine::Ref<engine::Image>> rewardImages; // three
    engine::Ref<engine::Text> rewardText;
    engine::Ref<engine::Image> rewardCurrencyIcon;

    void fields(engine::FieldVisitor& v)
    {
        v.field("rewardImages", rewardImages);
        v.field("rewardText", rewardText);
        v.field("rewardCurrencyIcon", rewardCurrencyIcon);
    }
};

} // namespace SlotMachine
