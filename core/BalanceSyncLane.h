#pragma once
// Runs the balance syncs of the whole game one after another. A sync (a fetch and the write that
// follows it) holds the lane's Turn; a sync asked for while another holds it waits in a queue and
// starts, in order, the moment the turn is finished, so two claims in quick succession never both
// build on the same server balance. The lane lives on a persistent element, so the order holds across
// scene loads: the write of a sync runs on the lane itself and completes even when the scene that
// started it is gone, and the next scene's first sync waits for it. A queued sync whose owner was
// destroyed is dropped (its coins stay in PendingCredit for the next sync).

#include "engine/Component.h"
#include "engine/Ref.h"

#include <cstdint>
#include <deque>
#include <functional>

namespace engine {
class Runtime;
}

namespace core {

class BalanceSyncLane final : public engine::Component {
    PILLOWICK_COMPONENT(BalanceSyncLane)
public:
    // The right to talk to the server about the balance. Finishing it starts the next queued sync at
    // once; dropping it unfinished (its routine was destroyed) frees the lane for the next frame.
    class Turn {
    public:
        Turn() = default;
        Turn(Turn&& other) noexcept;
        Turn& operator=(Turn&& other) noexcept;
        Turn(const Turn&) = delete;
        Turn& operator=(const Turn&) = delete;
        ~Turn();
        [[nodiscard]] bool held() const { return lane_.get() != nullptr; }
        void finish();

    private:
        friend class BalanceSyncLane;
        explicit Turn(BalanceSyncLane& lane) : lane_(&lane) { }
        void release(bool startNext);
        engine::Ref<BalanceSyncLane> lane_;
    };

    using Start = std::function<void(Turn)>;

    // The lane of this run, created on a persistent element the first time it is needed.
    [[nodiscard]] static BalanceSyncLane& of(engine::Runtime& runtime);

    // Calls `start` with the turn now if the lane is free, else when every earlier sync has finished.
    // Dropped if `owner` is destroyed before its turn comes.
    void submit(engine::Component& owner, Start start);

    [[nodiscard]] bool busy() const { return busy_; }
    [[nodiscard]] std::size_t waiting() const { return queue_.size(); }

    void update() override;

private:
    struct Waiting {
        engine::Ref<engine::Component> owner;
        Start start;
    };
    void startNext();

    bool busy_ = false;
    std::deque<Waiting> queue_;
};

} // namespace core
