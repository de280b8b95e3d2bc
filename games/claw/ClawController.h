#pragma once
// The claw: steered left and right by two hold-to-move buttons (13 units a frame, the bound tested
// before the move), then pulled. The descent (15 units every 0.01 s) and the arms' opening (45 steps
// of 1 degree) run side by side until the claw's first contact with anything that is not part of the
// claw itself; then the arms close in 45 steps, the claw rises back to its rest height, switches its
// catch area on and asks the game controller for the results one second later.
//
// The claw and each arm are kinematic bodies moved by code, so the arms push the items they close on
// and carry what rests on them as the claw rises; what is not held slips off.

#include "engine/Component.h"
#include "engine/Element.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "engine/ui/AudioSource.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace ClawMachine {

class ClawController final : public engine::Component {
    PILLOWICK_COMPONENT(ClawController)
public:
    static constexpr std::string_view kClawInsideTag = "clawInside";
    static constexpr float kSteerStep = 13;
    static constexpr float kVerticalStep = 15;
    static constexpr int kArmSteps = 45;
    static constexpr float kStepWait = 0.01f;

    // Scene data.
    engine::Ref<engine::Element> pullButton;
    engine::Ref<engine::Element> clawMoveButtonL;
    engine::Ref<engine::Element> clawMoveButtonR;
    engine::Ref<engine::Element> clawInside;
    engine::Ref<engine::Element> clawArmL;
    engine::Ref<engine::Element> clawArmR;
    std::int32_t xMinValue = 0;
    std::int32_t xMaxValue = 0;
    // The claw's own clunk at its first contact (played while the sound switch is on).
    engine::Ref<engine::AudioSource> grabAudio;

    // Run-time state.
    float startPositionY = 0;
    std::string moveDirection;
    bool isPull = false;
    bool isClawMoving = false;

    // "Left" or "Right" starts steering that way; any other text is ignored.
    void ControlButtons(std::string_view direction);
    void ControlButtonPointUp();
    void PullingReward();
    void ClawPositionReset();
    [[nodiscard]] engine::Routine ClawVerticalMovement(bool isGoingDown);
    [[nodiscard]] engine::Routine ClawArmsRoutine(bool isOpenning);
    // The move buttons take touches (and steer) or go dim and ignore them; a button held when they
    // stop is let go, since its release would no longer be heard.
    void ClawControlButtonsSettings(bool isActive);
    void ActivateInSideCollider(bool isActive);

    void fields(engine::FieldVisitor& v) override;
    void operations(engine::Operations& ops) override;
    void onEnable() override;
    void update() override;
    void onTriggerEnter(engine::Collider2D& other) override;

private:
    [[nodiscard]] bool isOwnPart(const engine::Element& element) const;
    bool firstEnabled_ = false;
};

} // namespace ClawMachine
