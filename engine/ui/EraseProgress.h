#pragma once
// The erase meter of a scratch card: the fraction of the cover's own area the brush has cleared, from 0
// (untouched) to 1 (all gone). It reads its card's surface, so it is up to date as soon as the brush has
// moved. resetProgress() starts the count again from the cover as it stands (0 at once; after the
// card's clearInstantly() the whole cover counts again).

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/ui/ScratchCard.h"

namespace engine {

class EraseProgress : public Component {
    PILLOWICK_COMPONENT(EraseProgress)
public:
    Ref<ScratchCard> card; // scene data; empty: the card on this element

    // Virtual so a test can stand a meter of its own in for the card's.
    [[nodiscard]] virtual float progress() const;
    virtual void resetProgress();

    void fields(FieldVisitor& v) override;
    void awake() override;
};

} // namespace engine
