/*
 * Turns the time since the last claim into the state of a button and a progress image, and pays a
 * claim once the server accepts it. A repeating check fetches the server's time; checkProgress
 * subtracts old_reward_date from it and passes the minutes to setProgressWhereWeLeftOff. A tap
 * starts putOldReward, whose accepted answer goes through claimAccepted and claimReward and ends
 * in checkProgress again. Both paths share old_reward_date and currentDatetime, so a new date has
 * to be stored before the progress is worked out.
 */
#include "retention/DailyReward.h"

#include "core/Manager.h"
#include "core/Pref.h"
#include "core/ServerAnswer.h"
#include "core/ServerClient.h"
#include "core/SoundPlayer.h"
#include "engine/Runtime.h"
#include "platform/Prefs.h"
#include "retention/NotificationManager.h"
#include "retention/RewardCarrier.h"

#include <algorithm>
#include <chrono>
#include <limits>

namespace retention {

namespace {

// Whole minutes from `from` to `to`, truncated toward zero, kept within 32 bits.
std::int32_t minutesBetween(platform::SysSeconds from, platform::SysSeconds to)
{
    // 3599 seconds give 59 and -59 seconds give 0, so a server time just before the reward date
    // still counts as minute 0. The clamp works in the wider type, because narrowing first could
    // already have changed the number.
    auto minutes = std::chrono::duration_cast<std::chrono::minutes>(to - from).count();
    using Limits = std::numeric_limits<std::int32_t>;
    return static_cast<std::int32_t>(std::clamp<decltype(minutes)>(minutes, Limits::min(), Limits::max()));
}

} // namespace

void DailyReward::fields(engine::FieldVisitor& v)
{
    v.field("timerButton", timerButton);
    v.field("_progress", _progress);
    v.field("remaining_minutes", remaining_minutes);
    v.field("old_reward_date", old_reward_date);
}

void DailyReward::operations(engine::Operations& ops)
{
    ops.add("rewardClicked", [this] { rewardClicked(); });
    ops.add("startCoroGetCurrentTime", [this] { startCoroGetCurrentTime(); });
}

void DailyReward::start()
{
    if (_progress)
        _progress->fill = 1.0f - core::Pref::PREF_REWARD_FILL.read(runtime().prefs());
    // The button stays off until a server time has been read, even when the stored fill says the
    // hour was over.
    disableButton();
    invokeRepeating([this] { startCoroGetCurrentTime(); }, kFirstCheckSeconds, kCheckIntervalSeconds);
}

void DailyReward::startCoroGetCurrentTime() { startRoutine(getCurrentTime()); }

engine::Routine DailyReward::getCurrentTime()
{
    // Every failure below simply ends the routine: button, image and stored fill stay as they are,
    // and the repeating check asks again.
    core::ServerAnswer answer = core::ServerAnswer::fromBareText(co_await engine::request(core::ServerClient::of(runtime()).getDatetime()));
    if (!answer.accepted())
        co_return;
    std::optional<platform::SysSeconds> serverTime = platform::parseDateTime(answer.body());
    if (!serverTime) {
        // Only the first 64 characters are logged, so a long unexpected answer cannot flood the
        // log.
        runtime().log().warning("Server time: F4 bad answer: \"" + answer.body().substr(0, 64) + "\" is not a date-time");
        co_return;
    }
    currentDatetime = serverTime;
    checkProgress();
}

void DailyReward::checkProgress()
{
    if (!currentDatetime)
        return; // no server time yet: the next check brings one
    std::optional<platform::SysSeconds> rewardDate = platform::parseDateTime(old_reward_date);
    if (!rewardDate) {
        runtime().log().warning("Hourly reward: the reward date \"" + old_reward_date + "\" is not a date-time");
        return;
    }
    remaining_minutes = minutesBetween(*rewardDate, *currentDatetime);
    runtime().log().info("MYTAG remaining_minutes: " + std::to_string(remaining_minutes));
    setProgressWhereWeLeftOff();
}

void DailyReward::setProgressWhereWeLeftOff()
{
    platform::Prefs& prefs = runtime().prefs();
    // The minutes are already truncated, so more than 59 means a full hour has passed. At 45
    // minutes the stored fill becomes 0.75 and the image 0.25. Negative minutes match neither
    // branch, which leaves everything as it was.
    if (remaining_minutes > 59) {
        if (_progress)
            _progress->fill = 0.0f;
        core::Pref::PREF_REWARD_FILL.write(prefs, 1.0f);
        enableButton();
    } else if (remaining_minutes >= 0) {
        float fraction = static_cast<float>(remaining_minutes) / 60.0f;
        core::Pref::PREF_REWARD_FILL.write(prefs, fraction);
        if (_progress)
            _progress->fill = 1.0f - fraction;
        disableButton();
    }
}

void DailyReward::enableButton()
{
    if (timerButton)
        timerButton->interactable = true;
}

void DailyReward::disableButton()
{
    if (timerButton)
        timerButton->interactable = false;
}

void DailyReward::rewardClicked()
{
    // Only the button changes here, not the reward date. After a refused claim the next check
    // therefore turns it on again if the hour is still over.
    disableButton();
    RewardCarrier::of(runtime()).startRoutine(putOldReward());
}

engine::Routine DailyReward::putOldReward()
{
    // Runs on the carrier: after the wait this component may be gone with its scene, so it is reached
    // only through `self`, and the runtime through a reference taken now.
    engine::Runtime& engineRuntime = runtime();
    engine::Ref<DailyReward> self = this;
    core::ServerAnswer answer = core::ServerAnswer::fromJson(co_await engine::request(core::ServerClient::of(engineRuntime).putOldReward()));
    // An answer that cannot be understood is a warning, an ordinary refusal only information.
    // Neither pays or moves the reward date.
    if (answer.failure() == core::FailureKind::BadAnswer) {
        engineRuntime.log().warning("Hourly reward claim: " + answer.describe());
        co_return;
    }
    if (!answer.accepted()) {
        engineRuntime.log().info("Hourly reward claim not accepted: " + answer.describe());
        co_return;
    }
    std::string rewardOld = answer.text("reward_old");
    if (DailyReward* here = self.get()) {
        here->claimAccepted(std::move(rewardOld));
    } else if (auto* next = engineRuntime.scene().findComponent<DailyReward>()) {
        next->claimAccepted(std::move(rewardOld));
    } else {
        engineRuntime.log().warning("Hourly reward: the claim was accepted in a scene without an hourly reward; "
                                    "every game scene needs the shell overlay's DailyReward");
    }
}

void DailyReward::claimAccepted(std::string rewardOld)
{
    // Only a readable date replaces the old one, because checkProgress gives up on anything else.
    // The payment below happens either way, since the server has already accepted the claim.
    if (platform::parseDateTime(rewardOld))
        old_reward_date = std::move(rewardOld);
    else
        runtime().log().warning("Hourly reward claim: \"reward_old\" is not a date-time; the progress keeps the last reward date");
    claimReward(RewardToEarn);
}

void DailyReward::claimReward(std::int32_t x)
{
    // Each receiver is looked up on its own, so a scene without one of them still gets the rest of
    // the reward.
    if (auto* manager = scene().findComponent<core::Manager>())
        manager->creditCoins(x);
    if (auto* notifications = scene().findComponent<NotificationManager>())
        notifications->setNotificationSchedule();
    if (auto* sounds = runtime().find<core::SoundPlayer>())
        sounds->winClicked();
    core::Pref::PREF_FREE_SPINS.write(runtime().prefs(), 1);
    // This uses the server time of the last check, which can lie before the new reward date. If it
    // is 28 seconds earlier, the minutes are 0 and the progress restarts at once; if it is a
    // minute or more earlier, the restart shows after the next check. Without any server time yet,
    // nothing happens here.
    checkProgress();
}

// Returns false and keeps the current date when the text is not a date-time. A new date is only
// stored; the button and image follow at the next checkProgress.
bool DailyReward::receiveLastReward(std::string_view rewardOld)
{
    if (!platform::parseDateTime(rewardOld))
        return false;
    old_reward_date = std::string(rewardOld);
    return true;
}

} // namespace retention
