#include "shell/UpperCase.h"

#include <unicode/locid.h>
#include <unicode/unistr.h>

namespace shell {

std::string upperCased(std::string_view utf8)
{
    icu::UnicodeString text = icu::UnicodeString::fromUTF8(icu::StringPiece(utf8.data(), static_cast<int32_t>(utf8.size())));
    if (text.isBogus() || text.indexOf(static_cast<char16_t>(0xFFFD)) >= 0)
        return std::string(utf8);
    // The root locale: the same mapping whatever the machine's locale (no Turkish dotless i by surprise).
    text.toUpper(icu::Locale::getRoot());
    std::string result;
    text.toUTF8String(result);
    return result;
}

} // namespace shell
