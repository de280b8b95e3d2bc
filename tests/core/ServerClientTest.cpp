// The request of every endpoint: URL, method, fields in order, identity first, numbers as text.

#include "core/BuildSettings.h"
#include "core/Pref.h"
#include "core/ServerClient.h"
#include "platform/FakeDevice.h"
#include "platform/MemoryPrefs.h"

#include <gtest/gtest.h>

namespace {

using platform::FormFields;
using platform::HttpRequest;

// Members are built before the constructor's body fills in the address and the password. The tests
// still expect both in the requests, so the client has to read settings and prefs when it builds a
// request, not when it is constructed.
struct ClientFixture : ::testing::Test {
    ClientFixture()
    {
        settings.serverAddress = "https://game.test/api/";
        // Both parts are set so that the last test means something: even with them at hand, no
        // password may be put together.
        settings.passwordPrefix = "PreF";
        settings.passwordSuffix = "SufX";
        prefs.setString(core::Pref::PREF_DEVICE_PASSWORD.key, "stored-password");
    }
    core::BuildSettings settings;
    platform::MemoryPrefs prefs;
    platform::FakeDevice device {"0123456789abcdef"};
    // Stays last, because it is constructed from the three members above it.
    core::ServerClient client {settings, prefs, device};
};

// Puts the device id and the password ahead of the endpoint's own fields. The comparison of forms
// is sensitive to order, so a field sent in another place fails the test.
FormFields identityAnd(FormFields rest)
{
    FormFields fields {{"device_id", "0123456789abcdef"}, {"device_password", "stored-password"}};
    fields.insert(fields.end(), rest.begin(), rest.end());
    return fields;
}

TEST_F(ClientFixture, EveryEndpointSendsItsFieldsInOrder)
{
    struct Case {
        HttpRequest request;
        std::string file;
        FormFields fields;
    };
    // Not every request carries the identity: putAdAdv names the player by user_id alone, and the
    // two requests for rates and country reviews have no fields but are still posted. Values go
    // out as given, so -1 coins stays "-1" and an empty user_id is sent as an empty field rather
    // than left out.
    const Case cases[] = {
        {client.createDevice(), "createDevice.php", identityAnd({})},
        {client.getCoins(), "getCoins.php", identityAnd({{"device_type", "and"}})},
        {client.putCoins(1040), "putCoins.php", identityAnd({{"coins", "1040"}})},
        {client.putCoins(-1), "putCoins.php", identityAnd({{"coins", "-1"}})},
        // 5 dollars at a rate of 0.00001: 500000 coins and a cash amount of 5, without decimals.
        {client.putRedeemRequest("me@example.com", "0.0", 5.0f / 0.00001f, 1, 5.0f), "putRedeemRequest.php",
            identityAnd({{"paypal_email", "me@example.com"}, {"exchange_rate", "0.0"}, {"coins", "500000"},
                {"payment_method", "1"}, {"cash", "5"}})},
        {client.putGiftFriend("F77"), "putGiftFriend.php", identityAnd({{"friend_id", "F77"}})},
        {client.getExRateAdv(), "getExRateAdv.php", {}},
        {client.putPlaytime(61), "putPlaytime.php", identityAnd({{"play_time", "61"}})},
        {client.putAdAdv("U42", 21, 80), "putAdAdv.php", {{"user_id", "U42"}, {"ad_type", "21"}, {"coins", "80"}}},
        {client.putOldReward(), "putOldReward.php", identityAnd({})},
        {client.getCountryReview(), "getCountryReview.php", {}},
        {client.putReview(100000, ""), "putReview.php", identityAnd({{"coins", "100000"}, {"user_id", ""}})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        EXPECT_EQ(c.request.method, HttpRequest::Method::PostForm);
        EXPECT_EQ(c.request.url, "https://game.test/api/" + c.file);
        EXPECT_EQ(c.request.form, c.fields);
    }
}

// Unlike the endpoints above, this one is not posted and carries neither identity nor any other
// field.
TEST_F(ClientFixture, DateTimeIsAPlainGet)
{
    HttpRequest request = client.getDatetime();
    EXPECT_EQ(request.method, HttpRequest::Method::Get);
    EXPECT_EQ(request.url, "https://game.test/api/getDatetime.php");
    EXPECT_TRUE(request.form.empty());
}

TEST_F(ClientFixture, WithoutAStoredPasswordNoneIsSentAndNoneIsBuilt)
{
    // The form anyone could build from the device id is never sent in its place.
    for (const char* deviceId : {"0123456789abcdef", "abc123"}) {
        // The fixture's prefs already hold a password, so this case needs a store and a client of
        // its own.
        platform::MemoryPrefs empty;
        platform::FakeDevice other {deviceId};
        core::ServerClient fresh {settings, empty, other};
        // The field keeps its place as the second one and is sent empty. Two device ids, one long
        // and one short, show that the length of the id makes no difference.
        EXPECT_EQ(fresh.getCoins().form[1], (std::pair<std::string, std::string> {"device_password", ""})) << deviceId;
        // Building a request must not write a password to the prefs either, or later requests
        // would start sending it.
        EXPECT_FALSE(empty.hasKey(core::Pref::PREF_DEVICE_PASSWORD.key));
    }
}

} // namespace
