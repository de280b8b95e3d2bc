/*
 * Shows or hides two icons according to integer states kept in the settings store. Start-up and
 * both click handlers go through initGames, which reads the states afresh, so a click writes its
 * new state, refreshes the icons and only then opens the store page.
 */
#include "core/OtherGames.h"

#include "core/Cons.h"
#include "core/Pref.h"
#include "core/ServerClient.h"
#include "engine/Runtime.h"
#include "platform/Device.h"

namespace core {

namespace {

void showByState(const engine::Ref<engine::Element>& icon, std::int32_t state, std::int32_t notAvailable,
    std::int32_t available, std::int32_t opened)
{
    // An unset icon reference is skipped, so a scene may wire just one of the two.
    if (!icon)
        return;
    if (state == notAvailable || state == opened)
        icon->setActive(false);
    else if (state == available)
        icon->setActive(true);
}

} // namespace

void OtherGames::fields(engine::FieldVisitor& v)
{
    v.field("carIcon", carIcon);
    v.field("catIcon", catIcon);
}

void OtherGames::operations(engine::Operations& ops)
{
    ops.add("initGames", [this] { initGames(); });
    ops.add("clickCarIcon", [this] { clickCarIcon(); });
    ops.add("clickCatIcon", [this] { clickCatIcon(); });
}

void OtherGames::start() { initGames(); }

void OtherGames::initGames()
{
    const platform::Prefs& prefs = runtime().prefs();
    showByState(carIcon, Pref::PREF_IS_OTHER_GAMES_CAR.read(prefs), Cons::OTHER_GAME_CAR_NOT_AVAIL,
        Cons::OTHER_GAME_CAR_AVAIL, Cons::OTHER_GAME_CAR_OPENED);
    showByState(catIcon, Pref::PREF_IS_OTHER_GAMES_CAT.read(prefs), Cons::OTHER_GAME_CAT_NOT_AVAIL,
        Cons::OTHER_GAME_CAT_AVAIL, Cons::OTHER_GAME_CAT_OPENED);
}

void OtherGames::clickCarIcon()
{
    // Written before the refresh, because initGames takes the state from the store; in the other
    // order the icon would stay visible until a later refresh.
    Pref::PREF_IS_OTHER_GAMES_CAR.write(runtime().prefs(), Cons::OTHER_GAME_CAR_OPENED);
    initGames();
    runtime().device().openUrl("market://details?id=" + ServerClient::settingsOf(runtime()).carGameId);
}

void OtherGames::clickCatIcon()
{
    Pref::PREF_IS_OTHER_GAMES_CAT.write(runtime().prefs(), Cons::OTHER_GAME_CAT_OPENED);
    initGames();
    runtime().device().openUrl("market://details?id=" + ServerClient::settingsOf(runtime()).catGameId);
}

} // namespace core
