/*
 * Plays the server's part from memory. start() picks the answer at once, records the request and
 * files the result under held_ or ready_; poll() hands over whatever is in ready_. The release
 * calls move results from held_ to ready_, so the order of release is the order in which poll()
 * reports them. The request log is separate from both lists and keeps its entries after a request
 * has been answered or cancelled.
 */
#include "platform/FakeHttpClient.h"

#include <algorithm>

namespace platform {
namespace {

// The entry whose key is the longest ending of `url` among those `usable` accepts.
template <typename Map, typename Usable>
auto longestSuffixMatch(Map& map, std::string_view url, Usable usable)
{
    auto best = map.end();
    for (auto it = map.begin(); it != map.end(); ++it) {
        // With the keys "Coins.php" and "getCoins.php", a URL ending in "getCoins.php" matches
        // both and the longer key wins, whatever the map order. Two different keys of equal length
        // cannot both end the same URL, so there are no ties.
        if (usable(it->second) && url.ends_with(it->first) && (best == map.end() || it->first.size() > best->first.size()))
            best = it;
    }
    return best;
}

} // namespace

std::optional<std::string> FakeHttpClient::Recorded::field(std::string_view name) const
{
    // The first field of that name wins if the form repeats it.
    for (auto const& [fieldName, value] : request.form) {
        if (fieldName == name)
            return value;
    }
    return std::nullopt;
}

HttpResponse FakeHttpClient::json(std::string body, long status)
{
    return HttpResponse { .transportOk = true, .transportError = {}, .status = status, .body = std::move(body) };
}

HttpResponse FakeHttpClient::text(std::string body, long status) { return json(std::move(body), status); }

HttpResponse FakeHttpClient::transportFailure(std::string error)
{
    return HttpResponse { .transportOk = false, .transportError = std::move(error), .status = 0, .body = {} };
}

void FakeHttpClient::answer(std::string urlSuffix, HttpResponse response)
{
    queued_[std::move(urlSuffix)].push_back(std::move(response));
}

void FakeHttpClient::answerAlways(std::string urlSuffix, HttpResponse response)
{
    standing_.insert_or_assign(std::move(urlSuffix), std::move(response));
}

void FakeHttpClient::setDefaultAnswer(HttpResponse response) { default_ = std::move(response); }

// Affects later start() calls only: switching it off leaves the requests already in held_ waiting
// for a release.
void FakeHttpClient::holdAnswers(bool hold) { holding_ = hold; }

bool FakeHttpClient::release(RequestId id)
{
    auto const found = std::find_if(held_.begin(), held_.end(), [id](auto const& request) { return request.id == id; });
    if (found == held_.end())
        return false;
    // The entry is moved out before the erase, which invalidates the iterator. An unknown,
    // cancelled or already released id has returned false above.
    ready_.push_back(std::move(*found));
    held_.erase(found);
    return true;
}

bool FakeHttpClient::release(RequestId id, HttpResponse replacement)
{
    // Swaps the answer in place, then takes the normal path; for an id that is not held nothing
    // changes and the result is false.
    for (auto& request : held_) {
        if (request.id == id)
            request.response = std::move(replacement);
    }
    return release(id);
}

void FakeHttpClient::releaseAll()
{
    for (auto& request : held_)
        ready_.push_back(std::move(request));
    held_.clear();
}

std::vector<FakeHttpClient::Recorded> FakeHttpClient::requestsTo(std::string_view urlSuffix) const
{
    std::vector<Recorded> matching;
    for (auto const& recorded : requests_) {
        if (std::string_view(recorded.request.url).ends_with(urlSuffix))
            matching.push_back(recorded);
    }
    return matching;
}

// Searches from the newest request backwards. The pointer refers into requests_, so a later
// start() may invalidate it.
FakeHttpClient::Recorded const* FakeHttpClient::lastRequestTo(std::string_view urlSuffix) const
{
    for (auto it = requests_.rbegin(); it != requests_.rend(); ++it) {
        if (std::string_view(it->request.url).ends_with(urlSuffix))
            return &*it;
    }
    return nullptr;
}

std::vector<RequestId> FakeHttpClient::heldIds() const
{
    std::vector<RequestId> ids;
    for (auto const& request : held_)
        ids.push_back(request.id);
    return ids;
}

HttpResponse FakeHttpClient::takeAnswerFor(std::string_view url)
{
    // Only queues that still hold an answer compete for the longest match.
    auto best = longestSuffixMatch(queued_, url, [](auto const& queue) { return !queue.empty(); });
    // A queued answer is used up before any standing one is considered, even if the standing
    // answer has the longer matching ending.
    if (best != queued_.end()) {
        HttpResponse response = std::move(best->second.front());
        // The emptied queue stays in the map; the filter above keeps it from hiding a shorter
        // ending that still has answers.
        best->second.pop_front();
        return response;
    }
    if (auto standing = longestSuffixMatch(standing_, url, [](auto const&) { return true; }); standing != standing_.end())
        return standing->second;
    if (default_)
        return *default_;
    return transportFailure("no answer scripted for " + std::string(url));
}

RequestId FakeHttpClient::start(HttpRequest request)
{
    RequestId const id = nextId_++;
    // Chosen now, even when answers are held, so an answer scripted after this call cannot reach
    // this request except as a replacement given to release().
    HttpResponse response = takeAnswerFor(request.url);
    requests_.push_back(Recorded { id, request });
    FinishedRequest finished { id, std::move(response) };
    if (holding_)
        held_.push_back(std::move(finished));
    else
        ready_.push_back(std::move(finished));
    return id;
}

std::vector<FinishedRequest> FakeHttpClient::poll()
{
    std::vector<FinishedRequest> finished = std::move(ready_);
    // A moved-from vector has an unspecified content, so it is emptied explicitly; otherwise
    // results could be reported twice.
    ready_.clear();
    return finished;
}

// Drops the result wherever it waits. The request stays in the log, and a queued answer it
// consumed is not put back.
void FakeHttpClient::cancel(RequestId id)
{
    auto const matches = [id](FinishedRequest const& request) { return request.id == id; };
    std::erase_if(held_, matches);
    std::erase_if(ready_, matches);
}

} // namespace platform
