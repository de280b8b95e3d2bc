/*
 * Decides in ensure() whether the stored password can stay, and has make() build and store a new
 * one when there is none or it belongs to another device id. The password and the id it was made
 * for are two settings that make() writes together. A missing id is filled in only after the
 * password has been judged by its form.
 */
#include "core/DeviceCredential.h"

#include "core/Cons.h"
#include "core/Methods.h"
#include "core/Pref.h"
#include "platform/Prefs.h"
#include "platform/SecureToken.h"

namespace core {

namespace {
constexpr std::size_t kSecretBytes = 16; // 128 bits
}

DeviceCredential::DeviceCredential(platform::Prefs& prefs, std::string deviceId, const BuildSettings& settings)
    : prefs_(prefs), deviceId_(std::move(deviceId)), settings_(settings)
{
}

DeviceCredential::Result DeviceCredential::ensure()
{
    std::string password = Pref::PREF_DEVICE_PASSWORD.read(prefs_);
    if (password.empty())
        return make(Outcome::Made);
    if (madeForAnotherDevice(password))
        return make(Outcome::MadeForThisDevice);
    // Once the id is recorded, later runs compare ids and no longer depend on the prefix, the
    // suffix and the derived form.
    if (Pref::PREF_DEVICE_PASSWORD_DEVICE.read(prefs_).empty())
        Pref::PREF_DEVICE_PASSWORD_DEVICE.write(prefs_, deviceId_);
    return {Outcome::Kept, {}};
}

bool DeviceCredential::madeForAnotherDevice(const std::string& password) const
{
    std::string madeFor = Pref::PREF_DEVICE_PASSWORD_DEVICE.read(prefs_);
    if (!madeFor.empty())
        return madeFor != deviceId_;
    // Stored before the device was recorded: only the old derived form tells whose it is.
    std::string ownDerived = Methods::getRandomPassword(deviceId_, settings_.passwordPrefix, settings_.passwordSuffix).password;
    bool derivedForm = password.size() == ownDerived.size() && password.starts_with(settings_.passwordPrefix)
        && password.ends_with(settings_.passwordSuffix);
    // Foreign means the length, prefix and suffix of a derived password, but not this device's
    // own. Without an own derived password to compare with, the stored one is kept.
    return !ownDerived.empty() && derivedForm && password != ownDerived;
}

DeviceCredential::Result DeviceCredential::make(Outcome outcome)
{
    std::optional<std::string> secret = platform::secureToken(kSecretBytes);
    if (!secret)
        return {Outcome::Failed, "the system's secure random source gave no bytes"};
    PasswordResult built = Methods::getSecretPassword(deviceId_, settings_.passwordPrefix, *secret, settings_.passwordSuffix);
    if (!built.ok())
        return {Outcome::Failed, built.error};
    Pref::PREF_DEVICE_PASSWORD.write(prefs_, built.password);
    Pref::PREF_DEVICE_PASSWORD_DEVICE.write(prefs_, deviceId_);
    // The Manager's checkLogin() reads this setting right after ensure(), so the reset is what
    // triggers the registration with the new password.
    if (outcome == Outcome::MadeForThisDevice)
        Pref::PREF_WHICH_LOGIN.write(prefs_, Cons::LOGIN_NONE);
    (void)prefs_.save();
    return {outcome, {}};
}

} // namespace core
