#pragma once
// What the settings panel (in the shell) needs from the hourly reminder (retention::NotificationManager,
// in a layer above the shell): switching local notifications off, which cancels what is scheduled, or
// on, which schedules nothing. The panel finds it with runtime().find<core::NotificationSwitch>().

namespace core {

class NotificationSwitch {
public:
    virtual ~NotificationSwitch() = default;
    // Writes the switch ("sett_noti"); off also cancels every scheduled notification (displayed ones stay).
    virtual void switchNotifications(bool on) = 0;
};

} // namespace core
