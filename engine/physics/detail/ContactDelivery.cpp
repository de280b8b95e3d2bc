/*
 * Turns pairs of collider keys into calls on components. Each key is resolved to a side holding
 * the collider, its body's element and a weak life token, and the sides are tested again between
 * calls because handlers can change the world. Trigger events are all resolved up front, solid
 * contacts one at a time as their turn comes. Colliders leaving the world take a separate path
 * that delivers only exits.
 */
#include "engine/physics/detail/ContactDelivery.h"

#include "engine/Element.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/physics/detail/WorldState.h"

namespace engine::physics {

namespace {

void callComponents(Element& element, const auto& call)
{
    // The components there when the delivery starts, by index without a copy: a hook may add one
    // (at the end; none goes before the frame's end).
    std::size_t count = element.ownedComponents().size();
    for (std::size_t i = 0; i < count; ++i) {
        Component& component = *element.ownedComponents()[i];
        // Tested right before the call, since an earlier hook in this loop may have disabled the
        // component.
        if (component.isActiveAndEnabled())
            call(component);
    }
}

} // namespace

// Empty when the key is no longer registered. The weak token lets alive() be asked later without
// touching the collider.
std::optional<ContactDelivery::Side> ContactDelivery::side(ColliderKey key)
{
    ColliderEntry* entry = state_.registered(key);
    if (!entry)
        return std::nullopt;
    Side found;
    found.key = key;
    found.collider = entry->collider;
    found.bodyElement = entry->owner ? &entry->owner->element() : nullptr;
    found.token = entry->collider->lifeToken();
    return found;
}

bool ContactDelivery::registered(const Side& side)
{
    ColliderEntry* entry = state_.registered(side.key);
    return entry && entry->collider == side.collider;
}

// Goes by the token alone, because the collider pointer may dangle by now.
bool ContactDelivery::alive(const Side& side)
{
    auto token = side.token.lock();
    return token && token->alive;
}

template<class Call>
void ContactDelivery::notify(const Side& side, const Call& call)
{
    Element& element = side.collider->element();
    Element* bodyElement = side.bodyElement;
    // A registered collider may have changed bodies since the side was resolved, so its current
    // owner counts; otherwise the remembered element is used.
    if (ColliderEntry* entry = state_.registered(side.key))
        bodyElement = entry->owner ? &entry->owner->element() : nullptr;
    callComponents(element, call);
    // Hooks on the collider's own element may have ended its life, and then the remembered body
    // element is not to be relied on either.
    if (bodyElement && bodyElement != &element && alive(side))
        callComponents(*bodyElement, call);
}

void ContactDelivery::trigger(TriggerKind kind, const Side& a, const Side& b)
{
    // An exit needs both colliders only alive, so one disabled by an earlier handler still gets
    // it. Enter and stay need both still in the world.
    auto deliverable = [&] {
        if (kind == TriggerKind::Exit)
            return alive(a) && alive(b);
        return registered(a) && registered(b);
    };
    auto tell = [&](const Side& to, Collider2D& other) {
        notify(to, [&](Component& component) {
            switch (kind) {
            case TriggerKind::Exit: component.onTriggerExit(other); break;
            case TriggerKind::Enter: component.onTriggerEnter(other); break;
            case TriggerKind::Stay: component.onTriggerStay(other); break;
            }
        });
    };
    if (deliverable())
        tell(a, *b.collider);
    // Asked again because the handlers of the first side may have removed either collider.
    if (deliverable())
        tell(b, *a.collider);
}

void ContactDelivery::afterStep(const std::vector<ContactBuffer::Begun>& begun,
                                const TriggerPairs::Changes& changes)
{
    // Resolve every side before calling anyone: a handler may take a collider away, and the exits
    // of this step are still owed to it.
    struct Event {
        TriggerKind kind;
        ColliderPair pair;
        Side a;
        Side b;
    };
    std::vector<Event> events;
    auto collect = [&](TriggerKind kind, const std::vector<ColliderPair>& pairs) {
        for (const ColliderPair& pair : pairs) {
            auto a = side(pair.first);
            auto b = side(pair.second);
            if (a && b)
                events.push_back({kind, pair, *a, *b});
        }
    };
    collect(TriggerKind::Exit, changes.exited);
    collect(TriggerKind::Enter, changes.entered);
    collect(TriggerKind::Stay, changes.stayed);
    for (const Event& event : events) {
        // Marked before the handlers run: if one of them removes a collider during its enter,
        // forget() then returns this pair and the exit is delivered.
        if (event.kind == TriggerKind::Enter)
            state_.triggers.markAnnounced(event.pair);
        trigger(event.kind, event.a, event.b);
    }

    for (const ContactBuffer::Begun& contact : begun) {
        auto a = side(contact.colliderA);
        auto b = side(contact.colliderB);
        if (!a || !b)
            continue;
        // Each side gets the normal pointing towards itself and its own velocity minus the
        // other's. With A at (300, 0) hitting a resting B, A is told (300, 0) and B (-300, 0).
        Collision2D forA{b->collider, a->collider, contact.point, contact.normal * -1.0f,
                         contact.velocityA - contact.velocityB};
        Collision2D forB{a->collider, b->collider, contact.point, contact.normal,
                         contact.velocityB - contact.velocityA};
        notify(*a, [&](Component& component) { component.onCollisionEnter(forA); });
        if (registered(*a) && registered(*b))
            notify(*b, [&](Component& component) { component.onCollisionEnter(forB); });
    }
}

void ContactDelivery::exitsOfRemoved(Collider2D& removed, Element* removedOwner, ColliderKey removedKey,
                                     const std::vector<ColliderPair>& pairs, bool tellRemovedSide)
{
    // Put together from the arguments instead of looked up, so the leaving collider need not be
    // registered any more.
    Side gone;
    gone.key = removedKey;
    gone.collider = &removed;
    gone.bodyElement = removedOwner;
    gone.token = removed.lifeToken();
    for (const ColliderPair& pair : pairs) {
        auto other = side(pair.other(removedKey));
        if (!other || !alive(gone))
            continue;
        notify(*other, [&](Component& component) { component.onTriggerExit(removed); });
        // The handlers just called may have removed the other collider or destroyed this one.
        if (tellRemovedSide && registered(*other) && alive(gone))
            notify(gone, [&](Component& component) { component.onTriggerExit(*other->collider); });
    }
}

} // namespace engine::physics
