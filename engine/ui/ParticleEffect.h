#pragma once
// A burst of particles drawn with a texture from the sprite library. Visual only: it uses its own
// random source, so playing effects never changes the game's seeded draws.

#include "engine/Component.h"
#include "engine/Math.h"

#include <random>
#include <string>
#include <vector>

namespace engine {

struct Particle {
    Vec2 position; // relative to the element
    Vec2 velocity;
    float rotation = 0;
    float spin = 0;
    float age = 0;
    float life = 1;
    float size = 24;
};

class ParticleEffect final : public Component {
    PILLOWICK_COMPONENT(ParticleEffect)
    [[nodiscard]] ComponentKind kind() const override { return ComponentKind::ParticleEffect; }
public:
    std::string texture;
    Color color{1, 1, 1, 1};
    int burstCount = 30;
    float lifetime = 1.2f;
    float speed = 600;
    float spreadDegrees = 360;
    float directionDegrees = 90;
    float gravity = -900;
    float particleSize = 28;
    bool playOnAwake = false;

    void play();
    void stop();
    void setTexture(std::string_view name) { texture = name; }
    [[nodiscard]] bool isPlaying() const { return !particles_.empty(); }
    [[nodiscard]] int playCount() const { return playCount_; }
    [[nodiscard]] const std::vector<Particle>& particles() const { return particles_; }

    void fields(FieldVisitor& v) override;
    void awake() override;
    void update() override;

private:
    std::vector<Particle> particles_;
    std::minstd_rand visualRandom_{12345};
    int playCount_ = 0;
};

} // namespace engine
