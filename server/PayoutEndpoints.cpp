#include "server/PayoutEndpoints.h"


#include <array>
#include <optional>

#include "server/Answers.h"
#include "server/NumberText.h"

namespace pillowick::server {

namespace {

constexpr std::array kPayoutDollars{1.0, 5.0, 20.0, 50.0};
constexpr std::int64_t kFirstPaymentMethod = 1;  // PayPal
constexpr std::int64_t kLastPaymentMethod = 4;   // Binance
constexpr std::size_t kMaxRateTextLength = 32;

bool isPayoutAmount(double cash) {
  for (const double dollars : kPayoutDollars) {
    if (cash == dollars) {
      return true;
    }
  }
  return false;
}

// The fields of a payout request, or nothing when one of them is not acceptable.
std::optional<PayoutRequest> readPayout(const FormFields& fields) {
  PayoutRequest payout;
  const auto account = fields.nonEmptyText("paypal_email");
  const auto method = fields.integer("payment_method", kFirstPaymentMethod, kLastPaymentMethod);
  const auto cash = fields.decimal("cash");
  // The game's own rate text and coin figure are kept for the record; the server uses its own.
  const auto rateText = fields.optionalText("exchange_rate", kMaxRateTextLength);
  const auto coinsText = fields.optionalText("coins", kMaxRateTextLength);
  if (!account || !method || !cash || !isPayoutAmount(*cash) || !rateText || !coinsText ||
      (!coinsText->empty() && !parseDecimal(*coinsText))) {
    return std::nullopt;
  }
  payout.payoutAccount = *account;
  payout.paymentMethod = *method;
  payout.cash = *cash;
  payout.clientExchangeRate = *rateText;
  payout.clientCoins = *coinsText;
  return payout;
}

void putRedeemRequest(GameStore& store, const FormFields& fields, std::int64_t accountId,
                      HttpResponse& response) {
  const auto payout = readPayout(fields);
  if (!payout) {
    answerRefusal(response, Refusal::InvalidField);
    return;
  }
  const double rate = store.settings().read().exchangeRate();
  answerOutcome(response, store.payouts().request(accountId, *payout, rate));
}

}  // namespace

void installPayoutEndpoints(Router& router, GameStore& store) {
  routeDevicePost(router, "putRedeemRequest.php", store, putRedeemRequest);
}

}  // namespace pillowick::server
