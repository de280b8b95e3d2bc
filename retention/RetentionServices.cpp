#include "retention/RetentionServices.h"

#include "engine/Element.h"
#include "engine/Runtime.h"
#include "retention/ReminderBanner.h"

#include <cmath>

namespace retention {

namespace {

// The local time at start, moved on by the game time run since.
class GameTimeLocalClock final : public platform::LocalClock {
public:
    explicit GameTimeLocalClock(const engine::Runtime& runtime)
        : runtime_(runtime), start_(platform::SystemLocalClock {}.now())
    {
    }
    [[nodiscard]] platform::LocalSeconds now() const override
    {
        return start_ + std::chrono::seconds {static_cast<std::int64_t>(std::floor(runtime_.clock().time))};
    }

private:
    const engine::Runtime& runtime_;
    platform::LocalSeconds start_;
};

// Steps the services once a frame from the main loop.
class RetentionServicesHost final : public engine::Component {
    PILLOWICK_COMPONENT(RetentionServicesHost)
public:
    RetentionServices* services = nullptr;
    engine::Ref<ReminderBanner> banner;
    void update() override
    {
        if (!services)
            return;
        services->review().frame();
        for (const platform::Notification& due : services->notifications().deliverDue()) {
            if (ReminderBanner* shown = banner.get())
                shown->show(due);
        }
    }
};

} // namespace

RetentionServices::RetentionServices(engine::Runtime& runtime, NotificationClock clock)
{
    if (clock == NotificationClock::GameTime)
        clock_ = std::make_unique<GameTimeLocalClock>(runtime);
    else
        clock_ = std::make_unique<platform::SystemLocalClock>();
    notifications_ = std::make_unique<platform::DesktopNotificationService>(runtime.prefs(), *clock_);
    runtime.provide<platform::NotificationService>(*notifications_);
    runtime.provide<platform::StoreReview>(review_);

    engine::Element& host = runtime.persistentScene().root().createChild("RetentionServices");
    host.setSize({720, 1280});
    auto& banner = host.add<ReminderBanner>();
    banner.build();
    auto& stepper = host.add<RetentionServicesHost>();
    stepper.services = this;
    stepper.banner = &banner;
}

// The runtime (and with it the host) ends before the services; nothing here touches it.
RetentionServices::~RetentionServices() = default;

} // namespace retention
