// Small texts the console's pages share: payment method names, ages, dollar amounts, dates.
#pragma once

#include <chrono>
#include <cstdint>
#include <string>

namespace pillowick::server::console {

[[nodiscard]] std::string paymentMethodName(std::int64_t method);
// "45 s", "12 min", "3 h 5 min", "2 d 4 h"
[[nodiscard]] std::string ageText(std::chrono::seconds age);
// Dollars with 2 decimals, more when that would show a non-zero amount as "$0.00".
[[nodiscard]] std::string dollarText(double dollars);
// The link to the page of an account.
[[nodiscard]] std::string accountLink(const std::string& deviceId);

}  // namespace pillowick::server::console
