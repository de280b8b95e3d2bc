/*
 * Turns a collider's fields and world transform into a Box2D circle or polygon in body-frame
 * metres. Circles are finished directly, while boxes and point lists become corners that pass
 * through a convex hull and a series of checks before Box2D sees them. A failed check leaves the
 * kind at None and a reason in the problem text. The outline keeps the corners as given, before
 * the hull, so that two builds can be compared.
 */
#include "engine/physics/detail/ColliderShape.h"

#include "engine/Element.h"
#include "engine/physics/Collider2D.h"

#include <algorithm>
#include <cmath>

namespace engine::physics {

namespace {

// Float noise of recomputed transforms stays far below this (metres; 0.01 px).
constexpr float kOutlineTolerance = 1e-4f;
// Box2D welds corners closer than half its linear slop and rejects polygons without area.
constexpr float kMinCornerDistance = b2_linearSlop;
constexpr float kMinArea = 1e-4f; // one square pixel, in square metres
constexpr float kMinRadius = 0.5f * b2_linearSlop;

// Positive when origin, a, b turn left, negative when they turn right, zero when they lie on one
// line.
float cross(b2Vec2 origin, b2Vec2 a, b2Vec2 b)
{
    return b2Cross(a - origin, b - origin);
}

// Counter-clockwise convex hull without collinear corners (Andrew's monotone chain).
std::vector<b2Vec2> convexHull(std::vector<b2Vec2> points)
{
    std::sort(points.begin(), points.end(), [](b2Vec2 a, b2Vec2 b) {
        return a.x < b.x || (a.x == b.x && a.y < b.y);
    });
    if (points.size() < 3)
        return points;
    std::vector<b2Vec2> hull(2 * points.size());
    std::size_t count = 0;
    for (const b2Vec2& point : points) {
        // Drops the last corner while it turns right or lies on a straight line: for (0,0), (1,0),
        // (2,0) the product is 0, so (1,0) goes. Duplicate points also give 0.
        while (count >= 2 && cross(hull[count - 2], hull[count - 1], point) <= 0)
            --count;
        hull[count++] = point;
    }
    // Keeps the way back from eating into the lower half: after a lower half of 2 corners this is
    // 3, so both stay.
    std::size_t lowerEnd = count + 1;
    for (std::size_t i = points.size() - 1; i-- > 0;) {
        while (count >= lowerEnd && cross(hull[count - 2], hull[count - 1], points[i]) <= 0)
            --count;
        hull[count++] = points[i];
    }
    hull.resize(count - 1); // the last point repeats the first
    return hull;
}

float area(const std::vector<b2Vec2>& polygon)
{
    // Shoelace sum, positive for counter-clockwise corners: (0,0), (1,0), (0,1) sums to 1, an area
    // of 0.5.
    float twice = 0;
    for (std::size_t i = 0; i < polygon.size(); ++i)
        twice += b2Cross(polygon[i], polygon[(i + 1) % polygon.size()]);
    return 0.5f * twice;
}

// Compares every pair, not just neighbours, because Box2D welds any two corners that are close
// enough.
bool cornersTooClose(const std::vector<b2Vec2>& polygon)
{
    for (std::size_t i = 0; i < polygon.size(); ++i) {
        for (std::size_t j = i + 1; j < polygon.size(); ++j) {
            if (b2DistanceSquared(polygon[i], polygon[j]) < kMinCornerDistance * kMinCornerDistance)
                return true;
        }
    }
    return false;
}

} // namespace

ColliderShape ColliderShape::build(const Collider2D& collider, const Pose& frame)
{
    const Element& element = collider.element();
    // The element's scale ends up in the points, since the frame has only position and rotation.
    // An unrotated frame at (100, 50) turns world (150, 50) into (0.5, 0) metres.
    auto toBodyFrame = [&](Vec2 local) {
        return toMeters(rotated(element.toWorld(local) - frame.position, -frame.rotation));
    };

    ColliderShape result;
    if (const auto* circle = dynamic_cast<const CircleCollider2D*>(&collider)) {
        Vec2 scale = element.worldScale();
        result.outline_ = {toBodyFrame(collider.offset)};
        // A Box2D circle cannot become an ellipse, so the larger axis scale wins: radius 20 at
        // scale (2, -3) gives 60 px, or 0.6 m.
        result.radius_ = circle->radius * std::max(std::abs(scale.x), std::abs(scale.y)) / kPixelsPerMeter;
        // Negated so that a NaN radius is rejected too.
        if (!(result.radius_ >= kMinRadius)) {
            result.problem_ = "its radius is zero or negative";
            return result;
        }
        result.circle_.m_p = result.outline_.front();
        result.circle_.m_radius = result.radius_;
        result.kind_ = Kind::Circle;
        return result;
    }

    std::vector<Vec2> corners;
    if (const auto* box = dynamic_cast<const BoxCollider2D*>(&collider)) {
        Vec2 half = box->size * 0.5f;
        Vec2 centre = collider.offset;
        corners = {centre + Vec2{-half.x, -half.y}, centre + Vec2{half.x, -half.y},
                   centre + Vec2{half.x, half.y}, centre + Vec2{-half.x, half.y}};
    } else if (const auto* polygon = dynamic_cast<const PolygonCollider2D*>(&collider)) {
        if (polygon->points.size() % 2 != 0) {
            result.problem_ = "its points list has an odd number of values (x, y pairs expected)";
            return result;
        }
        for (std::size_t i = 0; i + 1 < polygon->points.size(); i += 2)
            corners.push_back(Vec2{polygon->points[i], polygon->points[i + 1]} + collider.offset);
    } else {
        result.problem_ = "it is not a box, circle or polygon collider";
        return result;
    }
    for (Vec2 corner : corners)
        result.outline_.push_back(toBodyFrame(corner));
    result.makePolygon();
    return result;
}

void ColliderShape::makePolygon()
{
    // Must come before the hull: a NaN would break the ordering std::sort relies on.
    for (const b2Vec2& point : outline_) {
        if (!point.IsValid()) {
            problem_ = "its corners are not finite numbers";
            return;
        }
    }
    // A concave outline is filled out to its hull, and points inside it or along an edge do not
    // count towards the corner limit.
    std::vector<b2Vec2> hull = convexHull(outline_);
    if (hull.size() < 3 || !(area(hull) >= kMinArea)) {
        problem_ = "it encloses less than one square pixel (check its size, points and scale)";
        return;
    }
    if (hull.size() > static_cast<std::size_t>(b2_maxPolygonVertices)) {
        problem_ = "its outline has more than 8 corners";
        return;
    }
    if (cornersTooClose(hull)) {
        problem_ = "two of its corners are less than half a pixel apart";
        return;
    }
    polygon_.Set(hull.data(), static_cast<int32>(hull.size()));
    kind_ = Kind::Polygon;
}

const b2Shape& ColliderShape::shape() const
{
    if (kind_ == Kind::Circle)
        return circle_;
    // An invalid shape also ends up here with an unset polygon, so check valid() first.
    return polygon_;
}

bool ColliderShape::sameOutline(const ColliderShape& other) const
{
    if (kind_ != other.kind_ || outline_.size() != other.outline_.size()
        || std::abs(radius_ - other.radius_) > kOutlineTolerance)
        return false;
    for (std::size_t i = 0; i < outline_.size(); ++i) {
        // Corners are matched by index, so the same polygon listed from another starting corner
        // counts as changed. A NaN corner never matches.
        if (!(b2DistanceSquared(outline_[i], other.outline_[i]) <= kOutlineTolerance * kOutlineTolerance))
            return false;
    }
    return true;
}

} // namespace engine::physics
