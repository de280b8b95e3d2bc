#include "engine/ComponentRegistry.h"

// Components are made here, and with them the Ref fields they hold: Ref's members are defined
// beside Element, so that must be seen where a component with a Ref field is constructed.
#include "engine/Element.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/ui/Animator.h"
#include "engine/ui/AudioSource.h"
#include "engine/ui/Button.h"
#include "engine/ui/DrawnAsOne.h"
#include "engine/ui/EraseProgress.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/ParticleEffect.h"
#include "engine/ui/ScratchCard.h"
#include "engine/ui/Text.h"

#include <stdexcept>

namespace engine {

void ComponentRegistry::add(std::string_view typeName, Factory factory)
{
    auto [it, added] = factories_.try_emplace(std::string(typeName), std::move(factory));
    if (!added)
        throw std::logic_error("component class '" + std::string(typeName)
            + "' is registered twice; each class is registered once, by its own layer");
}

void registerEngineComponents(ComponentRegistry& registry)
{
    registry.add<Text>();
    registry.add<Image>();
    registry.add<Button>();
    registry.add<DrawnAsOne>();
    registry.add<InputField>();
    registry.add<Animator>();
    registry.add<ParticleEffect>();
    registry.add<AudioSource>();
    registry.add<ScratchCard>();
    registry.add<EraseProgress>();
    registry.add<Rigidbody2D>();
    registry.add<BoxCollider2D>();
    registry.add<CircleCollider2D>();
    registry.add<PolygonCollider2D>();
}

} // namespace engine
