#include "engine/Random.h"

#include <cmath>
#include <utility>

namespace engine {

int Random::intInclusive(int low, int high)
{
    if (low > high)
        std::swap(low, high);
    return std::uniform_int_distribution<int>(low, high)(engine_);
}

float Random::floatRange(float low, float high)
{
    if (low > high)
        std::swap(low, high);
    if (low == high)
        return low;
    // Drawn in double and checked: a float distribution can round up onto `high` itself.
    double value = std::uniform_real_distribution<double>(low, high)(engine_);
    auto result = static_cast<float>(value);
    return result < high ? result : std::nextafter(high, low);
}

} // namespace engine
