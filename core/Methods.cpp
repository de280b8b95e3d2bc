/*
 * Joins a prefix, a middle part and a suffix into a device password, with both builders ending in
 * the same length checks.
 */
#include "core/Methods.h"

namespace core {

namespace {
constexpr std::size_t kPartLength = 4;
constexpr std::size_t kIdStart = 2;
constexpr std::size_t kIdLength = 8;
}

PasswordResult Methods::getRandomPassword(std::string_view deviceId, std::string_view prefix, std::string_view suffix)
{
    // An identifier under 10 characters passes through uncut, because substr throws when the start
    // lies past the end; getSecretPassword then rejects it. With "0123456789" the part is
    // "23456789".
    std::string_view idPart = deviceId.size() < kMinimumDeviceIdLength ? deviceId : deviceId.substr(kIdStart, kIdLength);
    return getSecretPassword(deviceId, prefix, idPart, suffix);
}

PasswordResult Methods::getSecretPassword(std::string_view deviceId, std::string_view prefix, std::string_view secret,
                                          std::string_view suffix)
{
    if (deviceId.size() < kMinimumDeviceIdLength) {
        return {{},
            "the device identifier has " + std::to_string(deviceId.size()) + " characters; the device password needs at least "
                + std::to_string(kMinimumDeviceIdLength) + " (give a longer one with --device-id)"};
    }
    // The length of secret is not checked, so the caller answers for it.
    if (prefix.size() != kPartLength || suffix.size() != kPartLength)
        return {{}, "the password prefix and suffix of the build must have 4 characters each (password_prefix, password_suffix)"};
    std::string password;
    // With an 8-character secret this reserves 4 * 2 + 8 = 16.
    password.reserve(kPartLength * 2 + secret.size());
    password += prefix;
    password += secret;
    password += suffix;
    return {std::move(password), {}};
}

} // namespace core
