// URL-encoding of form bodies (application/x-www-form-urlencoded), shared by every HttpClient.
#include "platform/HttpClient.h"

namespace platform {

std::string urlEncode(std::string_view text)
{
    static constexpr char hex[] = "0123456789ABCDEF";
    std::string encoded;
    encoded.reserve(text.size());
    for (char const c : text) {
        // Where char is signed, bytes from 0x80 up are negative and would index outside the hex
        // table. As unsigned values, the UTF-8 bytes C3 A9 of "é" become "%C3%A9".
        auto const byte = static_cast<unsigned char>(c);
        bool const unreserved = (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z')
            || (byte >= '0' && byte <= '9') || byte == '-' || byte == '_' || byte == '.' || byte == '~';
        // A space is not in this set, so it is written as "%20" and not as "+".
        if (unreserved) {
            encoded.push_back(c);
        } else {
            encoded.push_back('%');
            encoded.push_back(hex[byte >> 4]);
            encoded.push_back(hex[byte & 0x0F]);
        }
    }
    return encoded;
}

std::string encodeForm(const FormFields& form)
{
    std::string body;
    for (auto const& [name, value] : form) {
        // After the first field the body holds at least its "=", so the separator appears even
        // after an empty name and value: (a, "1 2"), (b, "") gives "a=1%202&b=".
        if (!body.empty())
            body.push_back('&');
        body += urlEncode(name);
        body.push_back('=');
        body += urlEncode(value);
    }
    return body;
}

} // namespace platform
