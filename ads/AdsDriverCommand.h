#pragma once
// The automation driver's `ads` command over the simulated ad SDK: sets any of "interstitial_loaded",
// "rewarded_loaded" (bools) and "rewarded_outcome" ("earned", "closed", "error"), then answers the
// SDK's state and "shown", the ads shown so far by kind. A command with a mistyped value is refused
// and changes nothing.
//
//     {"cmd":"ads","rewarded_outcome":"closed"}
//     -> {"ok":true,"interstitial_loaded":true,"rewarded_loaded":true,"rewarded_outcome":"closed",
//         "showing":false,"banner":true,"shown":{"interstitial":0,"rewarded":1}}

#include <nlohmann/json.hpp>

namespace engine {
class Runtime;
}

namespace ads {

[[nodiscard]] nlohmann::json driveAds(engine::Runtime& runtime, const nlohmann::json& command);

} // namespace ads
