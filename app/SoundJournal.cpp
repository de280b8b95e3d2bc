/*
 * Collects played clips until take() hands them over, naming each source by a component whose
 * reference field points at the source's element.
 */
#include "app/SoundJournal.h"

#include "app/RefField.h"
#include "engine/Component.h"
#include "engine/Element.h"
#include "engine/Runtime.h"

#include <utility>

namespace app {

void SoundJournal::clipPlayed(const engine::AudioSource& source, std::string_view clip)
{
    played_.push_back({nameOf(source), std::string(clip)});
}

// The exchange leaves an empty list behind, so no clip is reported twice.
std::vector<SoundJournal::Played> SoundJournal::take() { return std::exchange(played_, {}); }

std::string SoundJournal::nameOf(const engine::AudioSource& source) const
{
    for (const engine::Scene* scene : {&runtime_.scene(), &runtime_.persistentScene()}) {
        for (engine::Component* holder : scene->findComponents<engine::Component>()) {
            // A source's own fields must not name it.
            if (holder == &source)
                continue;
            std::string field;
            visitRefFields(*holder, [&](std::string_view name, engine::RefBase& ref) {
                // Elements are compared, and the first match wins, with the current scene searched
                // before the persistent one.
                if (ref.element() == &source.element())
                    field = std::string(name);
                return !field.empty();
            });
            if (!field.empty())
                return std::string(holder->typeName()) + "." + field;
        }
    }
    return source.element().path();
}

} // namespace app
