/*
 * Fills one wheel piece from its entry in the controller's list. ControllerTurnWheel::CreateWheel
 * calls SetValues on each copy that has this component, and the stored index later lets the
 * Stopper find the entry again.
 */
#include "games/wheel/PieceObject.h"

#include "games/wheel/ControllerTurnWheel.h"

#include <string>

namespace FortuneWheel {

void PieceObject::SetValues(int pieceNo)
{
    ControllerTurnWheel* controller = ControllerTurnWheel::ins();
    // With no controller or an index outside the list, the piece keeps what the template gave it.
    if (!controller || pieceNo < 0 || static_cast<std::size_t>(pieceNo) >= controller->PiecesOfWheel.size())
        return;
    PieceFeatures& entry = controller->PiecesOfWheel[static_cast<std::size_t>(pieceNo)];
    index = pieceNo;
    if (backgroundImage) {
        if (!controller->useCustomBackgrounds) {
            backgroundImage->color = entry.backgroundColor;
            backgroundImage->sprite = entry.backgroundSprite;
        } else {
            backgroundImage->color = engine::Color{1, 1, 1, 1};
            auto slot = static_cast<std::size_t>(pieceNo);
            backgroundImage->sprite = slot < controller->CustomBackgrounds.size() ? controller->CustomBackgrounds[slot] : "";
        }
    }
    rewardCategory = entry.rewardCategory;
    if (rewardAmount)
        rewardAmount->text = std::to_string(entry.rewardAmount);
    // Runs through the whole list, so if a category is listed twice the last icon wins; with no
    // match the entry keeps its own icon.
    for (const CategoryIcons& icon : controller->categoryIcons) {
        if (icon.category != rewardCategory)
            continue;
        if (rewardIcon)
            rewardIcon->sprite = icon.rewardIcon;
        // Written through the reference into the controller's list, even when this piece has no
        // icon image.
        entry.rewardIcon = icon.rewardIcon;
    }
}

void PieceObject::fields(engine::FieldVisitor& v)
{
    v.field("backgroundImage", backgroundImage);
    v.field("rewardIcon", rewardIcon);
    v.field("rewardAmount", rewardAmount);
    engine::enumField(v, "rewardCategory", rewardCategory);
    v.field("index", index);
}

} // namespace FortuneWheel
