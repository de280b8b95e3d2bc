// The treasure hunt on its real scene: keys from the gate and their limit, boxes opened and totalled,
// the results after the last key, the claim and the reshuffled board, and the boxes that must not open.

#include "GameHarness.h"

#include "engine/ui/Animator.h"
#include "engine/ui/AudioSource.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "games/treasure/ControllerTreasureHunt.h"
#include "games/treasure/Lootbox.h"
#include "shell/myVFX.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <numeric>
#include <set>
#include <vector>

namespace games_test {
namespace {

using TreasureHunt::ControllerTreasureHunt;
using Reward = ControllerTreasureHunt::RewardEnum;

// The fixture runs each test on a freshly loaded treasure scene and holds the controller that
// scene registered. A test gives itself keys, taps boxes through the input system, lets time pass
// until the reward popup shows, then claims through the manager. Because the board is shuffled,
// boxes are found by the reward they hide, and rewards are matched to boxes by position. Spending
// the last key starts the results, so the number of keys added decides when a round ends.
class TreasureTest : public ::testing::Test {
protected:
    void SetUp() override { enter(); }
    // Kept apart from SetUp so that a test can load the scene again after reseeding. The
    // controller is fetched anew on each load, since a pointer from an earlier load must not be
    // used afterwards.
    void enter()
    {
        game.load("TreasureHunt");
        game.frames(1);
        hunt = ControllerTreasureHunt::ins();
        ASSERT_NE(hunt, nullptr);
    }
    // Calls the controller directly and so skips the play control. Keys beyond the limit are
    // dropped, so the count asked for is not always the count held.
    void addKeys(int count)
    {
        for (int i = 0; i < count; ++i)
            hunt->AddKey();
    }
    // The box position hiding the first reward of this type and amount.
    [[nodiscard]] int positionOf(Reward type, int amount) const
    {
        // lootboxId is the board position, not an index into this list. If two rewards match, the
        // first is returned. With no match the test is marked failed, and the -1 names no box.
        for (const auto& reward : hunt->LootboxRewards) {
            if (reward.rewardType == type && reward.rewardAmount == amount)
                return reward.lootboxId;
        }
        ADD_FAILURE() << "no such reward on the board";
        return -1;
    }
    // A tap on the box's own control, as a finger would.
    bool tapBox(int position) { return game.runtime().input().tap(game.element("Game/Board/Slot" + std::to_string(position))); }
    // Reads the container's first child on each call, so it also finds the box dealt after a
    // claim. The position indexes the list unchecked and must lie on the board.
    [[nodiscard]] engine::Element& box(int position) const
    {
        return *hunt->lootboxContainers[static_cast<std::size_t>(position)]->child(0);
    }
    [[nodiscard]] bool boxOpen(int position) const
    {
        return box(position).get<engine::Animator>()->currentState() == "Loot Box Open";
    }
    [[nodiscard]] bool markerShown(int position) const
    {
        return game.element("Game/Board/Slot" + std::to_string(position) + "/Marker").activeSelf();
    }
    [[nodiscard]] std::string text(std::string_view path) const { return game.element(path).get<engine::Text>()->text; }
    [[nodiscard]] bool popupShown() const { return game.element("Overlay/RewardPopup").activeSelf(); }

