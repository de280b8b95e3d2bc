#pragma once
// The game bar: one handler a game. A handler does nothing when its game is the one shown (the
// scene's Manager's WHICH_GAME); otherwise it loads its scene. The game bar of the scene that then
// starts stores its game id under "which_game", so the next launch opens the game chosen last, and a
// scene that failed to load is not remembered.

#include "core/Manager.h"
#include "engine/Component.h"
#include "engine/Element.h"
#include "engine/Ref.h"

#include <cstdint>

namespace shell {

class SceneController final : public engine::Component {
    PILLOWICK_COMPONENT(SceneController)
public:
    engine::Ref<core::Manager> manager;
    // The scene's loading indicator; scene data decides what it shows, the code leaves it alone.
    engine::Ref<engine::Element> loading;

    void click_blue_spin_wheel();
    void click_purple_slot_machine();
    void click_yellow_drop_coin();
    void click_pink_knife_hit();
    void click_red_claw_machine();
    void click_green_treasure();
    void click_lucky_scratch();

    void start() override;
    void fields(engine::FieldVisitor& v) override;
    void operations(engine::Operations& ops) override;

private:
    void switchTo(std::int32_t gameId);
};

} // namespace shell
