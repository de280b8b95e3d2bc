// The review prompt on the real overlay's InGameReview: when it removes itself, the threshold, the
// one-dollar amount, the store flow and its failures, and low ratings.

#include "RetentionHarness.h"

#include "core/Cons.h"
#include "core/Pref.h"

#include <gtest/gtest.h>

namespace {

using platform::FakeHttpClient;
using retention::InGameReview;
using retention_test::RetentionHarness;

// The defaults describe a player who sees the panel: 10000 coins at 0.0001 are worth 1 dollar,
// above the 0.5 threshold. Each case overrides only what it tests. Designated initializers must
// follow the declaration order, so moving a field breaks the cases that name it.
struct Prompt {
    int review = core::Cons::REVIEW_NONE;
    int open = core::Cons::REVIEWS_OPEN;
    int low = 0;
    float rate = 0.0001f;
    int coins = 10000; // stored balance
    // Pasted unquoted into the JSON answer and read back with `std::stof`, so it must be the text
    // of a number.
    const char* threshold = "0.5";
};

// A harness at a scene whose prompt state is `prompt`, run until the threshold answer is in.
struct PromptScene {
    explicit PromptScene(const Prompt& prompt)
    {
        // The preferences and the scripted answers must be in place before `load`, since the
        // prompt decides from them as the scene starts.
        core::Pref::PREF_IS_REVIEWED.write(h.prefs, prompt.review);
        core::Pref::PREF_IS_REVIEWS_OPEND.write(h.prefs, prompt.open);
        core::Pref::PREF_TIMES_GIVE_LOW_RATE.write(h.prefs, prompt.low);
        core::Pref::PREF_EXCHANGE_NEW.write(h.prefs, prompt.rate);
        core::Pref::PREF_COINS.write(h.prefs, prompt.coins);
        core::Pref::PREF_USER_ID.write(h.prefs, "U42");
        h.http.answerAlways("getCountryReview.php",
            FakeHttpClient::json(std::string(R"({"error":"false","review_start":)") + prompt.threshold + "}"));
        h.acceptWrites();
        h.load("TurnWheel");
        h.frames(2);
    }
    // Null once the prompt has removed itself.
    [[nodiscard]] InGameReview* prompt() const { return h.runtime().scene().findComponent<InGameReview>(); }
    // False both when the panel no longer exists and when it or a parent is inactive, so a removed
    // prompt counts as hidden.
    [[nodiscard]] bool panelShown() const
    {
        engine::Element* panel = h.find("ReviewPrompt/Panel");
        return panel && panel->activeInHierarchy();
    }
    // The extra frame lets the prompt react to the tap. A failed ASSERT leaves only this helper,
    // and the calling test goes on.
    void rate(const char* target)
    {
        ASSERT_TRUE(h.runtime().input().tap(*h.find(std::string("ReviewPrompt/Panel/Card/") + target)));
        h.frames(1);
    }
    RetentionHarness h;
};

TEST(ReviewPrompt, ItRemovesItselfWithoutARequestUnlessTheRewardIsOpenAllowedAndNotTwiceRatedLow)
{
    struct Case {
        const char* what;
        Prompt prompt;
        bool asks;
    };
    // Each case changes one field of the eligible default, so that field alone decides the
    // outcome. One low rating is still tolerated; the second is the limit.
    for (const Case& c : {Case {"open", {}, true},
                          Case {"one low rating", {.low = 1}, true},
                          Case {"two low ratings", {.low = 2}, false},
                          Case {"already reviewed", {.review = core::Cons::REVIEW_DONE}, false},
                          Case {"closed by the server", {.open = core::Cons::REVIEWS_CLOSED}, false}}) {
        PromptScene scene(c.prompt);
        // A prompt that removes itself must do so before asking for the threshold, hence no
        // request at all.
        EXPECT_EQ(scene.h.http.countTo("getCountryReview.php"), c.asks ? 1u : 0u) << c.what;
        EXPECT_EQ(scene.prompt() != nullptr, c.asks) << c.what;
        EXPECT_EQ(scene.h.find("ReviewPrompt") != nullptr, c.asks) << c.what << ": the element goes with it";
    }
}

TEST(ReviewPrompt, ThePanelShowsOnlyAboveTheThresholdAndWithAOneDollarAmount)
{
    struct Case {
        float rate;
        int coins;
        const char* threshold;
        bool shown;
    };
    // The worth is coins times rate: 5000 x 0.0001 is 0.5, which is not above 0.5, while 5001
    // gives 0.5001. The last three cases do pass their threshold (0 > -1, -5 > -10, 0.09 > 0.01),
    // so only the missing one-dollar amount can hide the panel. 1 / 1e-10 is 10000000000, beyond
    // the 32-bit limit of 2147483647.
    for (const Case& c : {Case {0.0001f, 5000, "0.5", false}, // exactly the threshold
                          Case {0.0001f, 5001, "0.5", true},  // one coin more
                          Case {0.0001f, 100, "0.5", false},
                          Case {0.0f, 5000, "-1", false},      // no rate: no one-dollar amount
                          Case {-0.001f, 5000, "-10", false},  // a rate below 0 likewise
                          Case {1e-10f, 900000000, "0.01", false}}) { // 1 / rate passes 32 bits
        PromptScene scene({.rate = c.rate, .coins = c.coins, .threshold = c.threshold});
        EXPECT_EQ(scene.panelShown(), c.shown) << c.rate << " x " << c.coins << " vs " << c.threshold;
        // The threshold is stored whether or not the panel shows.
        EXPECT_FLOAT_EQ(core::Pref::PREF_COUNTRY_REVIEW_START.read(scene.h.prefs), std::stof(c.threshold));
    }
}

TEST(ReviewPrompt, OneDollarIsTheTruncatedSinglePrecisionInverseOfTheRate)
{
    struct Case {
        float rate;
        std::optional<std::int32_t> coins;
    };
    // 0.001f is slightly more than 0.001, so its single precision inverse is about 999.99994 and
    // truncates to 999. Rounding, or the same division on a double 0.001, would give 1000. 0.0003f
    // gives 3333.33, cut to 3333.
    for (const Case& c : {Case {0.0001f, 10000}, Case {0.001f, 999}, Case {0.0003f, 3333}, Case {0.00001f, 100000},
                          Case {0.0f, std::nullopt}, Case {-0.5f, std::nullopt}, Case {1e-10f, std::nullopt}}) {
        PromptScene scene({.rate = c.rate});
        // A rate without a one-dollar amount hides the panel but does not remove the prompt.
        ASSERT_NE(scene.prompt(), nullptr);
        EXPECT_EQ(scene.prompt()->getCoinsEqualOneDollar(), c.coins) << c.rate;
    }
}

TEST(ReviewPrompt, FiveStarsRunTheStoreFlowThenPayOneDollarOnce)
{
    // 5000 coins at 0.001 are worth 5 dollars, well above the threshold, and one dollar pays 999
    // coins.
    PromptScene scene({.rate = 0.001f, .coins = 5000});
    RetentionHarness& h = scene.h;
    ASSERT_TRUE(scene.panelShown());
    retention_test::ModelServer server;
    server.balance = 5000;
    // Held only after the scene has opened, so the opening requests got their scripted answers and
    // `server` decides everything from the tap on.
    h.holdForModel();
    scene.rate("Star5");
    EXPECT_FALSE(scene.panelShown());
    // With the frame inside `rate` this makes 55 frames, about 0.92 s; the next 12 pass the 1 s
    // mark.
    h.frames(54, server);
    EXPECT_EQ(h.review.requests(), 0) << "the store flow waits 1 s";
    h.frames(12, server);
    EXPECT_EQ(h.review.requests(), 1);
    EXPECT_EQ(h.review.launches(), 0);
    // The store answers in two steps: this finishes the request, which leads to the launch, and
    // the second `finish` completes the launch. Only then may the reward be claimed.
    h.review.finish();
    h.frames(1, server);
    EXPECT_EQ(h.review.launches(), 1);
    EXPECT_NE(h.review.launchedTicket(), 0u) << "the launch gets the request's ticket";
    EXPECT_EQ(h.http.countTo("putReview.php"), 0u);
    h.review.finish();
    // Leaves time for several round trips: the review claim first, then the balance sync that
    // credits it.
    h.frames(40, server);

    ASSERT_EQ(h.http.countTo("putReview.php"), 1u);
    const auto* put = h.http.lastRequestTo("putReview.php");
    EXPECT_EQ(put->field("coins"), "999");
    EXPECT_EQ(put->field("user_id"), "U42");
    EXPECT_EQ(server.balance, 5999) << "credited through the claim sync";
    EXPECT_EQ(h.manager().totalGold, 5999);
    EXPECT_EQ(core::Pref::PREF_IS_REVIEWED.read(h.prefs), core::Cons::REVIEW_DONE);
}

TEST(ReviewPrompt, AReviewRewardAnsweredInTheNextSceneIsCreditedThereOnce)
{
    PromptScene scene({.rate = 0.001f, .coins = 5000});
    RetentionHarness& h = scene.h;
    retention_test::ModelServer server;
    server.balance = 5000;
    h.holdForModel();
    scene.rate("Star5");
    // 70 frames pass the 1 s wait, so the store request is pending when `finish` is called.
    h.frames(70, server);
    h.review.finish();
    h.frames(1, server);
    h.review.finish();
    // No server is passed here, so the claim is sent but stays unanswered.
    h.frames(1);
    ASSERT_EQ(h.http.countTo("putReview.php"), 1u);
    ASSERT_EQ(h.http.heldIds().size(), 1u) << "putReview.php is in flight";

    // The scene that sent the claim is gone before the answer arrives. 5000 + 999 gives 5999; a
    // second credit would show as 6998.
    h.load("SlotMachine");
    h.frames(60, server);
    EXPECT_EQ(server.balance, 5999);
    EXPECT_EQ(h.manager().totalGold, 5999);
    EXPECT_EQ(core::Pref::PREF_IS_REVIEWED.read(h.prefs), core::Cons::REVIEW_DONE);
}

TEST(ReviewPrompt, AStoreErrorInEitherStepOrARefusalPaysNothing)
{
    struct Case {
        const char* what;
        bool requestSucceeds;
        bool launchSucceeds;
        const char* putAnswer;
    };
    // Each case fails exactly one step and lets the others succeed, so no other step can be what
    // stops the payment.
    for (const Case& c : {Case {"request error", false, true, R"({"error":"false"})"},
                          Case {"launch error", true, false, R"({"error":"false"})"},
                          Case {"refused", true, true, R"({"error":"true"})"}}) {
        PromptScene scene({});
        RetentionHarness& h = scene.h;
        h.review.requestSucceeds = c.requestSucceeds;
        h.review.launchSucceeds = c.launchSucceeds;
        h.http.answerAlways("putReview.php", FakeHttpClient::json(c.putAnswer));
        // Opening the scene may write balances of its own, so the test compares with the count
        // before the tap instead of with zero.
        std::size_t writes = h.writtenBalances().size();
        scene.rate("Star5");
        h.seconds(1.1f);
        h.review.finish();
        h.frames(1);
        h.review.finish();
        h.frames(40);
        // Only the refused case gets as far as the claim; a store error stops before it. The
        // `std::string` makes this a comparison of text, not of pointers.
        EXPECT_EQ(h.http.countTo("putReview.php"), c.putAnswer == std::string(R"({"error":"true"})") ? 1u : 0u) << c.what;
        EXPECT_EQ(h.writtenBalances().size(), writes) << c.what;
        EXPECT_EQ(core::Pref::PREF_IS_REVIEWED.read(h.prefs), core::Cons::REVIEW_NONE) << c.what;
    }
}

TEST(ReviewPrompt, ALowRatingCountsAndTheSecondClosesThePromptForGood)
{
    // Each visit is a new harness, so the count of earlier low ratings is seeded by hand: 0, 1,
    // then 2.
    for (int visit = 1; visit <= 3; ++visit) {
        Prompt prompt;
        prompt.low = visit - 1;
        PromptScene scene(prompt);
        if (visit == 3) {
            EXPECT_EQ(scene.prompt(), nullptr) << "closed after two low ratings";
            break;
        }
        ASSERT_TRUE(scene.panelShown()) << "visit " << visit;
        // Four stars count as low just as one star does; only five lead to the store.
        scene.rate(visit == 1 ? "Star4" : "Star1");
        EXPECT_FALSE(scene.panelShown());
        EXPECT_EQ(core::Pref::PREF_TIMES_GIVE_LOW_RATE.read(scene.h.prefs), visit);
        // Twice the 1 s wait of the five-star flow, so a store request would have shown up by now.
        scene.h.seconds(2.0f);
        EXPECT_EQ(scene.h.review.requests(), 0) << "nothing goes to the store";
        EXPECT_EQ(scene.h.http.countTo("putReview.php"), 0u);
    }
}

} // namespace
