/*
 * Builds a complete set of settings from one table that gives each its kind, default and range.
 * The constructor writes the defaults first and then lays the stored values over them, each
 * passing through check(), so a setting that is absent or unacceptable in the store reads as its
 * default. The reading methods work on that result, and exchangeRate() also undoes the scaling of
 * large rates.
 */
#include "server/RemoteSettings.h"

#include <array>

#include "server/NumberText.h"

namespace pillowick::server {

namespace {

// A double holds every 32-bit integer exactly, so this limit is not rounded when check() compares
// with it.
constexpr double kMaxInt32 = 2147483647.0;

// The minimum of exchange_new lies above zero, unlike that of exchange_old, so a stored rate of 0
// is not accepted and the default is used in its place.
constexpr std::array kDefinitions{
    SettingDefinition{"exchange_old", SettingKind::Decimal, "0.00001", 0.0, 1e12,
                      "previous dollars per coin, shown for comparison"},
    SettingDefinition{"exchange_new", SettingKind::Decimal, "0.00001", 1e-12, 1e12,
                      "dollars per coin (a value above 0.9 is read as the rate times 1e10)"},
    SettingDefinition{"update_required", SettingKind::Integer, "0", 0, 1,
                      "1: games below version_code must update"},
    SettingDefinition{"version_code", SettingKind::Integer, "1", 0, kMaxInt32,
                      "lowest version code that passes the update gate"},
    SettingDefinition{"server_maintenance", SettingKind::Integer, "0", 0, 1,
                      "1: games show the maintenance dialog"},
    SettingDefinition{"ads_coin_start", SettingKind::Integer, "0", 0, kMaxInt32,
                      "balance from which interstitial ads are shown"},
    SettingDefinition{"review_open", SettingKind::Integer, "0", 0, 1,
                      "1: the review prompt may appear"},
    SettingDefinition{"is_cat", SettingKind::Integer, "0", 0, 1, "1: offer the sibling cat game"},
    SettingDefinition{"is_car", SettingKind::Integer, "0", 0, 1, "1: offer the sibling car game"},
    SettingDefinition{"review_start", SettingKind::Decimal, "1", -1e12, 1e12,
                      "dollar value of the balance above which the review prompt appears"},
};

// Rates sent scaled up by 1e10 are told apart from real rates by this bound.
constexpr double kScaledRateThreshold = 0.9;
constexpr double kScaledRateFactor = 1e-10;

// Why a value is not acceptable. Built only then: stored values are checked on every read.
std::string outOfRange(const SettingDefinition& definition, std::string_view kindOfNumber) {
  return std::string(definition.name) + " takes " + std::string(kindOfNumber) + " from " +
         plainDecimal(definition.minimum) + " to " + plainDecimal(definition.maximum);
}

}  // namespace

std::span<const SettingDefinition> RemoteSettings::definitions() { return kDefinitions; }

// The pointer leads into the constant table, so it stays valid and is not the caller's to free.
// Null means that the name is not a known setting.
const SettingDefinition* RemoteSettings::definition(std::string_view name) {
  for (const auto& definition : kDefinitions) {
    if (definition.name == name) {
      return &definition;
    }
  }
  return nullptr;
}

// An accepted value comes back as the parsed number written out again, not as the text that was
// given, so callers should keep the returned text. On a refusal the same field carries the reason.
CheckedSetting RemoteSettings::check(const SettingDefinition& definition, std::string_view value) {
  if (definition.kind == SettingKind::Integer) {
    const auto number = parseInteger(value);
    // Integers beyond 2^53 may round when converted, but they lie so far outside the ranges in the
    // table that the answer is the same.
    if (!number || static_cast<double>(*number) < definition.minimum ||
        static_cast<double>(*number) > definition.maximum) {
      return {false, outOfRange(definition, "a whole number")};
    }
    return {true, std::to_string(*number)};
  }
  const auto number = parseDecimal(value);
  if (!number || *number < definition.minimum || *number > definition.maximum) {
    return {false, outOfRange(definition, "a decimal number")};
  }
  return {true, plainDecimal(*number)};
}

RemoteSettings::RemoteSettings(const std::map<std::string, std::string, std::less<>>& stored) {
  for (const auto& definition : kDefinitions) {
    values_.emplace(std::string(definition.name), std::string(definition.defaultValue));
  }
  for (const auto& [name, value] : stored) {
    const auto* known = definition(name);
    // A stored name without a definition is dropped, so values_ holds exactly the names in the
    // table.
    if (known == nullptr) {
      continue;
    }
    // A value edited into the file by hand is served only if it is one the game can read.
    if (const auto checked = check(*known, value); checked.accepted) {
      values_[name] = checked.text;
    }
  }
}

const std::string& RemoteSettings::text(std::string_view name) const {
  // Static because the method returns a reference, which must still be valid after the call for an
  // unknown name.
  static const std::string kNone;
  const auto value = values_.find(name);
  return value == values_.end() ? kNone : value->second;
}

double RemoteSettings::decimal(std::string_view name) const {
  // Text that does not parse reads as 0.0, a rate that PayoutStore::request() answers with
  // PayoutsClosed.
  return parseDecimal(text(name)).value_or(0.0);
}

double RemoteSettings::exchangeRate() const {
  const double rate = decimal("exchange_new");
  // A stored 100000 is above 0.9 and becomes 0.00001, while a stored 0.00001 passes through as it
  // is. Exactly 0.9 still counts as a real rate.
  return rate > kScaledRateThreshold ? rate * kScaledRateFactor : rate;
}

}  // namespace pillowick::server
