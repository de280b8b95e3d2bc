#pragma once
// Tells the server how long the player plays. Lives for the whole run (its scene element is marked
// persistent), so one measurement spans every scene: at each pause and each resume, and when the player
// quits through the quit dialog, it sends the game time since its previous report to putPlaytime.php.
// Nothing is retried; a report that fails is lost.

#include "engine/Component.h"
#include "engine/Routine.h"

namespace core {

class updatePlaytime final : public engine::Component {
    PILLOWICK_COMPONENT(updatePlaytime)
public:
    float playtime_old = 0; // game time at the previous report
    float playtime = 0;     // the interval being reported, in seconds

    // Measures the interval since the previous report and starts its report.
    void makeUpdatetime();
    [[nodiscard]] engine::Routine putPlaytime();

    void onApplicationPause(bool paused) override;
    void fields(engine::FieldVisitor& v) override;
};

} // namespace core
