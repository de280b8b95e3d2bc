#pragma once
// The settings of a build that the game code reads: where the game server and the connectivity check
// are, the package identifiers of this game and its two sibling games, the store web host for the share
// text, the device password's fixed prefix and suffix, and the version name. The app fills it from the
// configuration and hands it to the runtime (runtime.service<core::BuildSettings>()) before the first
// scene loads. The prefix and suffix are secrets: never log or print them.

#include <string>

namespace core {

struct BuildSettings {
    std::string serverAddress;   // base URL without a trailing slash
    std::string connectivityUrl; // answers 204 when the network is up
    std::string packageId;
    std::string carGameId;
    std::string catGameId;
    std::string storeHost;
    std::string passwordPrefix; // 4 characters
    std::string passwordSuffix; // 4 characters
    std::string versionName;
};

} // namespace core
