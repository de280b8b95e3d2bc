/*
 * Turns one JSON command into changes on the simulated ad SDK and answers with the state that
 * results. The values are all read and checked before the first setter runs, which is what keeps a
 * refused command from changing part of the state. The answer is read back from the SDK and not
 * echoed from the command, so a command with no settings works as a plain query.
 */
#include "ads/AdsDriverCommand.h"

#include "ads/SimulatedAdSdk.h"
#include "engine/Runtime.h"

#include <optional>
#include <string>

namespace ads {

namespace {

nlohmann::json refused(std::string error) { return {{"ok", false}, {"error", std::move(error)}}; }

// The bool under `key`, if the command has it; false in `valid` when it is there but not a bool.
std::optional<bool> flag(const nlohmann::json& command, const char* key, bool& valid)
{
    // This check has to come first: operator[] on a const JSON object needs the key to be there.
    if (!command.contains(key))
        return std::nullopt;
    if (!command[key].is_boolean()) {
        // The flag is only ever lowered here, so one variable can gather the verdict of several
        // calls.
        valid = false;
        return std::nullopt;
    }
    return command[key].get<bool>();
}

} // namespace

nlohmann::json driveAds(engine::Runtime& runtime, const nlohmann::json& command)
{
    // The cast gives null for a missing service as well as for another AdSdk implementation, so
    // both are refused.
    auto* sdk = dynamic_cast<SimulatedAdSdk*>(runtime.service<platform::AdSdk>());
    if (!sdk)
        return refused("the simulated ad SDK is not running");
    bool valid = true;
    std::optional<bool> interstitial = flag(command, "interstitial_loaded", valid);
    std::optional<bool> rewarded = flag(command, "rewarded_loaded", valid);
    if (!valid)
        return refused("\"interstitial_loaded\" and \"rewarded_loaded\" take true or false");
    std::optional<RewardedOutcome> outcome;
    if (command.contains("rewarded_outcome")) {
        RewardedOutcome parsed {};
        const nlohmann::json& value = command["rewarded_outcome"];
        if (!value.is_string() || !parseOutcome(value.get<std::string>(), parsed))
            return refused("\"rewarded_outcome\" takes \"earned\", \"closed\" or \"error\"");
        outcome = parsed;
    }
    if (interstitial)
        sdk->setInterstitialLoaded(*interstitial);
    if (rewarded)
        sdk->setRewardedLoaded(*rewarded);
    if (outcome)
        sdk->setRewardedOutcome(*outcome);
    return {
        {"ok", true},
        {"interstitial_loaded", sdk->isInterstitialLoaded()},
        {"rewarded_loaded", sdk->isRewardedLoaded()},
        {"rewarded_outcome", std::string(outcomeName(sdk->rewardedOutcome()))},
        {"showing", sdk->showing()},
        {"banner", sdk->bannerShown()},
        {"shown", {{"interstitial", sdk->shownInterstitials()}, {"rewarded", sdk->shownRewarded()}}},
    };
}

} // namespace ads
