#include "core/BalanceSyncLane.h"

#include "engine/Element.h"
#include "engine/Runtime.h"

namespace core {

BalanceSyncLane::Turn::Turn(Turn&& other) noexcept : lane_(other.lane_) { other.lane_ = nullptr; }

BalanceSyncLane::Turn& BalanceSyncLane::Turn::operator=(Turn&& other) noexcept
{
    if (this != &other) {
        release(false);
        lane_ = other.lane_;
        other.lane_ = nullptr;
    }
    return *this;
}

// Dropped unfinished: the routine holding it was destroyed, possibly while its scene is being torn
// down, so the next sync is left to the lane's next update instead of being started from here.
BalanceSyncLane::Turn::~Turn() { release(false); }

void BalanceSyncLane::Turn::finish() { release(true); }

void BalanceSyncLane::Turn::release(bool startNext)
{
    BalanceSyncLane* lane = lane_.get();
    lane_ = nullptr;
    if (!lane)
        return;
    lane->busy_ = false;
    if (startNext)
        lane->startNext();
}

BalanceSyncLane& BalanceSyncLane::of(engine::Runtime& runtime)
{
    if (auto* lane = runtime.persistentScene().findComponent<BalanceSyncLane>())
        return *lane;
    engine::Element& element = runtime.persistentScene().root().createChild("BalanceSyncLane");
    return element.add<BalanceSyncLane>();
}

void BalanceSyncLane::submit(engine::Component& owner, Start start)
{
    queue_.push_back({engine::Ref<engine::Component>(&owner), std::move(start)});
    if (!busy_)
        startNext();
}

void BalanceSyncLane::update()
{
    if (!busy_)
        startNext();
}

void BalanceSyncLane::startNext()
{
    while (!busy_ && !queue_.empty()) {
        Waiting next = std::move(queue_.front());
        queue_.pop_front();
        if (!next.owner)
            continue;
        busy_ = true;
        next.start(Turn(*this));
    }
}

} // namespace core
