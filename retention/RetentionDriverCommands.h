#pragma once
// The automation driver's commands over the retention services of RetentionServices:
//
//   {"cmd":"notifications"}
//     -> {"ok":true,"channels":[{"id","name","description","importance"}],
//         "scheduled":[{"id","title","text","fire_at"}],"displayed":[...],"now":"YYYY-MM-DD HH:MM:SS"}
//        (fire_at and now in the notification clock's local time)
//   {"cmd":"review","request":"ok"|"error","launch":"ok"|"error"}   (either key may be left out)
//     -> {"ok":true,"request":…,"launch":…,"requests":N,"launches":N}
//
// A command with a value other than "ok" or "error" is refused and changes nothing.

#include <nlohmann/json.hpp>

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace engine {
class Runtime;
}

namespace retention {

[[nodiscard]] nlohmann::json driveNotifications(engine::Runtime& runtime, const nlohmann::json& command);
[[nodiscard]] nlohmann::json driveReview(engine::Runtime& runtime, const nlohmann::json& command);

// Both, by command name, for the driver to register.
using DriverCommand = std::pair<std::string, std::function<nlohmann::json(const nlohmann::json&)>>;
[[nodiscard]] std::vector<DriverCommand> driverCommands(engine::Runtime& runtime);

} // namespace retention
