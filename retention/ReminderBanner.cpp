/*
 * Shows notifications one at a time on a single card and queues the rest. show() presents at once
 * when the card is free and otherwise appends to waiting_; update() adds frame time to shownFor_
 * and turns it into a position; dismiss(), reached by a tap or by the timeout, hides the card and
 * presents the next in line. shownFor_ is also the state: negative means free, zero or more means
 * showing. build() has to run before the first show() for there to be a card.
 */
#include "retention/ReminderBanner.h"

#include "engine/Element.h"
#include "engine/Runtime.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

#include <algorithm>

namespace retention {

namespace {

constexpr float kScreenHeight = 1280;
constexpr engine::Vec2 kCardSize {680, 150};
constexpr float kMargin = 16;
// Heights are measured from the screen's centre, upward. Shown is 640 - 16 - 75 = 549; hidden is
// 640 + 75 + 8 = 723, which leaves the card's lower edge 8 units above the top of the screen.
constexpr float kShownY = kScreenHeight / 2 - kMargin - kCardSize.y / 2;
constexpr float kHiddenY = kScreenHeight / 2 + kCardSize.y / 2 + 8;

engine::Text& addText(engine::Element& parent, std::string name, engine::Vec2 position, engine::Vec2 size, float fontSize,
                      engine::Color color, bool bold)
{
    engine::Element& element = parent.createChild(std::move(name));
    element.setLocalPosition(position);
    element.setSize(size);
    auto& text = element.add<engine::Text>();
    text.fontSize = fontSize;
    text.color = color;
    text.bold = bold;
    text.align = engine::Text::Align::Left;
    return text;
}

} // namespace

void ReminderBanner::build()
{
    engine::Element& card = element().createChild("Card");
    card.setSize(kCardSize);
    auto& background = card.add<engine::Image>();
    background.shape = engine::Image::Shape::RoundedRectangle;
    background.cornerRadius = 28;
    background.color = {0.13f, 0.12f, 0.2f, 1.0f};
    card.add<engine::Button>().clickListeners.push_back([this] { dismiss(); });

    engine::Element& icon = card.createChild("Icon");
    icon.setLocalPosition({-kCardSize.x / 2 + 62, 10});
    icon.setSize({76, 76});
    auto& iconImage = icon.add<engine::Image>();
    iconImage.sprite = "shell/coin";
    iconImage.raycastTarget = false;

    // The text starts at -340 + 118 = -222 and is 540 wide. Elements are placed by their centre,
    // so column() yields x = -222 + 270 = 48.
    const float textLeft = -kCardSize.x / 2 + 118;
    const float textWidth = kCardSize.x - 140;
    auto column = [&](float y) { return engine::Vec2 {textLeft + textWidth / 2, y}; };
    addText(card, "App", column(46), {textWidth, 28}, 20, {0.7f, 0.7f, 0.82f, 1}, false).text = "Pillowick  ·  now";
    title_ = &addText(card, "Title", column(8), {textWidth, 40}, 32, {1, 1, 1, 1}, true);
    text_ = &addText(card, "Text", column(-36), {textWidth, 36}, 26, {0.86f, 0.86f, 0.94f, 1}, false);
    card_ = &card;
    place(0);
    card.setActive(false);
}

void ReminderBanner::show(const platform::Notification& notification)
{
    if (showing())
        waiting_.push_back(notification);
    else
        present(notification);
}

void ReminderBanner::present(const platform::Notification& notification)
{
    if (title_)
        title_->text = notification.title;
    if (text_)
        text_->text = notification.text;
    // Zero makes showing() true, so later arrivals queue up, and restarts the slide for this
    // notification.
    shownFor_ = 0;
    if (engine::Element* card = card_.get()) {
        place(0);
        card->setActive(true);
    }
}

void ReminderBanner::dismiss()
{
    shownFor_ = -1;
    if (engine::Element* card = card_.get())
        card->setActive(false);
    if (!waiting_.empty()) {
        // Copied out first, because pop_front() destroys the element that present() still has to
        // read.
        platform::Notification next = waiting_.front();
        waiting_.pop_front();
        present(next);
    }
}

void ReminderBanner::update()
{
    if (!showing())
        return;
    shownFor_ += runtime().clock().deltaTime;
    if (shownFor_ >= kShownSeconds + kSlideSeconds) {
        dismiss();
        return;
    }
    // The smaller of the two ramps wins, so one formula covers both slides. At 0.125 s they are
    // 0.5 and 16.5, which puts the card halfway at y = 636; at 4.125 s the values swap. From 0.25
    // s to 4 s both are at least 1 and the clamp holds the card fully down.
    float slideIn = shownFor_ / kSlideSeconds;
    float slideOut = (kShownSeconds + kSlideSeconds - shownFor_) / kSlideSeconds;
    place(std::clamp(std::min(slideIn, slideOut), 0.0f, 1.0f));
}

// `visible` 0: just above the screen's top edge; 1: fully down.
void ReminderBanner::place(float visible)
{
    if (engine::Element* card = card_.get())
        card->setLocalPosition({0, kHiddenY + (kShownY - kHiddenY) * visible});
}

} // namespace retention
