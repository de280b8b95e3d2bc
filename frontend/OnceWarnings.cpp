/*
 * Passes each distinct message to the log once and drops repeats of it.
 */
#include "frontend/OnceWarnings.h"

#include "engine/Log.h"

namespace frontend {

void OnceWarnings::warn(const std::string& message)
{
    if (!written_.insert(message).second)
        return;
    if (log_)
        log_->warning(message);
}

} // namespace frontend
