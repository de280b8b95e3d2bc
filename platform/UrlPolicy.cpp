/*
 * Judges a URL by its text alone, with no name lookup. libcurl's parser splits it, then the scheme
 * decides, and for http the host as well. Whatever matches no accepted case comes back with a
 * reason, so a URL that cannot be parsed is refused too.
 */
#include "platform/UrlPolicy.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <curl/curl.h>
#include <memory>

namespace platform {
namespace {

struct UrlDeleter {
    void operator()(CURLU* url) const { curl_url_cleanup(url); }
};
struct CurlStringDeleter {
    void operator()(char* text) const { curl_free(text); }
};

// libcurl allocates the part it returns, so the text is copied and the original released with
// curl_free.
std::optional<std::string> urlPart(CURLU* url, CURLUPart part)
{
    char* raw = nullptr;
    if (curl_url_get(url, part, &raw, 0) != CURLUE_OK || raw == nullptr)
        return std::nullopt;
    std::unique_ptr<char, CurlStringDeleter> owned(raw);
    return std::string(owned.get());
}

std::string lowered(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

bool isLoopbackIpv4(std::string_view host)
{
    int octets = 0;
    int first = -1;
    while (true) {
        int value = -1;
        auto const [end, error] = std::from_chars(host.data(), host.data() + host.size(), value);
        if (error != std::errc {} || end == host.data() || value < 0 || value > 255 || end - host.data() > 3)
            return false;
        if (octets == 0)
            first = value;
        ++octets;
        host.remove_prefix(static_cast<std::size_t>(end - host.data()));
        if (host.empty())
            break;
        // Text after the fourth number means a name that merely begins like an address, such as
        // 127.0.0.1.example.com.
        if (host.front() != '.' || octets == 4)
            return false;
        host.remove_prefix(1);
    }
    return octets == 4 && first == 127;
}

bool isLoopbackHost(std::string_view host)
{
    std::string const name = lowered(std::string(host));
    return name == "localhost" || name == "[::1]" || name == "::1" || isLoopbackIpv4(name);
}

} // namespace

std::optional<std::string> urlRefusal(std::string_view url)
{
    std::unique_ptr<CURLU, UrlDeleter> parsed(curl_url());
    if (!parsed)
        return "out of memory while reading the URL";
    std::string const text(url);
    // With flags 0 no default scheme is filled in, so "example.com/x" fails here.
    if (curl_url_set(parsed.get(), CURLUPART_URL, text.c_str(), 0) != CURLUE_OK)
        return "not a valid absolute URL: " + text;
    auto const scheme = urlPart(parsed.get(), CURLUPART_SCHEME);
    auto const host = urlPart(parsed.get(), CURLUPART_HOST);
    if (!scheme || !host || host->empty())
        return "URL without a host: " + text;
    std::string const schemeName = lowered(*scheme);
    if (schemeName == "https")
        return std::nullopt;
    if (schemeName == "http" && isLoopbackHost(*host))
        return std::nullopt;
    if (schemeName == "http")
        return "refused plain http to " + *host + ": use an https:// URL (plain http is allowed only on loopback)";
    return "refused URL scheme '" + schemeName + "': only https (and http on loopback) are fetched";
}

} // namespace platform
