#pragma once
// What the balance code and the ad controller call on a game controller, without knowing the game:
// the start entry (TurnWheel, CheckResults, DropCoin, HitReward, PullReward, AddKey, enableScratch),
// the claim entry (ClaimReward or ClaimRewards) and DoubleReward. games::TurnController implements it
// for all seven controllers; the Manager and PlayYodo find a controller by the class name of its row
// in core::kGames and reach it through this interface.

namespace core {

class TurnGame {
public:
    virtual ~TurnGame() = default;
    // Begins a turn: the game's start entry.
    virtual void startEntry() = 0;
    // Pays the won coins into the Manager: the game's ClaimReward / ClaimRewards.
    virtual void claimEntry() = 0;
    // Sets the reward multiplier to 2 and claims.
    virtual void DoubleReward() = 0;
    // Whether a won reward is waiting for its claim. A turn is paid once: a claim at any other time
    // (a second tap, a doubled reward granted after the plain claim) is ignored.
    [[nodiscard]] virtual bool awaitsClaim() const { return true; }
};

} // namespace core
