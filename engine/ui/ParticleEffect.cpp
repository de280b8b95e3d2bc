/*
 * Keeps a list of live particles that play() adds to, update() moves and ages by the frame's delta
 * time, and stop() empties. Bursts overlap, since a new one leaves the older particles in place.
 * isPlaying() turns false once the last particle has aged out.
 */
#include "engine/ui/ParticleEffect.h"

#include "engine/Runtime.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
// Bursts on top of bursts stay bounded.
constexpr std::size_t kMaxParticles = 2000;
constexpr float kDegreesToRadians = 3.14159265358979f / 180.0f;
}

void ParticleEffect::fields(FieldVisitor& v)
{
    v.field("texture", texture);
    v.field("color", color);
    v.field("burstCount", burstCount);
    v.field("lifetime", lifetime);
    v.field("speed", speed);
    v.field("spreadDegrees", spreadDegrees);
    v.field("directionDegrees", directionDegrees);
    v.field("gravity", gravity);
    v.field("particleSize", particleSize);
    v.field("playOnAwake", playOnAwake);
}

void ParticleEffect::awake()
{
    if (playOnAwake)
        play();
}

void ParticleEffect::play()
{
    ++playCount_;
    auto between = [this](float low, float high) {
        return std::uniform_real_distribution<float>(low, high)(visualRandom_);
    };
    int count = std::clamp(burstCount, 0, static_cast<int>(kMaxParticles));
    // With 1990 particles alive and a burst of 30, only 10 are added; a negative count adds none.
    for (int i = 0; i < count && particles_.size() < kMaxParticles; ++i) {
        // The spread is centred on the direction: 90 degrees with a spread of 60 gives 60 to 120.
        float direction = (directionDegrees + between(-0.5f, 0.5f) * spreadDegrees) * kDegreesToRadians;
        float launchSpeed = speed * between(0.5f, 1.0f);
        Particle particle;
        particle.velocity = {std::cos(direction) * launchSpeed, std::sin(direction) * launchSpeed};
        particle.rotation = between(0, 360);
        particle.spin = between(-360, 360);
        // A lifetime of 1.2 gives 0.84 to 1.2; the floor keeps life positive even when the field
        // is zero or less.
        particle.life = std::max(0.05f, lifetime * between(0.7f, 1.0f));
        particle.size = particleSize * between(0.6f, 1.0f);
        particles_.push_back(particle);
    }
}

void ParticleEffect::stop() { particles_.clear(); }

void ParticleEffect::update()
{
    if (particles_.empty())
        return;
    float dt = runtime().clock().deltaTime;
    for (Particle& particle : particles_) {
        particle.age += dt;
        // Velocity changes first, so the move below already includes this frame's gravity.
        particle.velocity.y += gravity * dt;
        particle.position = particle.position + particle.velocity * dt;
        particle.rotation += particle.spin * dt;
    }
    std::erase_if(particles_, [](const Particle& particle) { return particle.age >= particle.life; });
}

} // namespace engine
