#pragma once
// The Box2D shape of a collider, in the frame of the body that carries it. It is built from the
// collider's fields and its element's world transform (position, rotation, scale), so a collider on a
// child element sits where the child is drawn. Shapes Box2D would reject (no area, too many corners)
// come out invalid with a reason instead. Private to engine/physics.

#include "engine/physics/detail/PhysicsUnits.h"

#include <box2d/b2_circle_shape.h>
#include <box2d/b2_polygon_shape.h>

#include <string>
#include <vector>

namespace engine {
class Collider2D;
}

namespace engine::physics {

class ColliderShape {
public:
    // `frame` is the world pose of the body's element (or of the collider's own element when it has
    // no body above it).
    [[nodiscard]] static ColliderShape build(const Collider2D& collider, const Pose& frame);

    [[nodiscard]] bool valid() const { return kind_ != Kind::None; }
    [[nodiscard]] const std::string& problem() const { return problem_; }
    [[nodiscard]] const b2Shape& shape() const;
    // Whether `other` has the same outline, within float noise: tells a moved or resized collider from
    // one whose transform was only recomputed.
    [[nodiscard]] bool sameOutline(const ColliderShape& other) const;

private:
    enum class Kind { None, Circle, Polygon };
    void makePolygon();

    Kind kind_ = Kind::None;
    std::vector<b2Vec2> outline_; // body-frame metres, in the collider's own point order
    float radius_ = 0;            // circles only, metres
    b2CircleShape circle_;
    b2PolygonShape polygon_;
    std::string problem_;
};

} // namespace engine::physics
