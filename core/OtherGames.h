#pragma once
// The icons of the two sibling games. Each shows while its stored state ("is_car", "is_cat") says the
// game is offered and hides when it is not, or for good once the player has opened its store page; a
// state it does not know leaves the icon as it is. The remote settings set the states (ExchangeRate)
// until the player opens the page; a tap opens it.

#include "engine/Component.h"
#include "engine/Element.h"
#include "engine/Ref.h"

namespace core {

class OtherGames final : public engine::Component {
    PILLOWICK_COMPONENT(OtherGames)
public:
    engine::Ref<engine::Element> carIcon;
    engine::Ref<engine::Element> catIcon;

    void initGames();
    // Marks the game's page as opened (its icon hides for good) and opens it in the store.
    void clickCarIcon();
    void clickCatIcon();

    void fields(engine::FieldVisitor& v) override;
    void operations(engine::Operations& ops) override;
    void start() override;
};

} // namespace core
