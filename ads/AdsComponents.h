#pragma once
// Registers the ad controller's components (PlayYodo, myYodo) and the simulated SDK's host component.
// The app also provides the SDK itself: runtime.provide<platform::AdSdk>(sdk).

namespace engine {
class ComponentRegistry;
}

namespace ads {

void registerAdsComponents(engine::ComponentRegistry& registry);

} // namespace ads
