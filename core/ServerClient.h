#pragma once
// The one place that builds the requests of the twelve endpoints: the URL (server base + "/" + file
// name), the form fields in their order, the identity fields first where the endpoint authenticates
// (device_id, then device_password: the stored "device_pass", empty while none is stored). Integers
// are sent as plain decimal text, floats in the general float text form (5, 1.5, 500000). Answers are read with ServerAnswer. Every exchange is awaited by its own routine:
//
//     auto client = core::ServerClient::of(runtime());
//     auto answer = core::ServerAnswer::fromJson(co_await engine::request(client.getCoins()));
//     if (!answer.accepted()) ...
//
// The device password is a credential: it is sent in the form body only and never logged.

#include "core/BuildSettings.h"
#include "platform/HttpClient.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace platform {
class Prefs;
class Device;
}
namespace engine {
class Runtime;
}

namespace core {

class ServerClient {
public:
    ServerClient(const BuildSettings& settings, platform::Prefs& prefs, const platform::Device& device);
    // Reads the BuildSettings the app provided to the runtime (empty settings, with a warning, if none).
    [[nodiscard]] static ServerClient of(engine::Runtime& runtime);
    // The BuildSettings the app provided, or empty settings (with a warning) when it provided none.
    [[nodiscard]] static const BuildSettings& settingsOf(engine::Runtime& runtime);

    [[nodiscard]] std::string url(std::string_view endpoint) const;
    [[nodiscard]] std::string deviceId() const;
    // The stored "device_pass"; empty when none is stored yet.
    [[nodiscard]] std::string devicePassword() const;

    // One builder per endpoint, fields in the protocol's order.
    [[nodiscard]] platform::HttpRequest createDevice() const;
    [[nodiscard]] platform::HttpRequest getCoins() const; // + device_type "and"
    // A write computed from a fetch that reported a revision names that revision and the write's own
    // id ("coins_rev", "write_id"); one computed from a fetch without a revision carries neither.
    struct WriteBasis {
        std::int64_t revision = 0;
        std::string writeId;
    };
    [[nodiscard]] platform::HttpRequest putCoins(std::int32_t coins, const std::optional<WriteBasis>& basis = std::nullopt) const;
    [[nodiscard]] platform::HttpRequest putRedeemRequest(std::string_view paypalEmail, std::string_view exchangeRate,
                                                         float coins, std::int32_t paymentMethod, float cash) const;
    [[nodiscard]] platform::HttpRequest putGiftFriend(std::string_view friendId) const;
    [[nodiscard]] platform::HttpRequest getExRateAdv() const; // empty form
    [[nodiscard]] platform::HttpRequest putPlaytime(std::int32_t playTime) const;
    [[nodiscard]] platform::HttpRequest putAdAdv(std::string_view userId, std::int32_t adType, std::int32_t coins) const;
    [[nodiscard]] platform::HttpRequest getDatetime() const; // plain GET
    [[nodiscard]] platform::HttpRequest putOldReward() const;
    [[nodiscard]] platform::HttpRequest getCountryReview() const; // empty form
    [[nodiscard]] platform::HttpRequest putReview(std::int32_t coins, std::string_view userId) const;

private:
    [[nodiscard]] platform::HttpRequest post(std::string_view endpoint, platform::FormFields fields) const;
    [[nodiscard]] platform::FormFields identity() const;

    const BuildSettings& settings_;
    platform::Prefs& prefs_;
    const platform::Device& device_;
};

} // namespace core
