#pragma once
// Small static helpers of the balance code. getRandomPassword builds the 16-character device password
// of the installs that registered before passwords had a secret of their own: the 4-character prefix,
// the 8 characters of the device identifier that start at index 2, the 4-character suffix. Anyone who
// knows the device id can build it, so a new install uses getSecretPassword instead: the prefix, a
// secret of its own (DeviceCredential makes it from the system's secure random source), the suffix.
// An identifier shorter than 10 characters is an error result for both, never a crash; the app refuses
// to start on such a device (its --device-id option names the fix).

#include <string>
#include <string_view>

namespace core {

struct PasswordResult {
    std::string password; // empty on error
    std::string error;    // why the password could not be built; never contains the secret parts

    [[nodiscard]] bool ok() const { return error.empty(); }
};

class Methods {
public:
    static constexpr std::size_t kMinimumDeviceIdLength = 10;

    [[nodiscard]] static PasswordResult getRandomPassword(std::string_view deviceId, std::string_view prefix,
                                                          std::string_view suffix);
    [[nodiscard]] static PasswordResult getSecretPassword(std::string_view deviceId, std::string_view prefix,
                                                          std::string_view secret, std::string_view suffix);
};

} // namespace core
