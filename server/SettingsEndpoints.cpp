/*
 * Installs the endpoints that need no identity. The two settings endpoints read the store on each
 * call, so a changed setting needs no restart to reach the games, while the time and ping
 * endpoints do not use the store.
 */
#include "server/SettingsEndpoints.h"


#include "server/Answers.h"
#include "server/DateTimeText.h"

namespace pillowick::server {

namespace {

// Each entry is both the setting's name in the store and its key in the answer, so renaming one
// changes what the game receives.
constexpr std::array kExchangeRateKeys{
    "exchange_old",   "exchange_new", "update_required", "version_code", "server_maintenance",
    "ads_coin_start", "review_open",  "is_cat",          "is_car"};

void getExRateAdv(GameStore& store, const FormFields&, HttpResponse& response) {
  const RemoteSettings settings = store.settings().read();
  JsonObjectText answer = acceptedAnswer();
  for (const char* key : kExchangeRateKeys) {
    answer.numberText(key, settings.text(key));
  }
  answerJson(response, answer);
}

void getCountryReview(GameStore& store, const FormFields&, HttpResponse& response) {
  const RemoteSettings settings = store.settings().read();
  answerJson(response, acceptedAnswer().numberText("review_start", settings.text("review_start")));
}

}  // namespace

void installSettingsEndpoints(Router& router, GameStore& store, const Clock& clock) {
  routeOpenPost(router, "getExRateAdv.php", store, getExRateAdv);
  routeOpenPost(router, "getCountryReview.php", store, getCountryReview);
  // The handler keeps a reference to the clock, which must therefore outlive the router.
  routeGet(router, "getDatetime.php", [&clock](const HttpRequest&, HttpResponse& response) {
    answerText(response, formatDateTime(clock.now()));
  });
  routeGet(router, "ping", [](const HttpRequest&, HttpResponse& response) { response.status = 204; });
}

}  // namespace pillowick::server
