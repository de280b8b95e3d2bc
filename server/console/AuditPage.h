// The audit log: the newest operator actions first, with who, what, when and before → after.
#pragma once

#include "server/console/ConsolePage.h"

namespace pillowick::server::console {

[[nodiscard]] Page auditPage(PageContext& context);

}  // namespace pillowick::server::console
