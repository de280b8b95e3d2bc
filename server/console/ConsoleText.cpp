/*
 * Turns stored values into the short texts and links that the console's pages show. The functions
 * keep no state; accountLink returns finished HTML, while the others return plain text.
 */
#include "server/console/ConsoleText.h"

#include <cmath>
#include <cstdio>

#include "server/console/HtmlText.h"

namespace pillowick::server::console {

std::string paymentMethodName(std::int64_t method) {
  switch (method) {
    case 1: return "PayPal";
    case 2: return "Amazon";
    case 3: return "Payeer";
    case 4: return "Binance";
    default: return "method " + std::to_string(method);
  }
}

std::string ageText(std::chrono::seconds age) {
  // A time slightly in the future counts as 0 s. Units are cut, not rounded: 11100 s gives "3 h 5
  // min".
  const auto seconds = std::max<std::int64_t>(0, age.count());
  if (seconds < 60) {
    return std::to_string(seconds) + " s";
  }
  if (seconds < 3600) {
    return std::to_string(seconds / 60) + " min";
  }
  if (seconds < 86400) {
    return std::to_string(seconds / 3600) + " h " + std::to_string(seconds % 3600 / 60) + " min";
  }
  return std::to_string(seconds / 86400) + " d " + std::to_string(seconds % 86400 / 3600) + " h";
}

std::string dollarText(double dollars) {
  int decimals = 2;
  // Adds decimals until the amount reaches the last place shown: 0.0004 passes 2 and 3 decimals
  // and prints as "$0.0004". Zero stays "$0.00", and 8 decimals is the limit.
  while (decimals < 8 && dollars != 0.0 && std::fabs(dollars) < std::pow(10.0, -decimals)) {
    ++decimals;
  }
  char text[64];
  std::snprintf(text, sizeof text, "$%.*f", decimals, dollars);
  return text;
}

// The id is encoded for the query value first and then escaped for the attribute around it; the
// visible label needs escaping only.
std::string accountLink(const std::string& deviceId) {
  return R"(<a href="/account?device=)" + escapeHtml(encodeUrlComponent(deviceId)) + R"(">)" +
         escapeHtml(deviceId) + "</a>";
}

}  // namespace pillowick::server::console
