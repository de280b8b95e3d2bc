/*
 * Decides whether to offer a rating panel and carries out the player's choice. onEnable leads to
 * checkReview, which either destroys the element or starts getCountryReview; that routine stores
 * the server's threshold and shows the panel if the balance is worth more. Five stars run review
 * through the store's two steps and then start PutReview on the carrier, while a lower rating only
 * raises a stored count. The stored exchange rate decides both what the balance is worth and how
 * many coins the reward has.
 */
#include "retention/InGameReview.h"

#include "core/Cons.h"
#include "core/Manager.h"
#include "core/Pref.h"
#include "core/ServerAnswer.h"
#include "core/ServerClient.h"
#include "engine/Runtime.h"
#include "platform/Prefs.h"
#include "retention/RewardCarrier.h"

#include <cmath>
#include <memory>

namespace retention {

namespace {

// One store step as the routine waits for it: filled in by the store's completion, which may come
// after the routine is gone (the state is shared, never the routine's frame).
struct StoreStep {
    // The routine polls this flag. The error starts as kNoError, so it means something only once
    // done is true.
    bool done = false;
    platform::ReviewErrorCode error = platform::kNoError;
    platform::ReviewTicket ticket;
};

// One above the largest 32-bit signed integer. That integer itself has no exact float, so amounts
// are tested as strictly below this bound.
constexpr float kOutside32Bits = 2147483648.0f;

} // namespace

void InGameReview::fields(engine::FieldVisitor& v)
{
    v.field("ReviewPanel", ReviewPanel);
    v.field("review_start", review_start);
}

void InGameReview::operations(engine::Operations& ops)
{
    ops.add("fiveStars", [this] { fiveStars(); });
    ops.add("fourStarsAndBelow", [this] { fourStarsAndBelow(); });
}

void InGameReview::onEnable()
{
    // Enabling the component again must not repeat the check or send a second request.
    if (checked_)
        return;
    checked_ = true;
    checkReview();
}

void InGameReview::checkReview()
{
    platform::Prefs& prefs = runtime().prefs();
    std::int32_t isReviewed = core::Pref::PREF_IS_REVIEWED.read(prefs);
    std::int32_t open = core::Pref::PREF_IS_REVIEWS_OPEND.read(prefs);
    std::int32_t low = core::Pref::PREF_TIMES_GIVE_LOW_RATE.read(prefs);
    if (isReviewed == core::Cons::REVIEW_NONE && low <= 1 && open == core::Cons::REVIEWS_OPEN)
        startRoutine(getCountryReview());
    else
        element().destroy();
}

engine::Routine InGameReview::getCountryReview()
{
    core::ServerAnswer answer = core::ServerAnswer::fromJson(co_await engine::request(core::ServerClient::of(runtime()).getCountryReview()));
    // An unreachable server is logged and other refusals end quietly; in both cases the panel is
    // not shown and the stored threshold stays.
    if (answer.unreachable()) {
        runtime().log().info("Review threshold: " + answer.describe());
        co_return;
    }
    if (!answer.accepted())
        co_return;
    std::optional<float> threshold = answer.decimal("review_start");
    if (!threshold)
        co_return;
    review_start = *threshold;
    platform::Prefs& prefs = runtime().prefs();
    // Stored before the balance is compared, so the threshold is kept even when the panel is not
    // shown.
    core::Pref::PREF_COUNTRY_REVIEW_START.write(prefs, review_start);
    float dollars = getRealMoneyFromGold(core::Pref::PREF_COINS.read(prefs));
    // At a rate of 0.25, 20 coins are worth 5 dollars and do not pass a threshold of 5, while 21
    // coins are worth 5.25 and do. The second test asks only whether a one-dollar amount exists,
    // so that no panel promises a reward that cannot be worked out.
    if (dollars > review_start && getCoinsEqualOneDollar() && ReviewPanel)
        ReviewPanel->setActive(true);
}

void InGameReview::fiveStars()
{
    // The lookup may find no service; review tests the pointer after its delay, before the first
    // use.
    _reviewManager = runtime().service<platform::StoreReview>();
    hidePanel();
    startRoutine(review());
}

void InGameReview::fourStarsAndBelow()
{
    platform::Prefs& prefs = runtime().prefs();
    // The count is compared only in checkReview, so a second low rating takes effect when a
    // component next runs that check.
    core::Pref::PREF_TIMES_GIVE_LOW_RATE.write(prefs, core::Pref::PREF_TIMES_GIVE_LOW_RATE.read(prefs) + 1);
    hidePanel();
}

void InGameReview::hidePanel()
{
    if (ReviewPanel)
        ReviewPanel->setActive(false);
}

engine::Routine InGameReview::review()
{
    co_await engine::waitSeconds(kStoreFlowDelaySeconds);
    if (!_reviewManager) {
        runtime().log().warning("No store review: the app provides one with runtime.provide<platform::StoreReview>()");
        co_return;
    }
    auto requested = std::make_shared<StoreStep>();
    _reviewManager->requestReviewFlow([requested](platform::ReviewErrorCode error, platform::ReviewTicket ticket) {
        *requested = {true, error, ticket};
    });
    // The completion arrives from the main loop, so the routine has to give up the frame between
    // looks; waiting without yielding would keep it from ever arriving.
    while (!requested->done)
        co_await engine::nextFrame();
    if (requested->error != platform::kNoError) {
        runtime().log().info("Store review: the request failed with code " + std::to_string(requested->error));
        co_return;
    }
    _playReviewInfo = requested->ticket;
    auto launched = std::make_shared<StoreStep>();
    _reviewManager->launchReviewFlow(*_playReviewInfo, [launched](platform::ReviewErrorCode error) {
        launched->done = true;
        launched->error = error;
    });
    while (!launched->done)
        co_await engine::nextFrame();
    _playReviewInfo.reset();
    if (launched->error != platform::kNoError) {
        runtime().log().info("Store review: the launch failed with code " + std::to_string(launched->error));
        co_return;
    }
    // The rate is read again because it may have changed since the panel was offered. The amount
    // is fixed here and passed by value, so the coins sent to the server and the coins credited
    // are the same number.
    std::optional<std::int32_t> coins = getCoinsEqualOneDollar();
    if (!coins) {
        runtime().log().warning("Review reward: the stored exchange rate gives no one-dollar amount; nothing is paid");
        co_return;
    }
    RewardCarrier::of(runtime()).startRoutine(PutReview(*coins));
}

engine::Routine InGameReview::PutReview(std::int32_t coins)
{
    // Runs on the carrier: after the wait only the runtime is used, never this component.
    engine::Runtime& engineRuntime = runtime();
    core::ServerClient client = core::ServerClient::of(engineRuntime);
    std::string userId = core::Pref::PREF_USER_ID.read(engineRuntime.prefs());
    core::ServerAnswer answer = core::ServerAnswer::fromJson(co_await engine::request(client.putReview(coins, userId)));
    // Without acceptance the reviewed mark stays unset, so this attempt does not use up the
    // reward.
    if (answer.failure() == core::FailureKind::BadAnswer) {
        engineRuntime.log().warning("Review reward: " + answer.describe());
        co_return;
    }
    if (!answer.accepted())
        co_return;
    if (auto* manager = engineRuntime.scene().findComponent<core::Manager>())
        manager->creditCoins(coins);
    else
        engineRuntime.log().warning("Review reward: accepted in a scene without a Manager, so its coins cannot be "
                                    "credited; every game scene needs the shell overlay's Manager");
    // Reached only after acceptance, and also when no Manager was found, because the server has by
    // then recorded the claim as accepted.
    core::Pref::PREF_IS_REVIEWED.write(engineRuntime.prefs(), core::Cons::REVIEW_DONE);
}

float InGameReview::getRealMoneyFromGold(std::int32_t totalGold) const
{
    // The balance becomes a 32-bit float, which holds every whole number only up to 16777216;
    // larger balances may be rounded slightly.
    return core::Pref::PREF_EXCHANGE_NEW.read(runtime().prefs()) * static_cast<float>(totalGold);
}

std::optional<std::int32_t> InGameReview::getCoinsEqualOneDollar() const
{
    float rate = core::Pref::PREF_EXCHANGE_NEW.read(runtime().prefs());
    // Written as a negated comparison so that a NaN rate is refused along with zero and negative
    // ones.
    if (!(rate > 0.0f))
        return std::nullopt;
    float coins = 1.0f / rate;
    // A tiny rate gives a huge or infinite quotient, and converting that to a 32-bit integer would
    // be undefined. A rate of 0.0000000001 gives about ten billion and ends here.
    if (!(coins < kOutside32Bits))
        return std::nullopt;
    // The fraction is dropped, never rounded up: a rate of 0.3 gives about 3.33 and so 3 coins.
    return static_cast<std::int32_t>(std::trunc(coins));
}

} // namespace retention
