/*
 * Checks the request first, then sweeps the brush over the cover in a zigzag from the top edge
 * down, measuring the erased fraction before each step. Refusals come before the first stroke, so
 * a refused command leaves the card as it was.
 */
#include "games/scratch/ScratchDriverCommand.h"

#include "engine/Element.h"
#include "engine/Runtime.h"
#include "engine/ui/EraseProgress.h"
#include "engine/ui/ScratchCard.h"

#include <algorithm>
#include <string>

namespace LuckyScratch {

namespace {

// The braced pairs become a JSON object, because each starts with a string.
nlohmann::json refused(std::string error) { return {{"ok", false}, {"error", std::move(error)}}; }

} // namespace

nlohmann::json driveScratch(engine::Runtime& runtime, const nlohmann::json& command)
{
    if (!command.contains("progress") || !command["progress"].is_number())
        return refused("\"progress\" must be a number from 0 to 1, the erased fraction to reach");
    double wanted = command["progress"].get<double>();
    // Written as a negated range so that NaN, which fails both comparisons, is refused too.
    if (!(wanted >= 0 && wanted <= 1))
        return refused("\"progress\" must be a number from 0 to 1, the erased fraction to reach");
    auto* card = runtime.scene().findComponent<engine::ScratchCard>();
    if (!card || !card->isActiveAndEnabled())
        return refused("this scene has no scratch card to scratch");
    if (!card->inputEnabled())
        return refused("the scratch card's input is off: start a turn first (tap myYodo.playInterstitial)");
    auto* meter = runtime.scene().findComponent<engine::EraseProgress>();
    // Without a meter the fraction comes from the cover's own surface.
    auto progress = [&] { return meter ? meter->progress() : card->surface().erasedFraction(); };

    // Rows a little closer than the brush is wide leave nothing between them; each row is walked in
    // steps of one brush radius so the scratching stops soon after the fraction is reached.
    const engine::Element& element = card->element();
    engine::Vec2 centre = element.worldPosition();
    engine::Vec2 half = element.size() * element.worldScale() * 0.5f;
    // At least 1, since a radius of 0 would leave both loops stepping on the spot.
    float radius = std::max(1.0f, card->brushRadius);
    float rowStep = radius * 1.2f;
    engine::Vec2 last{centre.x - half.x, centre.y + half.y};
    bool leftToRight = true;
    // The extra rowStep lets one row overshoot and be clamped to the bottom edge. With a half
    // height of 160 and a radius of 20, rows are 24 apart: the 14th lies at -152 from the centre,
    // and the next, at -176, is drawn at -160.
    for (float y = centre.y + half.y; y >= centre.y - half.y - rowStep && progress() < wanted; y -= rowStep) {
        float rowY = std::max(y, centre.y - half.y);
        engine::Vec2 rowStart{leftToRight ? centre.x - half.x : centre.x + half.x, rowY};
        // Joins the rows along the side where the last one ended; for the first row both points
        // are the same corner.
        card->scratchBetween(last, rowStart);
        last = rowStart;
        float direction = leftToRight ? 1.0f : -1.0f;
        for (float walked = 0; walked < 2 * half.x && progress() < wanted;) {
            walked = std::min(2 * half.x, walked + radius);
            engine::Vec2 next{rowStart.x + direction * walked, rowY};
            card->scratchBetween(last, next);
            last = next;
        }
        leftToRight = !leftToRight;
    }
    return {{"ok", true}, {"progress", progress()}};
}

} // namespace LuckyScratch
