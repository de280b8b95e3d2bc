/*
 * Plays a short effect each time its element is enabled, then switches the element off. onEnable
 * resets the time and starts the particles in the whole subtree; update advances the time and
 * poses the icon until lifetime is reached. Enabling the element again replays it from the
 * beginning.
 */
#include "shell/EffectBurst.h"

#include "engine/Runtime.h"
#include "engine/ui/Image.h"
#include "engine/ui/ParticleEffect.h"

#include <algorithm>
#include <functional>

namespace shell {

namespace {

void forEachInSubtree(engine::Element& element, const std::function<void(engine::Element&)>& visit)
{
    visit(element);
    for (engine::Element* child : element.children())
        forEachInSubtree(*child, visit);
}

} // namespace

void EffectBurst::fields(engine::FieldVisitor& v)
{
    v.field("lifetime", lifetime);
    v.field("popIcon", popIcon);
    v.field("popScale", popScale);
    v.field("popLifetime", popLifetime);
}

void EffectBurst::onEnable()
{
    elapsed_ = 0;
    forEachInSubtree(element(), [](engine::Element& e) {
        for (engine::Component* component : e.components()) {
            if (auto* particles = dynamic_cast<engine::ParticleEffect*>(component))
                particles->play();
        }
    });
    // Posed at once, so the icon does not show the size and alpha left from the last run.
    posePopIcon();
}

void EffectBurst::update()
{
    elapsed_ += runtime().clock().deltaTime;
    posePopIcon();
    if (elapsed_ >= lifetime)
        element().setActive(false);
}

void EffectBurst::posePopIcon()
{
    if (!popIcon)
        return;
    // Grow past full size in the first 0.25 s, settle, then fade over the last 40 % of popLifetime.
    float grow = std::clamp(elapsed_ / 0.25f, 0.0f, 1.0f);
    // Rises to 1.25 at 0.25 s and is back at 1 by 0.4 s; at 0.1 s it is 0.5, at 0.325 s 1.125.
    float overshoot = grow < 1 ? grow * 1.25f : 1.25f - 0.25f * std::clamp((elapsed_ - 0.25f) / 0.15f, 0.0f, 1.0f);
    // The factor would be 0 at the first pose; 0.05 keeps it above that.
    float scale = std::max(0.05f, overshoot) * popScale;
    popIcon->setLocalScale({scale, scale});
    float fadeStart = popLifetime * 0.6f;
    // With popLifetime 1 the fade starts at 0.6 s and alpha is 0.5 at 0.8 s. The 0.01 prevents a
    // division by zero when popLifetime is 0.
    float alpha = 1 - std::clamp((elapsed_ - fadeStart) / std::max(popLifetime - fadeStart, 0.01f), 0.0f, 1.0f);
    forEachInSubtree(*popIcon, [alpha](engine::Element& e) {
        if (auto* image = e.get<engine::Image>())
            image->color.a = alpha;
    });
}

} // namespace shell
