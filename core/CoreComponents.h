#pragma once
// Registers the balance layer's components (Manager, BalanceSyncLane) and defines its art (the
// withdrawal button's red and green sprites) so scene data can use them.

namespace engine {
class ComponentRegistry;
class SpriteLibrary;
}

namespace core {

void registerCoreComponents(engine::ComponentRegistry& registry);
void defineCoreArt(engine::SpriteLibrary& sprites);

} // namespace core
