#pragma once
// The eight-sector wheel both turning games build: copies of a piece template under the wheel element,
// named "Piece 1" … "Piece N" and turned 45° further each, so piece i stands at 45° × i.

#include <cstddef>
#include <vector>

namespace engine {
class Element;
class Scene;
}

namespace games {

// Instantiates `count` pieces of `pieceTemplate` under `wheel` and answers them in order.
[[nodiscard]] std::vector<engine::Element*> placeWheelPieces(engine::Scene& scene, const engine::Element& pieceTemplate,
                                                             engine::Element& wheel, std::size_t count);

} // namespace games
