// The remote settings the operator steers every game with, and what values each one takes.
//
// Values are kept as canonical text: integers in decimal, decimals in plain notation. A setting
// never written has its default, so a fresh database already serves a working game.
#pragma once

#include <map>
#include <span>
#include <string>
#include <string_view>

namespace pillowick::server {

enum class SettingKind { Integer, Decimal };

struct SettingDefinition {
  std::string_view name;
  SettingKind kind;
  std::string_view defaultValue;
  double minimum;
  double maximum;
  std::string_view meaning;
};

// A value checked against its definition: the canonical text, or why it is not acceptable.
struct CheckedSetting {
  bool accepted = false;
  std::string text;
};

class RemoteSettings {
 public:
  [[nodiscard]] static std::span<const SettingDefinition> definitions();
  [[nodiscard]] static const SettingDefinition* definition(std::string_view name);
  [[nodiscard]] static CheckedSetting check(const SettingDefinition& definition,
                                            std::string_view value);

  // Starts from the defaults; `stored` overrides them with canonical values.
  explicit RemoteSettings(const std::map<std::string, std::string, std::less<>>& stored = {});

  // The canonical text of a setting (its default if never written).
  [[nodiscard]] const std::string& text(std::string_view name) const;
  [[nodiscard]] double decimal(std::string_view name) const;
  // Dollars per coin as the game uses it: a stored value above 0.9 is the rate times 1e10.
  [[nodiscard]] double exchangeRate() const;

 private:
  std::map<std::string, std::string, std::less<>> values_;
};

}  // namespace pillowick::server
