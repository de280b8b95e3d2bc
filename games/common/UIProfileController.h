#pragma once
// The shared part of the per-game profile filters (FortuneWheel::UIProfileController and its
// siblings). Each holds UIProfileElements, (rewardType, UIElement) pairs of display currency and scene
// element, paired by position with the registered controller's reward table. When first enabled it
// runs SetActiveElements, which each game writes by walking its table:
//
//     namespace SlotMachine {
//     class UIProfileController final : public games::UIProfileFilter<DisplayCurrency> {
//         PILLOWICK_COMPONENT(SlotMachine::UIProfileController)   // one registry name per namespace
//     public:
//         void SetActiveElements() override;   // Coin -> FindThatElement(Coin), other -> hideElement(i)
//     };
//     }
//
// The claw machine's filter holds plain elements and uses UIElementList instead.

#include "engine/Component.h"
#include "engine/Element.h"
#include "engine/FieldVisitor.h"
#include "engine/Ref.h"

#include <cstddef>
#include <vector>

namespace games {

template<class RewardType>
struct UIProfileElement {
    RewardType rewardType{};
    engine::Ref<engine::Element> UIElement;

    void fields(engine::FieldVisitor& v)
    {
        engine::enumField(v, "rewardType", rewardType);
        v.field("UIElement", UIElement);
    }
};

// Runs SetActiveElements once, on the first enable.
class UIProfileBase : public engine::Component {
public:
    virtual void SetActiveElements() = 0;
    void onEnable() override
    {
        if (ranOnce_)
            return;
        ranOnce_ = true;
        SetActiveElements();
    }

private:
    bool ranOnce_ = false;
};

template<class RewardType>
class UIProfileFilter : public UIProfileBase {
public:
    std::vector<UIProfileElement<RewardType>> UIProfileElements;

    // Shows every element whose rewardType is `type` (all matches, not only the first).
    void FindThatElement(RewardType type)
    {
        for (auto& entry : UIProfileElements) {
            if (entry.rewardType == type && entry.UIElement)
                entry.UIElement->setActive(true);
        }
    }
    // Hides the element paired with entry `index` of the reward table (nothing when out of range).
    void hideElement(std::size_t index)
    {
        if (index < UIProfileElements.size() && UIProfileElements[index].UIElement)
            UIProfileElements[index].UIElement->setActive(false);
    }

    void fields(engine::FieldVisitor& v) override { v.field("UIProfileElements", UIProfileElements); }
};

// The claw machine's variant: plain scene elements shown or hidden by position.
class UIElementList : public UIProfileBase {
public:
    std::vector<engine::Ref<engine::Element>> UIProfileElements;

    void setElementActive(std::size_t index, bool active)
    {
        if (index < UIProfileElements.size() && UIProfileElements[index])
            UIProfileElements[index]->setActive(active);
    }

    void fields(engine::FieldVisitor& v) override { v.field("UIProfileElements", UIProfileElements); }
};

} // namespace games
