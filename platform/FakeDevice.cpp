/*
 * Keeps the two strings given at construction, which uniqueId() and version() later return
 * unchanged.
 */
#include "platform/FakeDevice.h"

namespace platform {

FakeDevice::FakeDevice(std::string uniqueId, std::string version)
    : uniqueId_(std::move(uniqueId))
    , version_(std::move(version))
{
}

} // namespace platform
