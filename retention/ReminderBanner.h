#pragma once
// How the desktop shows a local notification: a banner that slides in at the top of the screen, above
// every scene, like a phone's heads-up notification (app line, title, text), stays for a few seconds
// and slides out; a tap on it dismisses it at once. Several notifications that fall due together are
// shown one after the other. It lives on a persistent element made by RetentionServices.

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/ui/Text.h"
#include "platform/notifications/NotificationService.h"

#include <deque>

namespace retention {

class ReminderBanner final : public engine::Component {
    PILLOWICK_COMPONENT(ReminderBanner)
public:
    static constexpr float kShownSeconds = 4.0f;
    static constexpr float kSlideSeconds = 0.25f;

    // Builds the banner's elements under this component's element (hidden until something shows).
    void build();
    void show(const platform::Notification& notification);
    void dismiss();
    [[nodiscard]] bool showing() const { return shownFor_ >= 0; }

    void update() override;

private:
    void present(const platform::Notification& notification);
    void place(float visible);

    std::deque<platform::Notification> waiting_;
    float shownFor_ = -1; // seconds the current banner has been up; < 0: none
    engine::Ref<engine::Element> card_;
    engine::Ref<engine::Text> title_;
    engine::Ref<engine::Text> text_;
};

} // namespace retention
