/*
 * Keeps the scene tree, where an element owns its children and components and derives its world
 * transform and hierarchy activity from the parent chain. Activity is pushed down at once and
 * reaches components through refreshEnabled, while a transform change only marks the subtree stale
 * and the next read works it out. Tree edits keep children_ (ownership) and childViews_ (plain
 * pointers) in the same order, and finish their links before any hook can run. Destruction is
 * queued with the scene, and teardown sends the last hooks while the subtree still exists.
 */
#include "engine/Element.h"

#include "engine/Scene.h"

#include <algorithm>
#include <bit>
#include <cassert>
#include <cstdint>

namespace engine {

Element::Element(Scene& scene, std::string name) : scene_(&scene), name_(std::move(name)) { }

Element::~Element()
{
    // Marked dead before anything is freed, so whoever checks the token during the destruction
    // below already sees this element as gone.
    token_->alive = false;
    // Children first, as in teardown: a child's collider goes before its parent's body.
    children_.clear();
    childViews_.clear();
    components_.clear();
}

bool Element::activeInHierarchy() const { return activeInHierarchy_; }

void Element::setActive(bool active)
{
    if (active_ == active)
        return;
    active_ = active;
    refreshActivation();
}

void Element::refreshActivation()
{
    // An element switched on below an inactive parent stays inactive here, so the walk ends
    // without touching its subtree. The flag is stored before the recursion because the children
    // read it.
    bool now = active_ && (!parent_ || parent_->activeInHierarchy_);
    if (now == activeInHierarchy_)
        return;
    activeInHierarchy_ = now;
    // By index: a hook may add components or children while this runs.
    for (std::size_t i = 0; i < components_.size(); ++i)
        components_[i]->refreshEnabled();
    for (std::size_t i = 0; i < children_.size(); ++i)
        children_[i]->refreshActivation();
}

// Unlike refreshActivation, this reaches components even when the activity flag has not changed,
// as for a child that createChild made active from the start.
void Element::wakeTree()
{
    if (!activeInHierarchy_)
        return;
    for (std::size_t i = 0; i < components_.size(); ++i)
        components_[i]->refreshEnabled();
    for (std::size_t i = 0; i < children_.size(); ++i)
        children_[i]->wakeTree();
}

void Element::teardown()
{
    for (std::size_t i = 0; i < children_.size(); ++i)
        children_[i]->teardown();
    for (std::size_t i = 0; i < components_.size(); ++i)
        components_[i]->notifyDestroy();
}

namespace {

// The same bits: a value set again changes nothing (not even the sign of a zero).
bool same(float a, float b) { return std::bit_cast<std::uint32_t>(a) == std::bit_cast<std::uint32_t>(b); }
bool same(Vec2 a, Vec2 b) { return same(a.x, b.x) && same(a.y, b.y); }

} // namespace

void Element::setLocalPosition(Vec2 position)
{
    if (same(position, position_))
        return;
    position_ = position;
    markMoved();
}

void Element::setLocalRotation(float degrees)
{
    if (same(degrees, rotation_))
        return;
    rotation_ = degrees;
    // toWorld turns by this stored value and toLocal by rotation_, so the two must change
    // together.
    turn_ = Turn::of(degrees);
    markMoved();
}

void Element::setLocalScale(Vec2 scale)
{
    if (same(scale, scale_))
        return;
    scale_ = scale;
    markMoved();
}

void Element::markMoved()
{
    if (worldStale_)
        return;
    worldStale_ = true;
    // Moves on once per read, not once per change: after a read of 0, two moves in a row give 1,
    // and the next read returns 1.
    ++worldStamp_;
    for (auto& child : children_)
        child->markMoved();
}

void Element::refreshWorld() const
{
    if (!worldStale_)
        return;
    if (parent_) {
        // The parent's cached rotation and scale are used below, so it must be fresh first. This
        // also keeps a fresh element from ever having a stale parent.
        parent_->refreshWorld();
        worldPosition_ = parent_->toWorld(position_);
        worldRotation_ = rotation_ + parent_->worldRotation_;
        worldScale_ = scale_ * parent_->worldScale_;
    } else {
        worldPosition_ = position_;
        // Adding zero turns a negative zero into a positive one.
        worldRotation_ = rotation_ + 0.0f;
        worldScale_ = scale_;
    }
    worldStale_ = false;
}

std::uint64_t Element::worldStamp() const
{
    // Read fresh, so the next change marks the element stale again and moves the stamp on.
    refreshWorld();
    return worldStamp_;
}

// Scales, turns, then offsets, and hands the result to the parent. With position (10, 0), scale
// (2, 2) and rotation 90, local (1, 0) becomes (2, 0), then about (0, 2), then (10, 2).
Vec2 Element::toWorld(Vec2 local) const
{
    Vec2 inParent = position_ + rotated(local * scale_, turn_);
    return parent_ ? parent_->toWorld(inParent) : inParent;
}

// Undoes toWorld in reverse, outermost parent first. An axis with zero scale cannot be inverted
// and gives 0 instead of a division by zero.
Vec2 Element::toLocal(Vec2 world) const
{
    Vec2 inParent = parent_ ? parent_->toLocal(world) : world;
    Vec2 unrotated = rotated(inParent - position_, -rotation_);
    return {scale_.x != 0 ? unrotated.x / scale_.x : 0, scale_.y != 0 ? unrotated.y / scale_.y : 0};
}

Vec2 Element::worldPosition() const
{
    refreshWorld();
    return worldPosition_;
}

void Element::setWorldPosition(Vec2 position) { setLocalPosition(parent_ ? parent_->toLocal(position) : position); }

float Element::worldRotation() const
{
    refreshWorld();
    return worldRotation_;
}

// Below a parent at 30 degrees, a world rotation of 90 is stored as a local 60.
void Element::setWorldRotation(float degrees) { setLocalRotation(degrees - (parent_ ? parent_->worldRotation() : 0.0f)); }

Vec2 Element::worldScale() const
{
    refreshWorld();
    return worldScale_;
}

Element* Element::child(std::size_t index) const { return index < childViews_.size() ? childViews_[index] : nullptr; }

// Follows the path one step at a time, taking the first child of a matching name. Empty steps and
// "." stay in place, so "A//B" equals "A/B" and an empty path returns this element. ".." climbs,
// and climbing above the root gives null.
Element* Element::find(std::string_view path) const
{
    const Element* at = this;
    while (!path.empty() && at) {
        std::size_t slash = path.find('/');
        std::string_view step = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        if (step.empty() || step == ".")
            continue;
        if (step == "..") {
            at = at->parent_;
            continue;
        }
        const Element* next = nullptr;
        for (Element* candidate : at->childViews_) {
            if (candidate->name_ == step) {
                next = candidate;
                break;
            }
        }
        at = next;
    }
    return const_cast<Element*>(at);
}

Element& Element::createChild(std::string name)
{
    auto child = std::make_unique<Element>(*scene_, std::move(name));
    Element& created = *child;
    created.parent_ = this;
    // Copied without notifying anyone, since the new child has no components yet.
    created.activeInHierarchy_ = activeInHierarchy_;
    children_.push_back(std::move(child));
    childViews_.push_back(&created);
    return created;
}

bool Element::isAncestorOf(const Element& other) const
{
    for (const Element* at = other.parent_; at; at = at->parent_) {
        if (at == this)
            return true;
    }
    return false;
}

// Takes the child out of both lists and hands its ownership to the caller, who must keep the
// result or the child is destroyed. Null if it is not a direct child.
std::unique_ptr<Element> Element::detachChild(Element& child)
{
    auto it = std::find_if(children_.begin(), children_.end(), [&](const auto& owned) { return owned.get() == &child; });
    if (it == children_.end())
        return nullptr;
    std::unique_ptr<Element> owned = std::move(*it);
    children_.erase(it);
    std::erase(childViews_, &child);
    owned->parent_ = nullptr;
    return owned;
}

void Element::moveToScene(Scene& scene)
{
    scene_ = &scene;
    for (auto& child : children_)
        child->moveToScene(scene);
}

void Element::setParent(Element* parent)
{
    Element* target = parent ? parent : &scene_->root();
    // Moving below itself would cut the subtree off as a cycle that owns itself. Where asserts are
    // compiled out, the call simply does nothing.
    if (!parent_ || target == this || isAncestorOf(*target)) {
        assert(false && "the scene root cannot move, nor can an element move below itself");
        return;
    }
    if (target == parent_)
        return;
    // Holds the only ownership until the new parent takes it. detachChild also clears parent_, so
    // the new parent is set after it.
    std::unique_ptr<Element> owned = parent_->detachChild(*this);
    parent_ = target;
    if (target->scene_ != scene_)
        moveToScene(*target->scene_);
    target->childViews_.push_back(this);
    target->children_.push_back(std::move(owned));
    markMoved();
    // Last, because it may run hooks, which must find the scene, parent and child lists already
    // updated.
    refreshActivation();
}

std::size_t Element::siblingIndex() const
{
    if (!parent_)
        return 0;
    const auto& siblings = parent_->childViews_;
    return static_cast<std::size_t>(std::find(siblings.begin(), siblings.end(), this) - siblings.begin());
}

void Element::setAsFirstSibling()
{
    if (!parent_)
        return;
    auto& owners = parent_->children_;
    auto owner = std::find_if(owners.begin(), owners.end(), [this](const auto& owned) { return owned.get() == this; });
    // Brings this element to the front and keeps the others in order: A, B, C becomes C, A, B when
    // called on C. Both lists get the same rotation.
    std::rotate(owners.begin(), owner, owner + 1);
    auto& views = parent_->childViews_;
    auto view = std::find(views.begin(), views.end(), this);
    std::rotate(views.begin(), view, view + 1);
}

// The root adds nothing, not even its name, so an element directly below it has just its own name
// as path.
std::string Element::path() const
{
    if (!parent_)
        return {};
    std::string above = parent_->path();
    return above.empty() ? name_ : above + "/" + name_;
}

Component& Element::addComponent(std::unique_ptr<Component> component)
{
    Component& added = *component;
    // Set before refreshEnabled, whose hooks may already call element(). Those hooks can run
    // before the caller gets the reference back.
    added.element_ = this;
    components_.push_back(std::move(component));
    added.refreshEnabled();
    return added;
}

Component* Element::getByTypeName(std::string_view typeName) const
{
    for (auto& component : components_) {
        if (component->typeName() == typeName)
            return component.get();
    }
    return nullptr;
}

Component* Element::firstOfKind(ComponentKind kind) const
{
    for (const auto& component : components_) {
        if (component->kind() == kind)
            return component.get();
    }
    return nullptr;
}

std::vector<Component*> Element::components() const
{
    std::vector<Component*> list;
    list.reserve(components_.size());
    for (auto& component : components_)
        list.push_back(component.get());
    return list;
}

void Element::destroy()
{
    if (destroyPending_ || !parent_)
        return;
    struct Mark {
        static void subtree(Element& element)
        {
            // Marking the whole subtree makes a later destroy() on a descendant return early, so
            // it is not queued again beside this element.
            element.destroyPending_ = true;
            for (auto& child : element.children_)
                subtree(*child);
        }
    };
    Mark::subtree(*this);
    scene_->queueDestroy(*this);
}

} // namespace engine
