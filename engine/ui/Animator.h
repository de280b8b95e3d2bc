#pragma once
// A small state machine of procedural motions. Scene data lists named states, each with a motion
// (a pose over time applied to the element: rotation wobble, scale pulse, offset, alpha) and the bool
// parameters that select it: the first state whose conditions all hold is the current one, the state
// named by play() holds until a condition picks another. Game code sets bools and plays states by name.
// Conditions are looked at when a bool changes: a state whose conditions stop holding gives way to the
// default state. Only the channels a state moves are written, relative to the pose at start(), so game
// code may move the element's other channels freely. A state may also swap the element's sprite and
// show some of its children (a chest whose lid opens): both return to how they were when it is left.

#include "engine/Component.h"
#include "engine/Math.h"

#include <map>
#include <string>
#include <vector>

namespace engine {

struct AnimatorCondition {
    std::string parameter;
    bool value = true;
    void fields(FieldVisitor& v);
};

struct AnimatorState {
    std::string name;
    std::vector<AnimatorCondition> when; // all must hold; empty: only by play() or as the default
    // Motion: each channel is amplitude * wave(t / period), wave a sine; period <= 0: constant offset.
    float period = 0.5f;
    bool loop = true;
    float duration = 0.5f; // for non-looping states: then the motion rests at its end pose
    float rotation = 0;    // degrees
    Vec2 offset;           // logical pixels
    float scale = 0;       // added to 1
    float alpha = 0;       // added to the images' alpha (negative fades)
    std::string sprite;             // "" keeps the element's image as it is
    std::vector<std::string> show;  // names of children shown while in this state
    void fields(FieldVisitor& v);
};

class Animator final : public Component {
    PILLOWICK_COMPONENT(Animator)
public:
    std::vector<AnimatorState> states; // the first is the default state
    std::vector<std::string> boolNames;

    void setBool(std::string_view name, bool value);
    [[nodiscard]] bool getBool(std::string_view name) const;
    void play(std::string_view stateName);
    [[nodiscard]] const std::string& currentState() const { return current_; }
    [[nodiscard]] float stateTime() const { return stateTime_; }

    void fields(FieldVisitor& v) override;
    void start() override;
    void update() override;

private:
    enum Channel : unsigned { kRotation = 1, kOffset = 2, kScale = 4, kAlpha = 8 };
    void enter(const std::string& name);
    [[nodiscard]] const AnimatorState* state(std::string_view name) const;
    [[nodiscard]] bool holds(const AnimatorState& candidate) const;
    void chooseByConditions();
    void captureRestPose();
    void restoreRestPose();
    void applyMotion();
    void applyLook(const AnimatorState& state);

    std::map<std::string, bool, std::less<>> bools_;
    std::string current_;
    float stateTime_ = 0;
    Vec2 restPosition_;
    float restRotation_ = 0;
    Vec2 restScale_{1, 1};
    bool restCaptured_ = false;
    bool conditionsChanged_ = true;
    unsigned appliedChannels_ = 0;
    std::vector<std::pair<Ref<Component>, float>> restAlphas_; // the images a fading state touched
    std::string restSprite_;
    bool spriteSwapped_ = false;
    std::vector<std::pair<Ref<Element>, bool>> restShown_; // the children a state showed, as they were
};

} // namespace engine
