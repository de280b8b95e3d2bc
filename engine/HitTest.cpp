/*
 * Finds the element under a point by walking the scene's tree and then the persistent tree,
 * parents before children, and keeping the last hit. From that hit it climbs through the parents
 * to the first one that takes pointer input. Disabled components neither receive nor block a
 * press, because each test goes through RuntimeWalk's activity check.
 */
#include "engine/HitTest.h"

#include "engine/detail/RuntimeWalk.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/PointerHandler.h"
#include "engine/ui/Text.h"

#include <cmath>

namespace engine {

namespace {

// Logical screen: 720 x 1280, the scene's origin at its centre, y up.
constexpr float kScreenHalfWidth = 360;
constexpr float kScreenHalfHeight = 640;

bool contains(const Element& element, Vec2 point)
{
    Vec2 centre = element.worldPosition();
    Vec2 scale = element.worldScale();
    // The absolute value keeps mirrored elements hittable: width 100 at scale -2 gives a half
    // width of 100. Points exactly on an edge count as inside.
    float halfWidth = std::abs(element.size().x * scale.x) / 2;
    float halfHeight = std::abs(element.size().y * scale.y) / 2;
    return std::abs(point.x - centre.x) <= halfWidth && std::abs(point.y - centre.y) <= halfHeight;
}

// A control, or an element whose pointer handlers follow the finger.
bool takesPointer(const Element& element)
{
    if (HitTest::isControl(element))
        return true;
    for (Component* component : element.components()) {
        if (HitTest::hearsPointer(*component))
            return true;
    }
    return false;
}

bool takesRaycasts(const Element& element)
{
    if (takesPointer(element))
        return true;
    for (Component* component : element.components()) {
        if (!RuntimeWalk::activeAndEnabled(*component))
            continue;
        if (auto* image = dynamic_cast<Image*>(component); image && image->raycastTarget)
            return true;
        if (auto* text = dynamic_cast<Text*>(component); text && text->raycastTarget)
            return true;
    }
    return false;
}

// The last element in draw order under the point that takes raycasts.
void topmostUnder(Element& element, Vec2 point, Element*& topmost)
{
    // Returning here skips the whole subtree.
    if (!RuntimeWalk::inHierarchy(element) || element.destroyPending())
        return;
    // The root has no parent and is never a hit. Children are visited whether or not this element
    // was hit, so a child sticking out of its parent can still be found.
    if (element.parent() && contains(element, point) && takesRaycasts(element))
        topmost = &element;
    for (auto& child : RuntimeWalk::children(element))
        topmostUnder(*child, point, topmost);
}

} // namespace

// The top left (0, 0) becomes (-360, 640) and the bottom right (720, 1280) becomes (360, -640).
Vec2 HitTest::sceneFromScreen(Vec2 screen) { return {screen.x - kScreenHalfWidth, kScreenHalfHeight - screen.y}; }

bool HitTest::isControl(const Element& element)
{
    auto* button = element.get<Button>();
    if (button && RuntimeWalk::activeAndEnabled(*button))
        return true;
    auto* field = element.get<InputField>();
    return field && RuntimeWalk::activeAndEnabled(*field);
}

bool HitTest::hearsPointer(Component& component)
{
    return RuntimeWalk::activeAndEnabled(component) && dynamic_cast<PointerHandler*>(&component);
}

Element* HitTest::pointerTargetAt(Vec2 screenPoint) const
{
    Vec2 point = sceneFromScreen(screenPoint);
    Element* topmost = nullptr;
    topmostUnder(runtime_.scene().root(), point, topmost);
    // Walked second with the same result variable, so a persistent hit replaces one from the
    // scene.
    topmostUnder(runtime_.persistentScene().root(), point, topmost);
    // A label or icon inside a control passes the press to it; anything else above blocks it.
    for (Element* at = topmost; at && at->parent(); at = at->parent()) {
        if (takesPointer(*at))
            return at;
    }
    return nullptr;
}

Element* HitTest::controlAt(Vec2 screenPoint) const
{
    Element* target = pointerTargetAt(screenPoint);
    // A pointer handler's element on top gives null; the search does not go on to a control
    // beneath it.
    return target && isControl(*target) ? target : nullptr;
}

} // namespace engine
