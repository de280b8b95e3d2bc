/*
 * Simulates a save by copying the current values into saved_.
 */
#include "platform/MemoryPrefs.h"

namespace platform {

bool MemoryPrefs::save()
{
    ++saveCount_;
    // A failed save is counted as well, but leaves savedValues() and the unsaved mark as they
    // were.
    if (saveFails_)
        return false;
    unsaved_ = false;
    saved_ = all();
    return true;
}

} // namespace platform
