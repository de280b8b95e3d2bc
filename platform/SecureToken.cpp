/*
 * Draws random bytes from the kernel and writes them as hex.
 */
#include "platform/SecureToken.h"

#include <cerrno>
#include <sys/random.h>
#include <vector>

namespace platform {

std::optional<std::string> secureToken(std::size_t bytes)
{
    std::vector<unsigned char> random(bytes);
    std::size_t filled = 0;
    while (filled < bytes) {
        // getrandom may deliver fewer bytes than asked for, so the loop continues behind those
        // already filled. A call interrupted by a signal is repeated; another error ends without a
        // token.
        ssize_t got = ::getrandom(random.data() + filled, bytes - filled, 0);
        if (got < 0) {
            if (errno == EINTR)
                continue;
            return std::nullopt;
        }
        filled += static_cast<std::size_t>(got);
    }
    static constexpr char kHex[] = "0123456789abcdef";
    std::string token;
    token.reserve(bytes * 2);
    for (unsigned char byte : random) {
        token += kHex[byte >> 4];
        token += kHex[byte & 0x0f];
    }
    return token;
}

} // namespace platform
