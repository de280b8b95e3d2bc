#pragma once
// The withdrawal screen's selector: which payment method and which amount the player chose. One method
// is highlighted at a time; the $1 box is hidden while Payeer is chosen (Payeer pays from $5, so
// choosing it also chooses $5). Choosing an amount colours its box green when the balance covers it
// and red when not, the other boxes black; the colours are those of the moment of the tap. The
// withdrawal itself is the Manager's (redeemClicked), which reads the choice from here.

#include "engine/Component.h"
#include "engine/Element.h"
#include "engine/Ref.h"
#include "engine/ui/Image.h"

#include <cstdint>
#include <string>

namespace core {

class Manager;

class RedeemSelect final : public engine::Component {
    PILLOWICK_COMPONENT(RedeemSelect)
public:
    std::int32_t paypal_or_amazon = 1;
    float dollar_which = 1.0f;
    engine::Ref<engine::Image> imagePaypalGreenSelect;
    engine::Ref<engine::Image> imageAmazonGreenSelect;
    engine::Ref<engine::Image> imagePayeerGreenSelect;
    engine::Ref<engine::Image> imageBinanceGreenSelect;
    engine::Ref<engine::Image> image_dollar_1;
    engine::Ref<engine::Image> image_dollar_5;
    engine::Ref<engine::Image> image_dollar_20;
    engine::Ref<engine::Image> image_dollar_50;
    std::string ic_box_green;
    std::string ic_box_black;
    std::string ic_box_red;
    // The $1 box with its button.
    engine::Ref<engine::Element> dollarOneOption;
    engine::Ref<Manager> manager;

    void clickPayPal();
    void clickAmazon();
    void clickPayeer();
    void clickBinance();
    void clickDollar_1() { chooseAmount(1.0f); }
    void clickDollar_5() { chooseAmount(5.0f); }
    void clickDollar_20() { chooseAmount(20.0f); }
    void clickDollar_50() { chooseAmount(50.0f); }

    void fields(engine::FieldVisitor& v) override;
    void operations(engine::Operations& ops) override;
    void awake() override;
    void start() override;

private:
    void chooseMethod(std::int32_t method);
    void chooseAmount(float dollars);
};

} // namespace core
