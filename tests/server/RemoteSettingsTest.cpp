// Remote settings: defaults of a fresh database, what the operator may set, the game's rate rule.
#include <gtest/gtest.h>

#include "server/RemoteSettings.h"

namespace pillowick::server {
namespace {

using Stored = std::map<std::string, std::string, std::less<>>;

// The settings object is built without a stored map, so each value read here can only come from
// the built-in defaults.
TEST(RemoteSettings, FreshDatabaseServesAWorkingGame) {
  const RemoteSettings settings;
  const struct {
    const char* name;
    const char* value;
  } defaults[] = {
      {"exchange_old", "0.00001"},
      {"exchange_new", "0.00001"},
      {"update_required", "0"},
      {"version_code", "1"},
      {"server_maintenance", "0"},
      {"ads_coin_start", "0"},
      {"review_open", "0"},
      {"is_cat", "0"},
      {"is_car", "0"},
      {"review_start", "1"},
  };
  for (const auto& setting : defaults) {
    EXPECT_EQ(settings.text(setting.name), setting.value) << setting.name;
  }
  // The loop above visits only the names in the table. Comparing the sizes makes the test fail
  // when a setting is defined but not listed here.
  EXPECT_EQ(RemoteSettings::definitions().size(), std::size(defaults));
  EXPECT_DOUBLE_EQ(settings.exchangeRate(), 0.00001);
}

TEST(RemoteSettings, ChecksAndCanonicalisesValues) {
  const struct {
    const char* name;
    const char* value;
    bool accepted;
    // Compared only for accepted values. On refused rows the empty string is a filler, and the
    // text that came back is shown only in the failure message.
    const char* canonical;
  } cases[] = {
      {"exchange_new", "2e-05", true, "0.00002"},
      {"exchange_new", "0.0000123", true, "0.0000123"},
      {"exchange_new", "123000", true, "123000"},
      {"exchange_new", "0", false, ""},
      {"exchange_new", "-0.00001", false, ""},
      {"exchange_new", "cheap", false, ""},
      {"exchange_old", "0", true, "0"},
      {"review_start", "-1", true, "-1"},
      {"review_start", "2.50", true, "2.5"},
      {"update_required", "1", true, "1"},
      {"update_required", "2", false, ""},
      {"update_required", "1.0", false, ""},
      {"version_code", "204", true, "204"},
      {"version_code", "-1", false, ""},
      {"ads_coin_start", "0007", true, "7"},
      {"ads_coin_start", "3000000000", false, ""},
      {"is_cat", "1", true, "1"},
      {"is_car", "", false, ""},
  };
  for (const auto& c : cases) {
    const auto* definition = RemoteSettings::definition(c.name);
    // An assertion that ends the test, because the next line dereferences the pointer.
    ASSERT_NE(definition, nullptr) << c.name;
    const CheckedSetting checked = RemoteSettings::check(*definition, c.value);
    EXPECT_EQ(checked.accepted, c.accepted) << c.name << " " << c.value << ": " << checked.text;
    if (c.accepted) {
      EXPECT_EQ(checked.text, c.canonical) << c.name << " " << c.value;
    }
  }
  // Lookup takes the whole name: "exchange" begins two known names and still finds nothing.
  EXPECT_EQ(RemoteSettings::definition("exchange"), nullptr);
}

// One value from each side of the limit: 100000 comes back as 0.00001, while 0.00002 is returned
// as stored.
TEST(RemoteSettings, ARateAboveNineTenthsIsScaledAsTheGameScalesIt) {
  const RemoteSettings scaled(Stored{{"exchange_new", "100000"}});
  EXPECT_DOUBLE_EQ(scaled.exchangeRate(), 0.00001);
  const RemoteSettings plain(Stored{{"exchange_new", "0.00002"}});
  EXPECT_DOUBLE_EQ(plain.exchangeRate(), 0.00002);
}

// 1e400 is beyond the range of a double, "yes" is not a flag value, and "other" is no defined
// setting. Construction must get past all three, and the two known names must fall back to their
// defaults.
TEST(RemoteSettings, IgnoresStoredValuesTheGameCouldNotRead) {
  const RemoteSettings settings(
      Stored{{"exchange_new", "1e400"}, {"is_cat", "yes"}, {"other", "1"}});
  EXPECT_EQ(settings.text("exchange_new"), "0.00001");
  EXPECT_EQ(settings.text("is_cat"), "0");
}

}  // namespace
}  // namespace pillowick::server
