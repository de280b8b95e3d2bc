#pragma once
// The game server's endpoints: one file name per endpoint under the server base URL. The base URL
// (`serverAddress`) is a setting of the build (BuildSettings); a request goes to the base URL, "/" and
// the file name. ServerClient builds every request; nothing else spells these names.

#include <string>
#include <string_view>

namespace core {

struct BuildSettings;

struct Server {
    static constexpr std::string_view createDevice = "createDevice.php";
    static constexpr std::string_view getCoins = "getCoins.php";
    static constexpr std::string_view putCoins = "putCoins.php";
    static constexpr std::string_view putRedeemRequest = "putRedeemRequest.php";
    static constexpr std::string_view putGiftFriend = "putGiftFriend.php";
    static constexpr std::string_view getExRateAdv = "getExRateAdv.php";
    static constexpr std::string_view putPlaytime = "putPlaytime.php";
    static constexpr std::string_view putAdAdv = "putAdAdv.php";
    static constexpr std::string_view getDatetime = "getDatetime.php";
    static constexpr std::string_view putOldReward = "putOldReward.php";
    static constexpr std::string_view getCountryReview = "getCountryReview.php";
    static constexpr std::string_view putReview = "putReview.php";

    // The server base URL of the build.
    [[nodiscard]] static const std::string& serverAddress(const BuildSettings& settings);
    // serverAddress + "/" + endpoint (a trailing slash on the base is not doubled).
    [[nodiscard]] static std::string url(const BuildSettings& settings, std::string_view endpoint);
};

} // namespace core
