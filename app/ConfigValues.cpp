/*
 * Holds the one table that ties each configuration key to its help text and its ConfigValues
 * member. Merging, lookup by name and the list given to the option parser all work from it, so a
 * new key needs a member and a row here. A member without a row would be skipped by overlay() and
 * could not be set from the file or the command line.
 */
#include "app/ConfigValues.h"

#include <array>
#include <algorithm>

namespace app {

namespace {

// The size must equal the number of rows: a missing row would leave an entry with a null member
// pointer for overlay() to dereference. Defaults of keys that are not text are written into the
// descriptions, since loadConfig appends only those of text keys.
const std::array<ConfigKey, 17> kKeys{{
    {"server_url", "game server base URL (https, or http on loopback)", &ConfigValues::serverUrl},
    {"connectivity_url", "URL of the connectivity check (answers 204)", &ConfigValues::connectivityUrl},
    {"package_id", "this game's package identifier", &ConfigValues::packageId},
    {"car_game_id", "package identifier of the sibling car game", &ConfigValues::carGameId},
    {"cat_game_id", "package identifier of the sibling cat game", &ConfigValues::catGameId},
    {"store_host", "store web host used in the share text", &ConfigValues::storeHost},
    {"password_prefix", "device password prefix, 4 characters (secret)", &ConfigValues::passwordPrefix, true},
    {"password_suffix", "device password suffix, 4 characters (secret)", &ConfigValues::passwordSuffix, true},
    {"version_name", "version name the device reports", &ConfigValues::versionName},
    {"data_dir", "directory of the settings store (prefs.db) [default: $XDG_DATA_HOME/pillowick]", &ConfigValues::dataDir},
    {"device_id", "device id override, at least 10 characters", &ConfigValues::deviceId},
    {"seed", "seed of the game's random source [default: fresh, written to the log]", &ConfigValues::seed},
    {"headless", "run without a window on a simulated clock", &ConfigValues::headless},
    {"drive", "automation driver: JSON commands on stdin (implies headless)", &ConfigValues::drive},
    {"http_timeout", "overall HTTP request timeout in seconds [default: 30]", &ConfigValues::httpTimeout},
    {"frames", "headless without the driver: frames to run before quitting", &ConfigValues::frames},
    {"scene_tour", "windowed: show every game scene for this many seconds, then quit (measuring)", &ConfigValues::sceneTour},
}};

} // namespace

void ConfigValues::overlay(const ConfigValues& winner)
{
    for (const ConfigKey& key : kKeys) {
        std::visit(
            [&](auto member) {
                // Being set is what counts, not the content: an explicit false or empty text
                // replaces the earlier value, while an unset one leaves it alone.
                if ((winner.*member).has_value())
                    this->*member = winner.*member;
            },
            key.member);
    }
}

std::string ConfigKey::optionName() const
{
    // "http_timeout" becomes "--http-timeout".
    std::string option = "--" + std::string(name);
    std::replace(option.begin(), option.end(), '_', '-');
    return option;
}

std::span<const ConfigKey> configKeys() { return kKeys; }

const ConfigKey* findConfigKey(std::string_view name)
{
    // The match is exact, so the option spelling "server-url" is not found. The returned pointer
    // refers to the static table and needs no release.
    auto it = std::find_if(kKeys.begin(), kKeys.end(), [&](const ConfigKey& key) { return key.name == name; });
    return it == kKeys.end() ? nullptr : &*it;
}

} // namespace app
