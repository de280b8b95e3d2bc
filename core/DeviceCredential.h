#pragma once
// The device password of this install, and the device it was made for. A new install makes a password
// with a secret of its own (128 bits from the system's secure random source, as hex) between the build's
// prefix and suffix, stores it under "device_pass" (the settings store is readable by its owner only)
// and registers with it. An install that already has a password keeps it, whatever its form, so a
// server that stores what was registered keeps knowing the player.
//
// The device the password was made for is stored beside it. Settings that arrive on another device (a
// copied data directory, a restored backup, a changed machine id) would otherwise lock the player out:
// there the credential makes a new password for the new device and asks for a new registration; the
// coins not yet confirmed by the server stay pending and go to the new account. A password stored before
// the device was recorded is taken as made for this device, unless it has the old derived form of
// another device's id.

#include "core/BuildSettings.h"

#include <string>

namespace platform {
class Prefs;
}

namespace core {

class DeviceCredential {
public:
    enum class Outcome {
        Kept,              // the stored password is this device's
        Made,              // none was stored: a new one is stored
        MadeForThisDevice, // the stored one was another device's: a new one is stored, registration is due
        Failed,            // none could be made (see error); nothing stored
    };
    struct Result {
        Outcome outcome = Outcome::Failed;
        std::string error;
    };

    DeviceCredential(platform::Prefs& prefs, std::string deviceId, const BuildSettings& settings);

    // Makes sure a password made for this device is stored.
    [[nodiscard]] Result ensure();

private:
    [[nodiscard]] Result make(Outcome outcome);
    [[nodiscard]] bool madeForAnotherDevice(const std::string& password) const;

    platform::Prefs& prefs_;
    std::string deviceId_;
    const BuildSettings& settings_;
};

} // namespace core
