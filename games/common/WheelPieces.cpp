/*
 * Builds a wheel by copying one template under it, returning the copies in the order of their
 * angles.
 */
#include "games/common/WheelPieces.h"

#include "engine/Element.h"
#include "engine/Scene.h"

#include <string>

namespace games {

std::vector<engine::Element*> placeWheelPieces(engine::Scene& scene, const engine::Element& pieceTemplate,
                                               engine::Element& wheel, std::size_t count)
{
    std::vector<engine::Element*> pieces;
    pieces.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        engine::Element& copy = scene.instantiate(pieceTemplate, &wheel);
        copy.setLocalRotation(0);
        copy.setActive(true);
        copy.setName("Piece " + std::to_string(i + 1));
        copy.setLocalPosition({0, 0});
        // Adds to the world rotation the piece has from the wheel, so a wheel standing at 10° puts
        // piece i = 2 at 100°. The step is fixed at 45°, so eight pieces fill the circle.
        copy.setWorldRotation(copy.worldRotation() + 45.0f * static_cast<float>(i));
        pieces.push_back(&copy);
    }
    return pieces;
}

} // namespace games
