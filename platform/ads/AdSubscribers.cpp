/*
 * Keeps the handlers for interstitial and rewarded ads in two maps and calls them in id order,
 * skipping callbacks left unset. Both maps draw ids from one counter, so an id is in one map at
 * most and remove() can erase from both. An unknown id changes nothing.
 */
#include "platform/ads/AdSubscribers.h"

namespace platform {

AdSubscriptionId AdSubscribers::add(InterstitialEvents events)
{
    AdSubscriptionId id = next_++;
    interstitial_[id] = std::move(events);
    return id;
}

AdSubscriptionId AdSubscribers::add(RewardedEvents events)
{
    AdSubscriptionId id = next_++;
    rewarded_[id] = std::move(events);
    return id;
}

void AdSubscribers::remove(AdSubscriptionId subscription)
{
    interstitial_.erase(subscription);
    rewarded_.erase(subscription);
}

void AdSubscribers::interstitialOpened()
{
    // A handler removed during this loop still gets the event from the copy; one added waits for
    // the next event.
    auto handlers = interstitial_;
    for (auto& [id, events] : handlers) {
        if (events.opened)
            events.opened();
    }
}

void AdSubscribers::interstitialEnded(const AdError* error)
{
    auto handlers = interstitial_;
    for (auto& [id, events] : handlers) {
        if (error && events.error)
            events.error(*error);
        if (events.closed)
            events.closed();
    }
}

void AdSubscribers::rewardedOpened()
{
    auto handlers = rewarded_;
    for (auto& [id, events] : handlers) {
        if (events.opened)
            events.opened();
    }
}

void AdSubscribers::rewardedEnded(bool earned, const AdError* error)
{
    auto handlers = rewarded_;
    for (auto& [id, events] : handlers) {
        // An error outranks the reward: with `earned` true and an error set, receivedReward is not
        // called.
        if (error) {
            if (events.error)
                events.error(*error);
        } else if (earned && events.receivedReward) {
            events.receivedReward();
        }
        if (events.closed)
            events.closed();
    }
}

} // namespace platform
