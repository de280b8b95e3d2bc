#pragma once
// Conversions between the scene's units (logical pixels, degrees) and Box2D's (metres, radians).
// Private to engine/physics.

#include "engine/Math.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"

#include <box2d/b2_body.h>
#include <box2d/b2_math.h>

namespace engine::physics {

inline constexpr float kDegreesPerRadian = 57.29577951308232f;

[[nodiscard]] inline b2Vec2 toMeters(Vec2 pixels)
{
    return {pixels.x / kPixelsPerMeter, pixels.y / kPixelsPerMeter};
}

[[nodiscard]] inline Vec2 toPixels(b2Vec2 meters)
{
    return {meters.x * kPixelsPerMeter, meters.y * kPixelsPerMeter};
}

[[nodiscard]] inline float toRadians(float degrees) { return degrees / kDegreesPerRadian; }
[[nodiscard]] inline float toDegrees(float radians) { return radians * kDegreesPerRadian; }

[[nodiscard]] inline b2BodyType toBox2D(Rigidbody2D::BodyType type)
{
    switch (type) {
    case Rigidbody2D::BodyType::Static: return b2_staticBody;
    case Rigidbody2D::BodyType::Kinematic: return b2_kinematicBody;
    case Rigidbody2D::BodyType::Dynamic: return b2_dynamicBody;
    }
    return b2_dynamicBody;
}

// A world position and rotation in scene units.
struct Pose {
    Vec2 position;
    float rotation = 0; // degrees
    friend bool operator==(const Pose&, const Pose&) = default;
};

} // namespace engine::physics
