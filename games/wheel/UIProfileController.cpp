#include "games/wheel/UIProfileController.h"

namespace FortuneWheel {

void UIProfileController::SetActiveElements()
{
    // The wheel's walk over its entries shows and hides nothing: every display element keeps the
    // state the scene data gives it.
}

} // namespace FortuneWheel
