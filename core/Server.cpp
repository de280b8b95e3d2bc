/*
 * Joins the build's base address and an endpoint name into a request URL.
 */
#include "core/Server.h"

#include "core/BuildSettings.h"

namespace core {

const std::string& Server::serverAddress(const BuildSettings& settings) { return settings.serverAddress; }

std::string Server::url(const BuildSettings& settings, std::string_view endpoint)
{
    std::string url = serverAddress(settings);
    // Works on a copy and strips repeated slashes too: "base//" becomes "base".
    while (!url.empty() && url.back() == '/')
        url.pop_back();
    url += '/';
    url += endpoint;
    return url;
}

} // namespace core
