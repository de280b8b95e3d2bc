#pragma once
// Small static helpers of the balance code. getRandomPassword builds the 16-character device password:
// the 4-character prefix, the 8 characters of the device identifier that start at index 2, the
// 4-character suffix. The same device always gets the same password. An identifier shorter than 10
// characters cannot give 8 characters from index 2: that is an error result, never a crash; the app
// refuses to start on such a device (its --device-id option names the fix).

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
};

} // namespace core
