#pragma once
// A small component of the driver's test scene: a counter that buttons change through operations, so
// the automation driver and its tests can tap controls and read back what the tap did, and a ping of
// the connectivity URL, so they can see a real request finish under `settle`.

#include "engine/Component.h"
#include "engine/Ref.h"

#include <cstdint>
#include <string>

namespace engine {
class Text;
class Element;
}

namespace app {

class DriverProbe final : public engine::Component {
    PILLOWICK_COMPONENT(DriverProbe)
public:
    std::int32_t counter = 0;
    bool held = false;
    std::string lastArgument;
    std::int32_t pingStatus = 0; // HTTP status of the last ping; -1: no answer
    std::int32_t backKeys = 0;   // back keys heard
    engine::Ref<engine::Text> counterText;
    engine::Ref<engine::Element> hiddenPanel;

    void increment();
    void add(std::string_view amount); // adds the argument's whole number
    void hold() { held = true; }
    void letGo() { held = false; }
    void ping(); // GETs the connectivity URL of the build settings

    void fields(engine::FieldVisitor& v) override;
    void operations(engine::Operations& ops) override;
    void awake() override { showCounter(); }
    void onBackKey() override { ++backKeys; }

private:
    void showCounter();
    engine::Routine pingRoutine(std::string url);
};

} // namespace app
