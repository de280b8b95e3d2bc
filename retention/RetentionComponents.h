#pragma once
// Registers the retention features' components for scene data (DailyReward, NotificationManager,
// InGameReview) and the art they use.

namespace engine {
class AudioLibrary;
class ComponentRegistry;
class SpriteLibrary;
}

namespace retention {

void registerRetentionComponents(engine::ComponentRegistry& registry);
void registerRetentionAssets(engine::SpriteLibrary& sprites, engine::AudioLibrary& audio);

} // namespace retention
