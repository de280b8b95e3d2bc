/*
 * Fills one wheel piece from the controller's Rewards entry and writes the chosen icon back into
 * that entry, so the list and the piece show the same one.
 */
#include "games/knife/Piece.h"

#include "games/knife/ControllerKnifeHit.h"

#include <string>

namespace HitReward {

void Piece::SetValues(int pieceNo)
{
    ControllerKnifeHit* controller = ControllerKnifeHit::ins();
    // A bad number leaves the piece, including its old index, untouched.
    if (!controller || pieceNo < 0 || static_cast<std::size_t>(pieceNo) >= controller->Rewards.size())
        return;
    MultiDimensionalArray& entry = controller->Rewards[static_cast<std::size_t>(pieceNo)];
    index = pieceNo;
    if (backgroundImage) {
        if (controller->useCustomBackgrounds) {
            auto slot = static_cast<std::size_t>(pieceNo);
            // White leaves a custom background's own colours untinted.
            backgroundImage->color = engine::Color{1, 1, 1, 1};
            backgroundImage->sprite = slot < controller->CustomBackgrounds.size() ? controller->CustomBackgrounds[slot] : "";
        } else {
            backgroundImage->color = entry.backgroundColor;
            backgroundImage->sprite = entry.backgroundSprite;
        }
    }
    rewardCategory = entry.rewardCategory;
    if (rewardAmount)
        rewardAmount->text = std::to_string(entry.rewardAmount);
    // There is no break, so a later icon of the same category replaces an earlier one. Without a
    // match, the piece and the entry keep the icon they had.
    for (const CategoryIcons& icon : controller->rewardCategoryIcons) {
        if (icon.category != rewardCategory)
            continue;
        if (rewardIcon)
            rewardIcon->sprite = icon.rewardIcon;
        entry.rewardIcon = icon.rewardIcon;
    }
}

void Piece::fields(engine::FieldVisitor& v)
{
    v.field("backgroundImage", backgroundImage);
    v.field("rewardIcon", rewardIcon);
    v.field("rewardAmount", rewardAmount);
    engine::enumField(v, "rewardCategory", rewardCategory);
    v.field("index", index);
}

} // namespace HitReward
