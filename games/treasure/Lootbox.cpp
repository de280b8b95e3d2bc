/*
 * Exposes the box's three references by name; LootboxSelected fills the image and text on opening.
 */
#include "games/treasure/Lootbox.h"

namespace TreasureHunt {

void Lootbox::fields(engine::FieldVisitor& v)
{
    v.field("rewardImage", rewardImage);
    v.field("rewardText", rewardText);
    v.field("background", background);
}

} // namespace TreasureHunt
