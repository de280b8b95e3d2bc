/*
 * Registers the two dialog buttons as named operations; "clickYes" ends the program and "clickNo"
 * only closes the dialog.
 */
#include "shell/Exit.h"

#include "core/updatePlaytime.h"
#include "engine/Element.h"
#include "engine/Runtime.h"
#include "platform/Device.h"

namespace shell {

void Exit::clickYes()
{
    // With no reporter found, the quit still goes ahead.
    if (auto* reporter = runtime().find<core::updatePlaytime>())
        reporter->makeUpdatetime();
    runtime().device().quit();
}

void Exit::clickNo()
{
    element().setActive(false);
}

void Exit::operations(engine::Operations& ops)
{
    ops.add("clickYes", [this] { clickYes(); });
    ops.add("clickNo", [this] { clickNo(); });
}

} // namespace shell
