#pragma once
// The settings panel: the sound switch, the notification switch and copying the player's id. Each
// switch shows toggle_on or toggle_off from its stored setting. Switching sound goes through the
// background music at once (off stops the track, on restarts the current game's own), leaving sounds
// already playing alone; switching notifications off cancels every scheduled reminder, switching them
// on schedules nothing.

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/ui/Image.h"

#include <string>

namespace shell {

class SettingsPanel final : public engine::Component {
    PILLOWICK_COMPONENT(SettingsPanel)
public:
    engine::Ref<engine::Image> imageMusicToggle;
    engine::Ref<engine::Image> imageNotificationToggle;
    std::string toggle_off; // sprite names
    std::string toggle_on;

    void toggleMusic();
    void toggleNotification();
    void CopyToClipboard();

    void start() override { initElemnts(); }
    void fields(engine::FieldVisitor& v) override;
    void operations(engine::Operations& ops) override;

private:
    void initElemnts();
};

} // namespace shell
