// The device password: a secret of the install's own for a new install, the stored one kept, and a
// new one (and a new registration) when the settings came from another device.

#include "core/DeviceCredential.h"
#include "core/Pref.h"
#include "platform/MemoryPrefs.h"

#include <gtest/gtest.h>
#include <regex>

namespace {

using core::DeviceCredential;
using core::Pref;
using Outcome = DeviceCredential::Outcome;

// The fixture runs the credential code against settings held in memory, with a known prefix and
// suffix around each password. `ensure` builds a new DeviceCredential on every call, so whatever a
// second call remembers must come from the settings, as it would after a restart of the app. The
// tests then compare the outcome with the stored password and the device id recorded beside it.
struct CredentialFixture : ::testing::Test {
    CredentialFixture()
    {
        settings.passwordPrefix = "PreF";
        settings.passwordSuffix = "SufX";
    }
    DeviceCredential::Result ensure(const std::string& deviceId) { return DeviceCredential(prefs, deviceId, settings).ensure(); }
    std::string password() const { return Pref::PREF_DEVICE_PASSWORD.read(prefs); }

    core::BuildSettings settings;
    platform::MemoryPrefs prefs;
};

TEST_F(CredentialFixture, ANewInstallMakesASecretOfItsOwnAndKeepsIt)
{
    ASSERT_EQ(ensure("0123456789abcdef").outcome, Outcome::Made);
    std::string first = password();
    EXPECT_TRUE(std::regex_match(first, std::regex("PreF[0-9a-f]{32}SufX"))) << first;
    // The old derived form put these eight characters of the device id between prefix and suffix;
    // the new secret must not contain them.
    EXPECT_EQ(first.find("23456789"), std::string::npos) << "nothing of the device id";
    EXPECT_EQ(Pref::PREF_DEVICE_PASSWORD_DEVICE.read(prefs), "0123456789abcdef");
    // `ensure` has to save by itself, or a password already used to register could be lost when
    // the app stops.
    EXPECT_FALSE(prefs.hasUnsavedWrites());
    EXPECT_EQ(ensure("0123456789abcdef").outcome, Outcome::Kept);
    EXPECT_EQ(password(), first);

    platform::MemoryPrefs otherInstall;
    ASSERT_EQ(DeviceCredential(otherInstall, "0123456789abcdef", settings).ensure().outcome, Outcome::Made);
    EXPECT_NE(Pref::PREF_DEVICE_PASSWORD.read(otherInstall), first) << "two installs on one device share no secret";
}

// A recorded device id decides alone. Without one, a password of the form prefix, eight
// characters, suffix is compared with this device's id: `23456789` matches and is kept, `xxxxxxxx`
// does not and is replaced. A password of another form gives no clue to its device, so it stays.
TEST_F(CredentialFixture, StoredPasswordsAreKeptOrRemadeByTheDeviceTheyWereMadeFor)
{
    struct Case {
        const char* name;
        const char* stored;
        const char* madeFor; // "" none recorded
        Outcome outcome;
    };
    const Case cases[] = {
        {"old derived form of this device", "PreF23456789SufX", "", Outcome::Kept},
        {"old derived form of another device", "PreFxxxxxxxxSufX", "", Outcome::MadeForThisDevice},
        {"registered by other means", "some-other-password", "", Outcome::Kept},
        {"made for this device", "PreFabcdefSufX", "0123456789abcdef", Outcome::Kept},
        {"made for another device", "PreFabcdefSufX", "fedcba9876543210", Outcome::MadeForThisDevice},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        platform::MemoryPrefs copied;
        Pref::PREF_DEVICE_PASSWORD.write(copied, c.stored);
        // With no device recorded the key is left unwritten, as in settings saved before the id
        // was stored.
        if (*c.madeFor)
            Pref::PREF_DEVICE_PASSWORD_DEVICE.write(copied, c.madeFor);
        Pref::PREF_WHICH_LOGIN.write(copied, core::Cons::LOGIN_DEVICE);
        Pref::PENDING_GOLD.write(copied, 40);
        EXPECT_EQ(DeviceCredential(copied, "0123456789abcdef", settings).ensure().outcome, c.outcome);
        EXPECT_EQ(Pref::PREF_DEVICE_PASSWORD_DEVICE.read(copied), "0123456789abcdef");
        bool remade = c.outcome == Outcome::MadeForThisDevice;
        EXPECT_EQ(Pref::PREF_DEVICE_PASSWORD.read(copied) == c.stored, !remade);
        // A new password is unknown to the server, so the login state is reset and registration
        // can run again.
        EXPECT_EQ(Pref::PREF_WHICH_LOGIN.read(copied), remade ? core::Cons::LOGIN_NONE : core::Cons::LOGIN_DEVICE);
        // Earned coins that are not yet delivered must survive the change of password.
        EXPECT_EQ(Pref::PENDING_GOLD.read(copied), 40);
    }
}

// A failure stores no password, and its text names the option that sets a longer id.
TEST_F(CredentialFixture, AShortDeviceIdGetsNoPasswordAndTheReasonSaysTheFix)
{
    DeviceCredential::Result result = ensure("abc");
    EXPECT_EQ(result.outcome, Outcome::Failed);
    EXPECT_NE(result.error.find("--device-id"), std::string::npos) << result.error;
    EXPECT_EQ(password(), "");
}

} // namespace
