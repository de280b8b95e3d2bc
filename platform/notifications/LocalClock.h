#pragma once
// The device's wall clock in its own local time, as the notification service reads it. Fire times of
// local notifications are local date-times, so the service and the game that schedules with it read
// one clock. The system clock serves the windowed game; tests and the headless game pass their own.

#include <chrono>
#include <string>
#include <string_view>
#include <optional>

namespace platform {

using LocalSeconds = std::chrono::local_time<std::chrono::seconds>;

class LocalClock {
public:
    virtual ~LocalClock() = default;
    [[nodiscard]] virtual LocalSeconds now() const = 0;
};

// The machine's clock in the machine's time zone.
class SystemLocalClock final : public LocalClock {
public:
    [[nodiscard]] LocalSeconds now() const override;
};

// A clock that stands where it is put and moves only when told (tests).
class ManualLocalClock final : public LocalClock {
public:
    explicit ManualLocalClock(LocalSeconds start) : now_(start) { }
    [[nodiscard]] LocalSeconds now() const override { return now_; }
    void set(LocalSeconds time) { now_ = time; }
    void advance(std::chrono::seconds by) { now_ += by; }

private:
    LocalSeconds now_;
};

// "YYYY-MM-DD HH:MM:SS", and back (also the other forms parseDateTime reads, offsets ignored as local).
[[nodiscard]] std::string formatLocalDateTime(LocalSeconds time);
[[nodiscard]] std::optional<LocalSeconds> parseLocalDateTime(std::string_view text);

} // namespace platform
