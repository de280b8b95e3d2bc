/*
 * Builds the form or GET request for each endpoint and leaves the sending to the caller. Builders
 * that authenticate take identity(), append their own fields through withIdentity() and hand the
 * list to post(), which adds the method and URL. The device id and password are read again for
 * each request, so a password stored later is picked up by the next one. The client keeps
 * references to the settings, preferences and device, which must therefore outlive it.
 */
#include "core/ServerClient.h"

#include "core/Pref.h"
#include "core/Server.h"
#include "engine/Runtime.h"
#include "platform/Device.h"
#include "platform/FloatText.h"
#include "platform/Prefs.h"

namespace core {

ServerClient::ServerClient(const BuildSettings& settings, platform::Prefs& prefs, const platform::Device& device)
    : settings_(settings), prefs_(prefs), device_(device)
{
}

const BuildSettings& ServerClient::settingsOf(engine::Runtime& runtime)
{
    if (const BuildSettings* provided = runtime.service<BuildSettings>())
        return *provided;
    // Static because callers get a reference, and a ServerClient holds on to it; a local object
    // would be gone on return.
    static const BuildSettings empty;
    // Shared by all calls in the process, so the warning is logged once however many clients are
    // made.
    static bool warned = false;
    if (!warned) {
        warned = true;
        runtime.log().warning("no BuildSettings were provided to the runtime: server requests have no base URL"
                              " (provide them with runtime.provide<core::BuildSettings>(...))");
    }
    return empty;
}

ServerClient ServerClient::of(engine::Runtime& runtime)
{
    return ServerClient(settingsOf(runtime), runtime.prefs(), runtime.device());
}

std::string ServerClient::url(std::string_view endpoint) const { return Server::url(settings_, endpoint); }

std::string ServerClient::deviceId() const { return device_.uniqueId(); }

// A password holds a secret of the install's own (DeviceCredential): none can be built here, and the
// old derived form is what anyone could build, so a request before the first scene made one sends none.
std::string ServerClient::devicePassword() const { return Pref::PREF_DEVICE_PASSWORD.read(prefs_); }

platform::FormFields ServerClient::identity() const
{
    // Both fields are present even while the password is empty, so the order of the form does not
    // change.
    return {{"device_id", deviceId()}, {"device_password", devicePassword()}};
}

// Takes the fields by value so that builders can move their lists in; the order of the list is the
// order of the form.
platform::HttpRequest ServerClient::post(std::string_view endpoint, platform::FormFields fields) const
{
    platform::HttpRequest request;
    request.method = platform::HttpRequest::Method::PostForm;
    request.url = url(endpoint);
    request.form = std::move(fields);
    return request;
}

namespace {
// Appends rest after the identity fields in its own order. Both lists are taken by value, so the
// strings are moved out of this function's own copies.
platform::FormFields withIdentity(platform::FormFields identity, platform::FormFields rest)
{
    for (auto& field : rest)
        identity.push_back(std::move(field));
    return identity;
}
}

platform::HttpRequest ServerClient::createDevice() const { return post(Server::createDevice, identity()); }

platform::HttpRequest ServerClient::getCoins() const
{
    return post(Server::getCoins, withIdentity(identity(), {{"device_type", "and"}}));
}

// With coins 120 and a basis of revision 7 and id "w1", the form is device_id, device_password,
// coins=120, coins_rev=7, write_id=w1. Without a basis it ends at coins.
platform::HttpRequest ServerClient::putCoins(std::int32_t coins, const std::optional<WriteBasis>& basis) const
{
    platform::FormFields fields {{"coins", std::to_string(coins)}};
    if (basis) {
        fields.emplace_back("coins_rev", std::to_string(basis->revision));
        fields.emplace_back("write_id", basis->writeId);
    }
    return post(Server::putCoins, withIdentity(identity(), std::move(fields)));
}

platform::HttpRequest ServerClient::putRedeemRequest(std::string_view paypalEmail, std::string_view exchangeRate, float coins,
    std::int32_t paymentMethod, float cash) const
{
    // The exchange rate goes out as the text it was given, with no conversion that could round it.
    // Coins are a float here, unlike in putCoins(), so 1.5 is sent as "1.5".
    return post(Server::putRedeemRequest,
        withIdentity(identity(),
            {{"paypal_email", std::string(paypalEmail)},
                {"exchange_rate", std::string(exchangeRate)},
                {"coins", platform::floatText(coins)},
                {"payment_method", std::to_string(paymentMethod)},
                {"cash", platform::floatText(cash)}}));
}

platform::HttpRequest ServerClient::putGiftFriend(std::string_view friendId) const
{
    return post(Server::putGiftFriend, withIdentity(identity(), {{"friend_id", std::string(friendId)}}));
}

// An empty field list still makes a form POST, here without the identity fields.
platform::HttpRequest ServerClient::getExRateAdv() const { return post(Server::getExRateAdv, {}); }

platform::HttpRequest ServerClient::putPlaytime(std::int32_t playTime) const
{
    return post(Server::putPlaytime, withIdentity(identity(), {{"play_time", std::to_string(playTime)}}));
}

platform::HttpRequest ServerClient::putAdAdv(std::string_view userId, std::int32_t adType, std::int32_t coins) const
{
    // No identity fields are added: user_id comes first in this form, while putReview() places it
    // last, after the identity and coins.
    return post(Server::putAdAdv,
        {{"user_id", std::string(userId)}, {"ad_type", std::to_string(adType)}, {"coins", std::to_string(coins)}});
}

platform::HttpRequest ServerClient::getDatetime() const
{
    // Filled in by hand because post() would make it a form POST.
    platform::HttpRequest request;
    request.method = platform::HttpRequest::Method::Get;
    request.url = url(Server::getDatetime);
    return request;
}

platform::HttpRequest ServerClient::putOldReward() const { return post(Server::putOldReward, identity()); }

platform::HttpRequest ServerClient::getCountryReview() const { return post(Server::getCountryReview, {}); }

platform::HttpRequest ServerClient::putReview(std::int32_t coins, std::string_view userId) const
{
    return post(Server::putReview,
        withIdentity(identity(), {{"coins", std::to_string(coins)}, {"user_id", std::string(userId)}}));
}

} // namespace core
