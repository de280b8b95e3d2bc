/*
 * Forwards to a scratch card's surface and keeps no count of its own; without a card, progress
 * reads 0 and a reset does nothing.
 */
#include "engine/ui/EraseProgress.h"

#include "engine/Element.h"

namespace engine {

void EraseProgress::fields(FieldVisitor& v) { v.field("card", card); }

void EraseProgress::awake()
{
    if (!card)
        card = element().get<ScratchCard>();
}

float EraseProgress::progress() const { return card ? card->surface().erasedFraction() : 0.0f; }

void EraseProgress::resetProgress()
{
    if (card)
        card->countFromHere();
}

} // namespace engine
