/*
 * Turns the scene element at a given path on or off; open and close both end in show, and a path
 * that finds nothing logs a warning and leaves the scene as it is.
 */
#include "shell/PanelSwitch.h"

#include "engine/Element.h"
#include "engine/Runtime.h"

#include <string>

namespace shell {

void PanelSwitch::show(std::string_view panelPath, bool visible)
{
    engine::Element* panel = scene().find(panelPath);
    if (!panel) {
        runtime().log().warning("PanelSwitch: no panel \"" + std::string(panelPath)
            + "\" in the scene; give the control's binding the panel's path from the scene root");
        return;
    }
    panel->setActive(visible);
}

void PanelSwitch::operations(engine::Operations& ops)
{
    ops.addWithArgument("open", [this](std::string_view path) { open(path); });
    ops.addWithArgument("close", [this](std::string_view path) { close(path); });
}

} // namespace shell
