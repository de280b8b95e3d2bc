// The remote settings (ExchangeRate), the sibling-game icons (OtherGames) and the connectivity check
// (CheckConnection) in the real overlay on scripted answers.

#include "SpineHarness.h"

#include "core/ExchangeRate.h"
#include "core/Pref.h"
#include "engine/Log.h"

#include <gtest/gtest.h>
#include <map>

namespace {

using platform::FakeHttpClient;
using spine_test::Harness;

constexpr const char* kIconRate = "Overlay/RateIcon/Value";
// Shows the same three digits as the icon, followed by " USD".
constexpr const char* kRedeemRate = "Overlay/RedeemPanel/Rate";

// A remote-settings answer: the usual values with some replaced (a value given as raw JSON).
platform::HttpResponse settingsAnswer(std::map<std::string, std::string> changes = {})
{
    // Values are pasted into the body as they stand, so a string must bring its own quotes: 123000
    // arrives as a number, while R"("fast")" arrives as a string.
    std::map<std::string, std::string> values {{"error", R"("false")"}, {"exchange_old", "0.00001"},
        {"exchange_new", "0.00001"}, {"update_required", "0"}, {"version_code", "1"}, {"server_maintenance", "0"},
        {"ads_coin_start", "0"}, {"review_open", "0"}, {"is_cat", "0"}, {"is_car", "0"}};
    // A key outside the usual set is added rather than ignored.
    for (auto& [key, value] : changes)
        values[key] = value;
    std::string body = "{";
    // The body starts as "{", one character long, so the first pair gets no comma and the later
    // ones do.
    for (auto& [key, value] : values)
        body += (body.size() > 1 ? "," : "") + ("\"" + key + "\":" + value);
    return FakeHttpClient::json(body + "}");
}

// The path must name an existing node, because the result of find() is used directly.
bool active(Harness& h, std::string_view path) { return h.find(path)->activeInHierarchy(); }

TEST(RemoteSettings, AFreshInstallShowsRate000AndTheFirstPollComesAfterOneSecond)
{
    Harness h;
    h.registerDevice();
    h.load("NoGame");
    h.frames(1);
    EXPECT_EQ(h.text(kIconRate), "000");
    EXPECT_EQ(h.text(kRedeemRate), "000 USD");
    // The default "-" shows that "000" was really stored and is not just what the label falls back
    // on.
    EXPECT_EQ(h.prefs.getString(core::Pref::PREF_EXCHANGE_NEW_STRING.key, "-"), "000");
    // At sixty frames a second, 56 frames are about 0.93 s and the 62 reached below are about 1.03
    // s, so the two counts close in on the one-second mark from both sides.
    h.frames(55);
    EXPECT_EQ(h.http.countTo("getExRateAdv.php"), 0u);
    h.frames(6);
    EXPECT_EQ(h.http.countTo("getExRateAdv.php"), 1u);
    // The second poll comes a minute after the first: 59.5 s more is still too early, and one
    // further second is enough.
    h.seconds(59.5f);
    EXPECT_EQ(h.http.countTo("getExRateAdv.php"), 1u);
    h.seconds(1.0f);
    EXPECT_EQ(h.http.countTo("getExRateAdv.php"), 2u);
}

// One answer from the server and what must be left in the prefs and on the labels after it. A row
// whose storedRate is 0.00007 is a refused answer, because that is the rate planted before the
// poll.
struct RateCase {
    const char* name;
    std::string exchangeNew;
    float storedRate;      // "ex_new" afterwards
    const char* shown;     // the rate text
};

TEST(RemoteSettings, TheRateIsStoredScaledAndShownAsThreeDigits)
{
    // The digits are the rate times ten million: 0.0000123 gives 123, 0.000005 gives 50 and is
    // padded to 050. The large form reaches the same place, as 123000 times 1e-10 is 0.0000123.
    const RateCase cases[] = {
        {"a rate below 0.9 is taken as it is", "0.0000123", 0.0000123f, "123"},
        {"a rate above 0.9 is scaled by 1e-10", "123000", 0.0000123f, "123"},
        {"five millionths show with a leading zero", "0.000005", 0.000005f, "050"},
        {"a negative rate is a bad answer", "-0.00002", 0.00007f, "700"},
        {"a rate that is not finite is a bad answer", R"("inf")", 0.00007f, "700"},
        {"a rate that is not a number is a bad answer", R"("fast")", 0.00007f, "700"},
    };
    for (const RateCase& row : cases) {
        SCOPED_TRACE(row.name);
        Harness h;
        h.registerDevice();
        // The planted rate must differ from what the accepted rows store, or a refused answer
        // could not be told from an accepted one.
        h.prefs.setFloat(core::Pref::PREF_EXCHANGE_NEW.key, 0.00007f);
        h.http.answerAlways("getExRateAdv.php", settingsAnswer({{"exchange_new", row.exchangeNew}, {"ads_coin_start", "300"}}));
        h.load("NoGame");
        // Just past the first poll, which comes after one second.
        h.seconds(1.2f);
        EXPECT_FLOAT_EQ(h.prefs.getFloat(core::Pref::PREF_EXCHANGE_NEW.key, -1), row.storedRate);
        EXPECT_EQ(h.text(kIconRate), row.shown);
        EXPECT_EQ(h.text(kRedeemRate), std::string(row.shown) + " USD");
        // Exact comparison of floats works here because both sides come from the same literal. A
        // new accepted row must not use this rate.
        bool refused = row.storedRate == 0.00007f;
        // Nothing of a bad answer is stored, not even the values before the rate.
        EXPECT_EQ(h.prefs.getInt(core::Pref::PREF_ADS_COIN_START.key, 0), refused ? 0 : 300);
    }
}

TEST(RemoteSettings, TheDollarLabelFollowsTheNewRate)
{
    Harness h;
    h.registerDevice();
    h.http.answerAlways("getCoins.php", spine_test::coinsAnswer(150000));
    // 100000 is above 0.9 and is scaled to 0.00001; 150000 coins at that rate are 1.5 dollars.
    h.http.answerAlways("getExRateAdv.php", settingsAnswer({{"exchange_new", "100000"}}));
    h.load("NoGame");
    h.seconds(1.2f);
    EXPECT_EQ(h.text("Overlay/Top/Dollar"), "$1.5");
}

// The answer names just the values that differ from the usual settings, and version is the version
// name the device reports.
struct GateCase {
    const char* name;
    const char* version;
    std::map<std::string, std::string> answer;
    bool updateDialog;
};

TEST(RemoteSettings, TheVersionGateReadsTheLastTwoCharactersOfTheVersionName)
{
    // "1.0.12" is read as 12, below 15, so the dialog shows; 15 against 15 passes. The last two
    // characters of "1.0" are ".0", which is no number, so that build is let through with a
    // warning.
    const GateCase cases[] = {
        {"an older build is asked to update", "1.0.12", {{"update_required", "1"}, {"version_code", "15"}}, true},
        {"a gate that is off asks nothing", "1.0.12", {{"update_required", "0"}, {"version_code", "15"}}, false},
        {"a build at the code passes", "1.0.15", {{"update_required", "1"}, {"version_code", "15"}}, false},
        {"an unreadable version code asks nothing", "1.0", {{"update_required", "1"}, {"version_code", "15"}}, false},
    };
    for (const GateCase& row : cases) {
        SCOPED_TRACE(row.name);
        Harness h;
        // The device is replaced before registration and loading, so the game meets the row's
        // version name from the start.
        h.device = platform::FakeDevice("0123456789abcdef", row.version);
        h.registerDevice();
        h.http.answerAlways("getExRateAdv.php", settingsAnswer(row.answer));
        h.load("NoGame");
        h.seconds(1.2f);
        EXPECT_EQ(active(h, "Overlay/UpdateDialog"), row.updateDialog);
        bool warned = false;
        for (const engine::LogLine& line : h.log.lines())
            warned |= line.level == engine::LogLine::Level::Warning && line.text.find("version name") != std::string::npos;
        // Holds for each row: the unreadable name must be logged, and the readable ones must not
        // cause the warning.
        EXPECT_EQ(warned, std::string(row.version) == "1.0");
    }
}

TEST(RemoteSettings, TheMaintenanceDialogShowsAndStaysWhenTheServerSwitchesItOff)
{
    Harness h;
    h.registerDevice();
    // This answer serves the first poll; the standing one below takes over from the second.
    h.http.answer("getExRateAdv.php", settingsAnswer({{"server_maintenance", "1"}}));
    h.http.answerAlways("getExRateAdv.php", settingsAnswer({{"server_maintenance", "0"}}));
    h.load("NoGame");
    h.seconds(1.2f);
    EXPECT_TRUE(active(h, "Overlay/MaintenanceDialog"));
    h.seconds(61);
    // Makes sure that the answer with maintenance off did arrive; without it, a dialog that stays
    // would prove nothing.
    EXPECT_EQ(h.http.countTo("getExRateAdv.php"), 2u);
    EXPECT_TRUE(active(h, "Overlay/MaintenanceDialog"));
    // It covers everything of the overlay: nothing comes after it but the update dialog.
    const auto& overlay = h.find("Overlay")->children();
    EXPECT_EQ(overlay.back()->name(), "MaintenanceDialog");
}

TEST(RemoteSettings, ASiblingGameOpenedOnceKeepsItsIconHiddenWhateverTheServerSays)
{
    Harness h;
    h.registerDevice();
    // The pref holds 2 once the sibling game has been opened and 1 when the server offers it. The
    // server's 1 must not replace a stored 2.
    h.prefs.setInt(core::Pref::PREF_IS_OTHER_GAMES_CAT.key, 2);
    h.http.answerAlways("getExRateAdv.php", settingsAnswer({{"is_cat", "1"}, {"is_car", "1"}, {"review_open", "1"}}));
    h.load("NoGame");
    // Before the first settings answer the icon is still hidden, even though that answer will
    // offer the car game.
    EXPECT_FALSE(active(h, "Overlay/OtherGames/CarIcon"));
    h.seconds(1.2f);
    EXPECT_EQ(h.prefs.getInt(core::Pref::PREF_IS_OTHER_GAMES_CAT.key, 0), 2);
    EXPECT_EQ(h.prefs.getInt(core::Pref::PREF_IS_OTHER_GAMES_CAR.key, 0), 1);
    EXPECT_EQ(h.prefs.getInt(core::Pref::PREF_IS_REVIEWS_OPEND.key, 0), 1);
    EXPECT_FALSE(active(h, "Overlay/OtherGames/CatIcon"));
    ASSERT_TRUE(active(h, "Overlay/OtherGames/CarIcon"));

    // Set after loading and still found in the opened address, so the id is not fixed when the
    // scene loads.
    h.settings.carGameId = "com.pillowick.car";
    ASSERT_TRUE(h.tap("Overlay/OtherGames/CarIcon"));
    EXPECT_FALSE(active(h, "Overlay/OtherGames/CarIcon"));
    // The tap moves the pref from 1 to 2 and hides the icon at once, without waiting for a poll.
    EXPECT_EQ(h.prefs.getInt(core::Pref::PREF_IS_OTHER_GAMES_CAR.key, 0), 2);
    ASSERT_EQ(h.device.openedUrls().size(), 1u);
    EXPECT_EQ(h.device.openedUrls()[0], "market://details?id=com.pillowick.car");
    // Long enough for the next poll, which offers the car game again; the stored 2 keeps the icon
    // hidden.
    h.seconds(60);
    EXPECT_FALSE(active(h, "Overlay/OtherGames/CarIcon"));
}

TEST(RemoteSettings, RateTextAndVersionCode)
{
    // A rate of zero gives the same "000" that a fresh install shows.
    EXPECT_EQ(core::ExchangeRate::rateText(0.0f), "000");
    EXPECT_EQ(core::ExchangeRate::rateText(0.0000123f), "123");
    EXPECT_EQ(core::ExchangeRate::rateText(0.000005f), "050");
    EXPECT_EQ(core::ExchangeRate::rateText(0.00001f), "100");
    EXPECT_EQ(core::ExchangeRate::versionCode("1.0.12"), 12);
    EXPECT_EQ(core::ExchangeRate::versionCode("1.0.10"), 10);
    // The last two characters are ".5", which is no number, and the empty name below has no two
    // characters to read. Both give no value rather than 0, which would count as a very old build.
    EXPECT_EQ(core::ExchangeRate::versionCode("2.5"), std::nullopt);
    EXPECT_EQ(core::ExchangeRate::versionCode(""), std::nullopt);
}

// ---- Connectivity ----

TEST(Connectivity, ThePanelFollowsTheLatestCheckToCompleteAndIgnoresOlderOnes)
{
    Harness h;
    h.registerDevice();
    // Must come before load(), because the first check goes out at once and its answer has to be
    // held as well.
    h.http.holdAnswers(true);
    h.load("NoGame");
    h.frames(2);
    // Asks the client anew on each call, so the indexes below follow the order in which the checks
    // were sent.
    auto checks = [&] { return h.http.requestsTo("/ping"); };
    ASSERT_EQ(checks().size(), 1u) << "the first check goes out at once";
    EXPECT_TRUE(checks()[0].isGet());
    EXPECT_EQ(checks()[0].request.timeout.count(), 1500);
    h.seconds(2.0f);
    ASSERT_EQ(checks().size(), 2u) << "a check every 2 s, whether or not the previous one finished";

    // The younger check fails first; the older one's success arrives after it and changes nothing.
    h.http.release(checks()[1].id, FakeHttpClient::transportFailure("timed out"));
    h.frames(1);
    EXPECT_TRUE(active(h, "Overlay/NoConnection"));
    // A 204 would normally hide the panel, but a younger check has already completed, so this
    // older result is dropped. Otherwise a slow answer could cover up a connection lost since.
    h.http.release(checks()[0].id, FakeHttpClient::text("", 204));
    h.frames(1);
    EXPECT_TRUE(active(h, "Overlay/NoConnection"));

    // An HTTP error is no connection too; the first success hides the panel.
    h.seconds(2.0f);
    // The request got through and was answered, yet a status of 503 still counts as no connection.
    h.http.release(checks()[2].id, FakeHttpClient::text("", 503));
    h.frames(1);
    EXPECT_TRUE(active(h, "Overlay/NoConnection"));
    h.seconds(2.0f);
    h.http.release(checks()[3].id, FakeHttpClient::text("", 204));
    h.frames(1);
    EXPECT_FALSE(active(h, "Overlay/NoConnection"));
}

} // namespace
