/*
 * Forwards each new contact to the sound player, repeating the lookup while none is found.
 */
#include "games/dropcoin/PinCollide.h"

#include "engine/Scene.h"

void PinCollide::onCollisionEnter(const engine::Collision2D& /*collision*/)
{
    if (!music_)
        music_ = scene().findComponent<shell::myMusic>();
    if (music_)
        music_->hitWoodPlay();
}
