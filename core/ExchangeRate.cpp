/*
 * Turns the server's settings answer into stored settings, labels and dialogs. start() first shows
 * the rate that the settings store holds, then polls. getExRate() takes the answer's values in a
 * fixed order, and the first one that yields no number ends the round, so only an answer that
 * passes them all reaches the redraw and the dialogs. The displayed rate goes through the settings
 * store: getExRate() writes it and initElemnts() reads it back.
 */
#include "core/ExchangeRate.h"

#include "core/Cons.h"
#include "core/Manager.h"
#include "core/OtherGames.h"
#include "core/Pref.h"
#include "core/ServerAnswer.h"
#include "core/ServerClient.h"
#include "engine/Runtime.h"
#include "platform/Device.h"

#include <cmath>
#include <cstdio>

namespace core {

namespace {

constexpr float kFirstPollSeconds = 1.0f;
constexpr float kPollIntervalSeconds = 60.0f;
// A rate above this is one the server sent scaled up by 10^10.
constexpr double kScaledRateAbove = 0.9;
constexpr double kScaledRateFactor = 1e-10;

void show(const engine::Ref<engine::Element>& element)
{
    if (element)
        element->setActive(true);
}

} // namespace

std::string ExchangeRate::rateText(float rate)
{
    // The largest finite float has 39 digits before the point; with sign, point, seven decimals
    // and terminator that makes 49 characters, so 64 hold every value.
    char formatted[64];
    std::snprintf(formatted, sizeof formatted, "%.7f", static_cast<double>(rate));
    std::string text(formatted);
    return text.size() >= 9 ? text.substr(6, 3) : std::string();
}

std::optional<std::int32_t> ExchangeRate::versionCode(std::string_view versionName)
{
    // Only the last two characters count, so the code lies between 0 and 99: "1.0.12" and "2.3.12"
    // both give 12, while "1.0.5" gives none because its last but one character is the point.
    if (versionName.size() < 2)
        return std::nullopt;
    char tens = versionName[versionName.size() - 2];
    char ones = versionName[versionName.size() - 1];
    if (tens < '0' || tens > '9' || ones < '0' || ones > '9')
        return std::nullopt;
    return (tens - '0') * 10 + (ones - '0');
}

void ExchangeRate::fields(engine::FieldVisitor& v)
{
    v.field("serverDialogGo", serverDialogGo);
    v.field("updateDialogGo", updateDialogGo);
    v.field("imageExRate", imageExRate);
    v.field("spriteExRateUp", spriteExRateUp);
    v.field("spriteExRateDown", spriteExRateDown);
    v.field("textExRateInIcon", textExRateInIcon);
    v.field("textExRateInRedeem", textExRateInRedeem);
    v.field("exRateOld", exRateOld);
    v.field("exRateNew", exRateNew);
    v.field("is_update", is_update);
    v.field("latest_version_code", latest_version_code);
    v.field("server_maintenance", server_maintenance);
    v.field("ads_coin_start", ads_coin_start);
    v.field("review_open", review_open);
}

void ExchangeRate::operations(engine::Operations& ops)
{
    ops.add("startCoutGetSetting", [this] { startCoutGetSetting(); });
}

void ExchangeRate::start()
{
    initElemnts();
    // With the default is_update of 0 this first check raises nothing; the check at the end of
    // getExRate() works with the server's values.
    checkUpdateRequired();
    invokeRepeating([this] { startCoutGetSetting(); }, kFirstPollSeconds, kPollIntervalSeconds);
}

void ExchangeRate::startCoutGetSetting() { startRoutine(getExRate()); }

engine::Routine ExchangeRate::getExRate()
{
    ServerAnswer answer = ServerAnswer::fromJson(co_await engine::request(ServerClient::of(runtime()).getExRateAdv()));
    if (answer.unreachable()) {
        runtime().log().info("Remote settings: " + answer.describe());
        co_return;
    }
    // A refusal and a bad answer end here without a line; a value that does not convert ends the
    // handling where it is met.
    if (!answer.accepted())
        co_return;
    std::optional<float> old = answer.decimal("exchange_old");
    std::optional<float> rate = answer.decimal("exchange_new");
    // The new rate later multiplies coins into dollars, so an unusable one is dropped before any
    // field changes. Zero passes; the old rate only has to convert.
    if (!old || !rate || !std::isfinite(*rate) || *rate < 0)
        co_return;
    // These are converted together but tested one by one below. With a bad "version_code" the
    // rates and is_update are already taken over, while latest_version_code and the settings store
    // stay as they were.
    std::optional<int> update = answer.integer("update_required");
    std::optional<int> versionCode = answer.integer("version_code");
    std::optional<int> maintenance = answer.integer("server_maintenance");
    std::optional<int> adsCoinStart = answer.integer("ads_coin_start");
    std::optional<int> reviewOpen = answer.integer("review_open");
    exRateOld = *old;
    exRateNew = *rate;
    if (!update)
        co_return;
    is_update = *update;
    if (!versionCode)
        co_return;
    latest_version_code = *versionCode;
    if (!maintenance)
        co_return;
    server_maintenance = *maintenance;
    if (!adsCoinStart)
        co_return;
    ads_coin_start = *adsCoinStart;
    if (!reviewOpen)
        co_return;
    review_open = *reviewOpen;

    // Has to come before the writes below, because the Manager computes dollars from the stored
    // rate. An answer of 123000 is stored as 0.0000123.
    if (static_cast<double>(exRateNew) > kScaledRateAbove)
        exRateNew = static_cast<float>(static_cast<double>(exRateNew) * kScaledRateFactor);
    platform::Prefs& prefs = runtime().prefs();
    Pref::PREF_EXCHANGE_OLD.write(prefs, exRateOld);
    Pref::PREF_EXCHANGE_NEW.write(prefs, exRateNew);
    Pref::PREF_ADS_COIN_START.write(prefs, ads_coin_start);

    std::optional<int> cat = answer.integer("is_cat");
    if (!cat)
        co_return;
    // Both switches must convert before either is stored, so a bad "is_car" leaves the cat setting
    // untouched too.
    std::optional<int> car = answer.integer("is_car");
    if (!car)
        co_return;
    OtherGames* icons = scene().findComponent<OtherGames>();
    // An opened state is final here: the server's switch replaces the stored value only while that
    // value is another one. The same holds for the car below.
    if (Pref::PREF_IS_OTHER_GAMES_CAT.read(prefs) != Cons::OTHER_GAME_CAT_OPENED) {
        Pref::PREF_IS_OTHER_GAMES_CAT.write(prefs, *cat);
        if (icons)
            icons->initGames();
    }
    if (Pref::PREF_IS_OTHER_GAMES_CAR.read(prefs) != Cons::OTHER_GAME_CAR_OPENED) {
        Pref::PREF_IS_OTHER_GAMES_CAR.write(prefs, *car);
        if (icons)
            icons->initGames();
    }
    Pref::PREF_IS_REVIEWS_OPEND.write(prefs, review_open == 1 ? Cons::REVIEWS_OPEN : Cons::REVIEWS_CLOSED);
    if (server_maintenance == 1)
        show(serverDialogGo);
    initElemnts();
    checkUpdateRequired();
}

void ExchangeRate::initElemnts()
{
    platform::Prefs& prefs = runtime().prefs();
    std::string text = rateText(Pref::PREF_EXCHANGE_NEW.read(prefs));
    // The text is stored as well as shown because the Manager sends it along with a withdrawal
    // request.
    Pref::PREF_EXCHANGE_NEW_STRING.write(prefs, text);
    if (textExRateInIcon)
        textExRateInIcon->text = text;
    if (textExRateInRedeem)
        textExRateInRedeem->text = text + " USD";
    // The dollar amount is the coins times the stored rate, so it has to be redrawn when the rate
    // may have changed.
    if (Manager* manager = scene().findComponent<Manager>())
        manager->updataRealMoneyText();
}

void ExchangeRate::checkUpdateRequired()
{
    std::string versionName = runtime().device().version();
    std::optional<std::int32_t> code = versionCode(versionName);
    if (!code) {
        // Only a gate that is on needs the code; without one there is nothing to compare.
        if (is_update == 1 && !warnedVersion_) {
            // The check runs again after every complete poll; the flag keeps this to one warning
            // per component.
            warnedVersion_ = true;
            runtime().log().warning("The version name \"" + versionName + "\" does not end in the two digits of its"
                " version code, so the update check cannot run; give the build a version name such as 1.0.12");
        }
        return;
    }
    // The code is at most 99 and latest_version_code starts at 200, so is_update alone would mark
    // any version as outdated. getExRate() therefore runs this check only after both values have
    // come from the answer.
    if (is_update == 1 && *code < latest_version_code)
        show(updateDialogGo);
}

} // namespace core
