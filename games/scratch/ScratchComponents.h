#pragma once
// Registers the lucky scratch card's component classes for scene data. The card's cover and erase
// meter (engine::ScratchCard, engine::EraseProgress) are the engine's own.

namespace engine {
class ComponentRegistry;
}

namespace LuckyScratch {

void registerComponents(engine::ComponentRegistry& registry);

} // namespace LuckyScratch
