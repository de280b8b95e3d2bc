/*
 * Holds the chosen payment method and dollar amount and redraws the selector on each tap. The
 * click handlers funnel into chooseMethod and chooseAmount, which store the choice first and then
 * update all their images from it. The two choices are independent except for Payeer, which also
 * sets the amount. Box colours depend on the balance the Manager reports.
 */
#include "core/RedeemSelect.h"

#include "core/Cons.h"
#include "core/Manager.h"
#include "engine/Scene.h"

#include <array>
#include <utility>

namespace core {

void RedeemSelect::fields(engine::FieldVisitor& v)
{
    v.field("paypal_or_amazon", paypal_or_amazon);
    v.field("dollar_which", dollar_which);
    v.field("imagePaypalGreenSelect", imagePaypalGreenSelect);
    v.field("imageAmazonGreenSelect", imageAmazonGreenSelect);
    v.field("imagePayeerGreenSelect", imagePayeerGreenSelect);
    v.field("imageBinanceGreenSelect", imageBinanceGreenSelect);
    v.field("image_dollar_1", image_dollar_1);
    v.field("image_dollar_5", image_dollar_5);
    v.field("image_dollar_20", image_dollar_20);
    v.field("image_dollar_50", image_dollar_50);
    v.field("ic_box_green", ic_box_green);
    v.field("ic_box_black", ic_box_black);
    v.field("ic_box_red", ic_box_red);
    v.field("dollarOneOption", dollarOneOption);
}

void RedeemSelect::operations(engine::Operations& ops)
{
    ops.add("clickPayPal", [this] { clickPayPal(); });
    ops.add("clickAmazon", [this] { clickAmazon(); });
    ops.add("clickPayeer", [this] { clickPayeer(); });
    ops.add("clickBinance", [this] { clickBinance(); });
    ops.add("clickDollar_1", [this] { clickDollar_1(); });
    ops.add("clickDollar_5", [this] { clickDollar_5(); });
    ops.add("clickDollar_20", [this] { clickDollar_20(); });
    ops.add("clickDollar_50", [this] { clickDollar_50(); });
}

// Looked up here because start already needs the balance to colour the first box.
void RedeemSelect::awake() { manager = scene().findComponent<Manager>(); }

void RedeemSelect::start()
{
    // Goes through the click handlers so that the stored choice and the images agree from the
    // start; this replaces any values loaded through fields.
    clickPayPal();
    clickDollar_1();
}

void RedeemSelect::clickPayPal() { chooseMethod(Cons::PAYMENT_PAYPAL); }

void RedeemSelect::clickAmazon() { chooseMethod(Cons::PAYMENT_AMAZON); }

void RedeemSelect::clickBinance() { chooseMethod(Cons::PAYMENT_BINANCE); }

void RedeemSelect::clickPayeer()
{
    chooseMethod(Cons::PAYMENT_PAYEER);
    // Replaces whatever amount was chosen, even $20 or $50, so a $1 choice cannot remain once its
    // box is hidden. Switching to another method later shows that box again but keeps the $5.
    clickDollar_5();
}

void RedeemSelect::chooseMethod(std::int32_t method)
{
    paypal_or_amazon = method;
    const std::array<std::pair<std::int32_t, engine::Image*>, 4> highlights {{
        {Cons::PAYMENT_PAYPAL, imagePaypalGreenSelect.get()},
        {Cons::PAYMENT_AMAZON, imageAmazonGreenSelect.get()},
        {Cons::PAYMENT_PAYEER, imagePayeerGreenSelect.get()},
        {Cons::PAYMENT_BINANCE, imageBinanceGreenSelect.get()},
    }};
    for (auto [code, image] : highlights) {
        if (image)
            image->setEnabled(code == method);
    }
    if (dollarOneOption)
        dollarOneOption->setActive(method != Cons::PAYMENT_PAYEER);
}

void RedeemSelect::chooseAmount(float dollars)
{
    dollar_which = dollars;
    const std::array<std::pair<float, engine::Image*>, 4> boxes {{
        {Cons::DOLLAR_1, image_dollar_1.get()},
        {Cons::DOLLAR_5, image_dollar_5.get()},
        {Cons::DOLLAR_20, image_dollar_20.get()},
        {Cons::DOLLAR_50, image_dollar_50.get()},
    }};
    // Without a Manager the balance counts as 0, so the chosen box turns red.
    float balance = manager ? manager->getRealMoneyFromGold(manager->totalGold) : 0.0f;
    for (auto [amount, box] : boxes) {
        if (!box)
            continue;
        // The exact float comparison relies on the click handlers passing the same values as the
        // Cons amounts; an amount that matches none would turn every box black.
        if (amount != dollars)
            box->sprite = ic_box_black;
        else
            box->sprite = balance >= amount ? ic_box_green : ic_box_red;
    }
}

} // namespace core