    GameHarness game;
    ControllerTreasureHunt* hunt = nullptr;
};

TEST_F(TreasureTest, TheBoardDealsEveryRewardToItsOwnClosedBox)
{
    ASSERT_EQ(hunt->LootboxRewards.size(), hunt->lootboxContainers.size());
    // Sorting the positions and comparing them with 0, 1, 2 and so on proves a one-to-one deal: a
    // box used twice or left out would break the sequence.
    std::vector<std::int32_t> positions;
    for (const auto& reward : hunt->LootboxRewards)
        positions.push_back(reward.lootboxId);
    std::sort(positions.begin(), positions.end());
    std::vector<std::int32_t> expected(positions.size());
    std::iota(expected.begin(), expected.end(), 0);
    EXPECT_EQ(positions, expected);
    for (int p = 0; p < static_cast<int>(positions.size()); ++p) {
        EXPECT_NE(box(p).get<TreasureHunt::Lootbox>(), nullptr);
        EXPECT_FALSE(boxOpen(p));
        EXPECT_FALSE(markerShown(p));
    }
    EXPECT_EQ(text("Game/Keys/Count"), "0/5");
    EXPECT_EQ(game.manager().WHICH_GAME, 6);
}

TEST_F(TreasureTest, HeldKeysPlusOpenedBoxesNeverExceedFive)
{
    engine::Element& limit = *hunt->noMoreKeyLabel;
    engine::Element& noKeys = *hunt->noMoreKeyText;
    EXPECT_TRUE(noKeys.activeSelf());
    // Four keys leave room for one more, so the limit label stays. Of the next three only one is
    // taken, which makes five and hides the label.
    addKeys(4);
    EXPECT_FALSE(noKeys.activeSelf());
    EXPECT_TRUE(limit.activeSelf());
    addKeys(3);
    EXPECT_EQ(hunt->keyCount, 5);
    EXPECT_EQ(text("Game/Keys/Count"), "5/5");
    EXPECT_FALSE(limit.activeSelf()) << "no more keys can be collected";

    ASSERT_TRUE(tapBox(0));
    ASSERT_TRUE(tapBox(1));
    // Two opened boxes and three held keys already make five, so neither of these keys is
    // accepted.
    addKeys(2);
    EXPECT_EQ(hunt->keyCount, 3);
    EXPECT_EQ(hunt->openedLootboxCount, 2);
    EXPECT_EQ(text("Game/Keys/Count"), "3/5");
    // Each tap turns a held key into an opened box and the sum stays at five, so the added key is
    // refused every time. Keys go 2, 1, 0 while opened boxes go 3, 4, 5, and the last one starts
    // the results.
    for (int p = 2; p < 5; ++p) {
        tapBox(p);
        addKeys(1);
        EXPECT_LE(hunt->keyCount + hunt->openedLootboxCount, 5);
    }
    EXPECT_TRUE(hunt->resultsPending());
    EXPECT_EQ(hunt->selectedRewardIds.size(), 5u);
}

TEST_F(TreasureTest, MoneyGoldAndSkullTotalOneHundredThirtyAndDoubleToTwoHundredSixty)
{
    struct Case {
        GameHarness::Claim kind;
        int paid;
    };
    // Gold counts at face value, as the other tests show, so its 30 leaves 100 for the money and
    // the skull together. The second pass runs on the board dealt after the first claim, which is
    // why the positions are looked up again.
    for (Case c : {Case{GameHarness::Claim::Single, 130}, Case{GameHarness::Claim::Doubled, 260}}) {
        addKeys(3);
        tapBox(positionOf(Reward::Money, 2));
        tapBox(positionOf(Reward::Gold, 30));
        // This second separates the last box from the others. If the two-second wait ran from an
        // earlier box, the popup would already be up at the check after 1.95 seconds.
        game.seconds(1.0f);
        tapBox(positionOf(Reward::Skull, 10));
        EXPECT_EQ(hunt->keyCount, 0);
        game.seconds(1.95f);
        EXPECT_FALSE(popupShown()) << "the results wait two seconds after the last key";
        game.seconds(0.1f);
        ASSERT_TRUE(popupShown());
        EXPECT_EQ(text("Overlay/RewardPopup/Card/Amount"), "130");
        // The count of opened boxes is already reset when the popup shows, before any claim.
        EXPECT_EQ(hunt->openedLootboxCount, 0);
        EXPECT_TRUE(game.log.contains("Reward can not be given unless Reward Categorgy selected for this slot... "
                                      "Here reward index: 2"));

        EXPECT_EQ(game.claim(c.kind), c.paid);
        EXPECT_EQ(game.manager().claimedGold, c.paid);
        // The multiplier must be back at 1 after a doubled claim too, or the next round would be
        // paid double.
        EXPECT_EQ(hunt->rewardMultiplier, 1);
        EXPECT_FALSE(popupShown());
        game.frames(1);
    }
}

TEST_F(TreasureTest, TheLastKeyStartsTheResultsWithBoxesLeftClosed)
{
    addKeys(1);
    int opened = positionOf(Reward::Gold, 50);
    tapBox(opened);
    EXPECT_TRUE(boxOpen(opened));
    EXPECT_TRUE(markerShown(opened));
    EXPECT_EQ(box(opened).get<TreasureHunt::Lootbox>()->rewardText->text, "50");
    EXPECT_EQ(box(opened).get<TreasureHunt::Lootbox>()->rewardImage->sprite, "shell/coin");
    // The two labels answer different questions: this one shows because no key is held, the next
    // because one opened box is still below the limit of five.
    EXPECT_TRUE(hunt->noMoreKeyText->activeSelf());
    EXPECT_TRUE(hunt->noMoreKeyLabel->activeSelf());
    game.seconds(2.1f);
    ASSERT_TRUE(popupShown());
    EXPECT_EQ(text("Overlay/RewardPopup/Card/Amount"), "50");
    for (int p = 0; p < 9; ++p) {
        if (p != opened) {
            EXPECT_FALSE(boxOpen(p)) << p;
        }
    }
}

TEST_F(TreasureTest, SkullAndMoneyPlayTheirEffectsAndOnlyTheResultsPlayTheWinSound)
{
    auto& vfx = game.component<shell::myVFX>();
    auto played = [](const engine::Ref<engine::AudioSource>& source) { return source->playedClips().size(); };
    // The clip lists keep growing, so the starting counts are stored and only the increase is
    // checked.
    std::size_t skulls = played(vfx.audio_skull), money = played(vfx.audio_money), wins = played(vfx.audio_coin_win);
    addKeys(3);
    tapBox(positionOf(Reward::Skull, 10));
    EXPECT_EQ(played(vfx.audio_skull), skulls + 1);
    EXPECT_TRUE(vfx.vfx_skull->activeSelf());
    tapBox(positionOf(Reward::Money, 2));
    EXPECT_EQ(played(vfx.audio_money), money + 1);
    tapBox(positionOf(Reward::Gold, 30));
    EXPECT_EQ(played(vfx.audio_skull), skulls + 1);
    EXPECT_EQ(played(vfx.audio_money), money + 1) << "gold plays no effect";
    // 1.9 and then 0.2 seconds fall on either side of the two-second wait, which ties the win
    // sound to the results and not to a box.
    game.seconds(1.9f);
    EXPECT_EQ(played(vfx.audio_coin_win), wins) << "money found in a box plays no win chime";
    game.seconds(0.2f);
    ASSERT_TRUE(popupShown());
    EXPECT_EQ(played(vfx.audio_coin_win), wins + 1);
}

TEST_F(TreasureTest, BoxesThatMustNotOpenChangeNothing)
{
    addKeys(2);
    int first = positionOf(Reward::Gold, 100);
    tapBox(first);
    tapBox(first);
    // No control exists for these positions, so the controller is called directly, once past the
    // end and once below zero.
    hunt->LootboxSelected(42);
    hunt->LootboxSelected(-1);
    EXPECT_EQ(hunt->keyCount, 1) << "an opened box, or a position with no box, uses up no key";
    EXPECT_EQ(hunt->openedLootboxCount, 1);
    EXPECT_EQ(hunt->selectedRewardIds.size(), 1u);

    // The last key is spent: until the board is paid, no box opens, also with a key collected meanwhile.
    int second = positionOf(Reward::Gold, 20);
    tapBox(second);
    // This key raises the count to 1 again, yet the results are already pending, so the third box
    // stays shut and its money is missing from the total: 100 + 20 = 120.
    addKeys(1);
    int third = positionOf(Reward::Money, 3);
    tapBox(third);
    EXPECT_FALSE(boxOpen(third));
    EXPECT_EQ(hunt->keyCount, 1);
    game.seconds(2.1f);
    ASSERT_TRUE(popupShown());
    EXPECT_EQ(text("Overlay/RewardPopup/Card/Amount"), "120");
    core::Manager& manager = game.manager();
    int before = manager.totalGold;
    manager.claimRewardGeneral();
    EXPECT_EQ(manager.totalGold, before + 120);
    EXPECT_EQ(hunt->keyCount, 1) << "the key collected while the board was paid is kept for the next one";
    EXPECT_EQ(text("Game/Keys/Count"), "1/5");
}

TEST_F(TreasureTest, AClaimDealsANewClosedReshuffledBoard)
{
    // The opening board and four later ones make five deals. Asking for at least four different
    // ones tolerates a single chance repeat.
    std::set<std::vector<std::int32_t>> boards{hunt->LootboxIndex};
    core::Manager& manager = game.manager();
    for (int round = 0; round < 4; ++round) {
        addKeys(1);
        int opened = hunt->LootboxRewards[0].lootboxId;
        tapBox(opened);
        game.seconds(2.1f);
        ASSERT_TRUE(popupShown());
        manager.claimRewardGeneral();
        game.frames(1);
        // Exactly one child means the opened box was replaced and does not linger beside the new
        // one.
        EXPECT_EQ(hunt->lootboxContainers[static_cast<std::size_t>(opened)]->childCount(), 1u);
        EXPECT_FALSE(boxOpen(opened));
        EXPECT_FALSE(markerShown(opened));
        EXPECT_TRUE(hunt->selectedRewardIds.empty());
        boards.insert(hunt->LootboxIndex);
    }
    EXPECT_GE(boards.size(), 4u) << "the same box position hides other rewards on later boards";
}

TEST_F(TreasureTest, BoardsFollowTheSeedWithAForwardFisherYates)
{
    std::set<std::vector<std::int32_t>> boards;
    for (std::uint64_t seed : {1u, 2u, 3u, 4u, 5u, 6u}) {
        // The seed must be set before the scene loads, because the board is dealt during the load.
        game.reseed(seed);
        enter();
        engine::Random replay(seed);
        std::vector<std::int32_t> expected(9);
        std::iota(expected.begin(), expected.end(), 0);
        // Position i swaps with one drawn from i to 8, so the draw range shrinks from 0..8 to 0..1
        // over eight draws. The replay matches only if the game draws in the same order with the
        // same ranges, and draws nothing else before the deal.
        for (std::size_t i = 0; i + 1 < expected.size(); ++i)
            std::swap(expected[i], expected[i + static_cast<std::size_t>(replay.intInclusive(0, static_cast<int>(8 - i)))]);
        EXPECT_EQ(hunt->LootboxIndex, expected) << "seed " << seed;
        boards.insert(hunt->LootboxIndex);
    }
    EXPECT_EQ(boards.size(), 6u);
}

TEST_F(TreasureTest, ThePlayControlCollectsAKeyThroughTheGate)
{
    game.runtime().prefs().setInt("ads_coin_start", 1000000);
    ASSERT_TRUE(game.runtime().input().tap(game.element("Game/KeyButton")));
    EXPECT_EQ(hunt->keyCount, 1);
    EXPECT_EQ(text("Game/Keys/Count"), "1/5");
    ASSERT_TRUE(tapBox(0));
    // The key's animation flag is set by the tap itself and has cleared again about a second
    // later.
    EXPECT_TRUE(game.element("Game/Keys/Key").get<engine::Animator>()->getBool("KeyUsed"));
    game.seconds(1.05f);
    EXPECT_FALSE(game.element("Game/Keys/Key").get<engine::Animator>()->getBool("KeyUsed"));
}

} // namespace
} // namespace games_test
