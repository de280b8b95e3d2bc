/*
 * Hashes the data in one call and writes the digest as hex, two characters per byte, so 32 bytes
 * give 64 characters.
 */
#include "platform/Sha256.h"

#include <openssl/evp.h>

namespace platform {

std::string sha256Hex(std::string_view data)
{
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    // On failure the result is an empty string, which a caller must not take for a digest.
    if (EVP_Digest(data.data(), data.size(), digest, &length, EVP_sha256(), nullptr) != 1)
        return {};
    static constexpr char hex[] = "0123456789abcdef";
    std::string text;
    text.reserve(length * 2);
    for (unsigned int i = 0; i < length; ++i) {
        text.push_back(hex[digest[i] >> 4]);
        text.push_back(hex[digest[i] & 0x0F]);
    }
    return text;
}

} // namespace platform
