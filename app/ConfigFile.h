#pragma once
// Reads the JSON configuration file (pillowick.json): one object whose keys are the configuration keys
// (server_url, device_id, ...). Unknown keys, wrong types and broken JSON are errors naming the file.
// Messages never quote the file's text, which may hold the password prefix and suffix.

#include "app/ConfigValues.h"

#include <filesystem>
#include <string>

namespace app {

struct ConfigFileResult {
    ConfigValues values;
    std::string error; // empty when the file was read
    [[nodiscard]] bool ok() const { return error.empty(); }
};

[[nodiscard]] ConfigFileResult readConfigFile(const std::filesystem::path& path);
[[nodiscard]] ConfigFileResult parseConfigText(std::string_view text, const std::string& fileName);

} // namespace app
