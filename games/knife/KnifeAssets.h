#pragma once
// Defines the knife hit's sprites ("knife/...") in the sprite library and its two clips, the throw and
// the thud ("knife/throw", "knife/thud"), in the audio library, by the names its scene data uses. Each
// is made on first use.

namespace engine {
class AudioLibrary;
class SpriteLibrary;
}

namespace HitReward {

void registerAssets(engine::SpriteLibrary& sprites, engine::AudioLibrary& audio);

} // namespace HitReward
