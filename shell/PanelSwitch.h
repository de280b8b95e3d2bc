#pragma once
// Opens and closes the shell's panels from their controls (the settings and language panels, the
// survey opener's close control): the binding's argument is the panel's path from the scene root,
// written in the scene data.

#include "engine/Component.h"

#include <string_view>

namespace shell {

class PanelSwitch final : public engine::Component {
    PILLOWICK_COMPONENT(PanelSwitch)
public:
    void open(std::string_view panelPath) { show(panelPath, true); }
    void close(std::string_view panelPath) { show(panelPath, false); }

    void operations(engine::Operations& ops) override;

private:
    void show(std::string_view panelPath, bool visible);
};

} // namespace shell
