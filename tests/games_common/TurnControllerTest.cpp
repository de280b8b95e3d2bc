// The shared part of the turn contract: registration of the single controller, the doubling path,
// the rewarded-ad warning, and the profile filters.

#include "SpineHarness.h"

#include "games/common/UIProfileController.h"

#include <gtest/gtest.h>

namespace {

using spine_test::Harness;
using spine_test::WheelController;

// Registration goes to a controller as it is created, and just when no live one holds the place.
// The second one is added while the first lives, so it is passed over, and it isn't promoted when
// the first goes: ins() stays null until the third is created.
TEST(TurnController, FirstLiveControllerRegistersAndADestroyedOneCountsAsNone)
{
    Harness h;
    h.load("Wheel");
    WheelController* first = WheelController::ins();
    ASSERT_NE(first, nullptr);
    auto& second = h.runtime().scene().root().createChild("Second").add<WheelController>();
    EXPECT_EQ(WheelController::ins(), first);

    first->element().destroy();
    // The destroyed element goes at the end of a frame, so one frame must run before ins() can be
    // expected to be null.
    h.frames(1);
    EXPECT_EQ(WheelController::ins(), nullptr);
    auto& third = h.runtime().scene().root().createChild("Third").add<WheelController>();
    EXPECT_EQ(WheelController::ins(), &third);
    EXPECT_NE(WheelController::ins(), &second);
}

// The claim here is 40, doubled to 80, which takes the total from 100 to 180. The multiplier must
// be back at 1 afterwards, or the next claim would be doubled too.
TEST(TurnController, DoubleRewardClaimsTwiceTheAmountAndResetsTheMultiplier)
{
    Harness h;
    h.load("Wheel");
    core::Manager& manager = h.manager();
    manager.totalGold = 100;
    WheelController::ins()->DoubleReward();
    EXPECT_EQ(manager.totalGold, 180);
    EXPECT_EQ(manager.claimedGold, 80);
    EXPECT_EQ(WheelController::ins()->rewardMultiplier, 1);
    EXPECT_TRUE(h.log.contains("Rewards multiplier setted as 2"));
}

TEST(TurnController, CallRewardedAdOnlyWarns)
{
    Harness h;
    h.load("Wheel");
    // The starting total isn't set by this test, so it is read first and compared afterwards.
    int gold = h.manager().totalGold;
    WheelController::ins()->CallRewardedAd();
    ASSERT_FALSE(h.log.lines().empty());
    EXPECT_EQ(h.log.lines().back().level, engine::LogLine::Level::Warning);
    EXPECT_EQ(h.log.lines().back().text,
        "Here you should call your show rewarded ad function and when rewarded ad completed call DoubleReward() function as result.");
    EXPECT_EQ(h.manager().totalGold, gold);
    EXPECT_EQ(h.manager().claimedGold, 0);
}

TEST(TurnController, CreationFindsTheManagerAndTellsItTheGame)
{
    Harness h;
    h.load("Knife");
    EXPECT_EQ(h.manager().WHICH_GAME, 4);
    EXPECT_EQ(spine_test::KnifeController::ins()->manager.get(), &h.manager());
}

enum class Currency { None = 0, Gold = 1, Money = 8 };

// Shows elements by type but hides them by position, so the order of the table matters: a hide
// that comes after a gold entry can switch off an element that entry has just shown.
class TestProfile final : public games::UIProfileFilter<Currency> {
public:
    static constexpr std::string_view kTypeName = "TestProfile";
    [[nodiscard]] std::string_view typeName() const override { return kTypeName; }
    std::vector<Currency> table; // stands in for the registered controller's reward table
    int runs = 0;
    void SetActiveElements() override
    {
        ++runs;
        for (std::size_t i = 0; i < table.size(); ++i) {
            if (table[i] == Currency::Gold)
                FindThatElement(Currency::Gold);
            else
                hideElement(i);
        }
    }
};

TEST(UIProfileFilter, ShowsEveryMatchHidesTheRestByPositionAndRunsOnce)
{
    Harness h;
    h.load("NoGame");
    engine::Element& holder = h.runtime().scene().root().createChild("Profile");
    // Activation is what runs SetActiveElements, and it does so a single time. Keeping the holder
    // inactive holds that run back until the elements and the table are in place.
    holder.setActive(false);
    auto& profile = holder.add<TestProfile>();
    std::vector<engine::Element*> shown;
    for (Currency type : {Currency::Gold, Currency::Money, Currency::Gold, Currency::None}) {
        engine::Element& element = holder.createChild("E");
        element.setActive(type != Currency::Gold); // the gold ones start hidden, the others shown
        profile.UIProfileElements.push_back({type, &element});
        shown.push_back(&element);
    }
    // Entries 0 to 2 hide their paired elements; the gold entry then shows both gold elements.
    profile.table = {Currency::Money, Currency::Money, Currency::Money, Currency::Gold, Currency::Money};
    // The table has five entries for four elements, so the last one calls hideElement(4), a
    // position with no element, and that must do no harm.
    holder.setActive(true);
    EXPECT_EQ(profile.runs, 1);
    EXPECT_TRUE(shown[0]->activeSelf());
    EXPECT_FALSE(shown[1]->activeSelf());
    EXPECT_TRUE(shown[2]->activeSelf());
    EXPECT_TRUE(shown[3]->activeSelf()); // paired with the gold entry, left alone
    // Switching the holder off and on again must not repeat the pass.
    holder.setActive(false);
    holder.setActive(true);
    EXPECT_EQ(profile.runs, 1);
}

} // namespace
