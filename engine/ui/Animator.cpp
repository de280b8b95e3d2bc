/*
 * Drives an element's pose, images and children from a list of named states. setBool only stores a
 * value and raises a flag; the next update picks a state from it, adds the frame's time and writes
 * the motion. Changes of state go through enter, which undoes the old state before applying the
 * new one. Motion is computed from the captured rest pose, not from the last frame, so it does not
 * build up.
 */
#include "engine/ui/Animator.h"

#include "engine/Element.h"
#include "engine/Runtime.h"
#include "engine/ui/Image.h"

#include <algorithm>
#include <cmath>

namespace engine {

void AnimatorCondition::fields(FieldVisitor& v)
{
    v.field("parameter", parameter);
    v.field("value", value);
}

void AnimatorState::fields(FieldVisitor& v)
{
    v.field("name", name);
    v.field("when", when);
    v.field("period", period);
    v.field("loop", loop);
    v.field("duration", duration);
    v.field("rotation", rotation);
    v.field("offset", offset);
    v.field("scale", scale);
    v.field("alpha", alpha);
    v.field("sprite", sprite);
    v.field("show", show);
}

void Animator::fields(FieldVisitor& v)
{
    v.field("states", states);
    v.field("boolNames", boolNames);
}

void Animator::setBool(std::string_view name, bool value)
{
    // An empty boolNames turns this check off. An unlisted name is only warned about: its value is
    // stored and conditions can read it.
    if (!boolNames.empty() && std::find(boolNames.begin(), boolNames.end(), name) == boolNames.end())
        runtime().log().warning("Animator on '" + element().path() + "': no bool parameter '" + std::string(name)
            + "'; add it to boolNames");
    auto it = bools_.find(name);
    if (it == bools_.end()) {
        bools_.emplace(std::string(name), value);
    } else if (it->second != value) {
        it->second = value;
    } else {
        // Setting the same value again raises no flag, so doing it every frame does not displace a
        // state chosen by play().
        return;
    }
    conditionsChanged_ = true;
}

bool Animator::getBool(std::string_view name) const
{
    auto it = bools_.find(name);
    return it != bools_.end() && it->second;
}

void Animator::play(std::string_view stateName)
{
    if (!state(stateName)) {
        runtime().log().warning("Animator on '" + element().path() + "': no state named '" + std::string(stateName) + "'");
        return;
    }
    // Entering the current state again restarts it from time 0, unlike chooseByConditions, which
    // leaves it running.
    enter(std::string(stateName));
}

const AnimatorState* Animator::state(std::string_view name) const
{
    for (const AnimatorState& candidate : states) {
        if (candidate.name == name)
            return &candidate;
    }
    return nullptr;
}

bool Animator::holds(const AnimatorState& candidate) const
{
    // all_of is true for an empty list, so without this a state with no conditions would win
    // whenever it was reached. A bool that was never set reads as false and satisfies a condition
    // that wants false.
    if (candidate.when.empty())
        return false;
    return std::all_of(candidate.when.begin(), candidate.when.end(),
        [&](const AnimatorCondition& condition) { return getBool(condition.parameter) == condition.value; });
}

void Animator::chooseByConditions()
{
    conditionsChanged_ = false;
    for (const AnimatorState& candidate : states) {
        if (holds(candidate)) {
            if (candidate.name != current_)
                enter(candidate.name);
            return;
        }
    }
    // No condition picks a state: a state chosen by conditions that no longer hold gives way.
    const AnimatorState* current = state(current_);
    // With "idle" first and "run" needing "moving", clearing "moving" leads back to "idle". A
    // current state without conditions stays.
    if (!states.empty() && (!current || !current->when.empty()) && current_ != states.front().name)
        enter(states.front().name);
}

void Animator::enter(const std::string& name)
{
    // Must come before applyLook, which would otherwise save the old state's sprite as the one to
    // return to.
    restoreRestPose();
    current_ = name;
    stateTime_ = 0;
    if (const AnimatorState* entered = state(name))
        applyLook(*entered);
}

void Animator::applyLook(const AnimatorState& entered)
{
    if (!entered.sprite.empty()) {
        if (auto* image = element().get<Image>()) {
            restSprite_ = image->sprite;
            spriteSwapped_ = true;
            image->sprite = entered.sprite;
        }
    }
    for (const std::string& childName : entered.show) {
        Element* child = element().find(childName);
        if (!child) {
            runtime().log().warning("Animator on '" + element().path() + "': state '" + entered.name
                + "' shows a child '" + childName + "' it does not have");
            continue;
        }
        // Keeps the child's own flag before showing it, so one that was already active stays
        // active afterwards.
        restShown_.emplace_back(child, child->activeSelf());
        child->setActive(true);
    }
}

void Animator::captureRestPose()
{
    restPosition_ = element().localPosition();
    restRotation_ = element().localRotation();
    restScale_ = element().localScale();
    restCaptured_ = true;
}

void Animator::restoreRestPose()
{
    if (spriteSwapped_) {
        if (auto* image = element().get<Image>())
            image->sprite = restSprite_;
        spriteSwapped_ = false;
    }
    for (auto& [child, wasShown] : restShown_) {
        // The reference may be empty by now if the child is gone.
        if (child)
            child->setActive(wasShown);
    }
    restShown_.clear();
    // Sprite and children are put back above this return because they do not depend on the motion
    // channels.
    if (!restCaptured_ || appliedChannels_ == 0)
        return;
    if (appliedChannels_ & kRotation)
        element().setLocalRotation(restRotation_);
    if (appliedChannels_ & kOffset)
        element().setLocalPosition(restPosition_);
    if (appliedChannels_ & kScale)
        element().setLocalScale(restScale_);
    for (auto& [component, alpha] : restAlphas_) {
        if (auto* image = dynamic_cast<Image*>(component.get()))
            image->color.a = alpha;
    }
    // Emptied so that the next fade reads the images' alphas afresh.
    restAlphas_.clear();
    appliedChannels_ = 0;
}

void Animator::start()
{
    captureRestPose();
    // A state played before start is kept.
    if (current_.empty())
        chooseByConditions();
}

void Animator::update()
{
    // Covers an update with no start before it: motion would otherwise be relative to position 0
    // and scale 1.
    if (!restCaptured_)
        captureRestPose();
    if (conditionsChanged_)
        chooseByConditions();
    stateTime_ += runtime().clock().deltaTime;
    applyMotion();
}

void Animator::applyMotion()
{
    const AnimatorState* motion = state(current_);
    if (!motion)
        return;
    // With a period of 0.5, a duration of 0.5 ends on a full wave, at the rest pose, while 0.125
    // ends at the peak and stays at full amplitude.
    float time = motion->loop ? stateTime_ : std::min(stateTime_, motion->duration);
    float wave = motion->period > 0 ? std::sin(2 * 3.14159265358979f * time / motion->period) : 1.0f;
    if (motion->rotation != 0) {
        element().setLocalRotation(restRotation_ + motion->rotation * wave);
        appliedChannels_ |= kRotation;
    }
    if (motion->offset.x != 0 || motion->offset.y != 0) {
        element().setLocalPosition(restPosition_ + motion->offset * wave);
        appliedChannels_ |= kOffset;
    }
    if (motion->scale != 0) {
        // A scale of 0.1 swings between 0.9 and 1.1 times the rest scale.
        element().setLocalScale(restScale_ * (1 + motion->scale * wave));
        appliedChannels_ |= kScale;
    }
    if (motion->alpha != 0) {
        // Collected once per fade, since a second reading would take already faded alphas as the
        // rest values. Images added later are left out.
        if (!(appliedChannels_ & kAlpha)) {
            // The images of this element and its children, as they are when the fade begins.
            std::vector<Element*> pending{&element()};
            while (!pending.empty()) {
                Element* at = pending.back();
                pending.pop_back();
                if (auto* image = at->get<Image>())
                    restAlphas_.emplace_back(image, image->color.a);
                for (Element* child : at->children())
                    pending.push_back(child);
            }
            appliedChannels_ |= kAlpha;
        }
        for (auto& [component, alpha] : restAlphas_) {
            if (auto* image = dynamic_cast<Image*>(component.get()))
                image->color.a = std::clamp(alpha + motion->alpha * wave, 0.0f, 1.0f);
        }
    }
}

} // namespace engine
