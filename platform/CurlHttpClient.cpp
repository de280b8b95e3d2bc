/*
 * Runs HTTP requests side by side on one curl multi handle, driven by the caller. start either
 * queues a ready-made failure or attaches a Transfer to the multi handle; poll then moves the
 * network along and returns both kinds of result. A Transfer owns what its request needs and is
 * found again through the pointer stored on its easy handle. Nothing here locks the containers, so
 * calls on one client must not overlap.
 */
#include "platform/CurlHttpClient.h"

#include "platform/UrlPolicy.h"

#include <algorithm>
#include <curl/curl.h>
#include <mutex>

namespace platform {
namespace {

void initialiseCurlOnce()
{
    static std::once_flag once;
    // Global setup has to come before other curl calls, and call_once lets clients created on
    // several threads share a single run.
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

CURLM* asMulti(void* multi) { return static_cast<CURLM*>(multi); }

struct EasyDeleter {
    void operator()(CURL* easy) const { curl_easy_cleanup(easy); }
};
struct HeaderListDeleter {
    void operator()(curl_slist* list) const { curl_slist_free_all(list); }
};

constexpr char const* answerTooLarge = "answer too large";

} // namespace

void CurlHttpClient::MultiDeleter::operator()(void* multi) const { curl_multi_cleanup(asMulti(multi)); }

// One request on the wire. It detaches itself from the multi handle before its easy handle goes.
struct CurlHttpClient::Transfer {
    RequestId id = 0;
    CURLM* multi = nullptr;
    std::unique_ptr<CURL, EasyDeleter> easy;
    std::unique_ptr<curl_slist, HeaderListDeleter> headers;
    std::string body;
    std::size_t maxBodyBytes = 0;
    bool tooLarge = false;
    bool attached = false;
    char errorText[CURL_ERROR_SIZE] = {};

    Transfer() = default;
    // Curl holds raw pointers to this object and its error buffer, so a Transfer has to stay at
    // one address while its handle lives.
    Transfer(Transfer const&) = delete;
    Transfer& operator=(Transfer const&) = delete;
    ~Transfer()
    {
        if (attached)
            curl_multi_remove_handle(multi, easy.get());
    }

    static std::size_t receive(char* data, std::size_t size, std::size_t count, void* self)
    {
        auto& transfer = *static_cast<Transfer*>(self);
        std::size_t const bytes = size * count;
        // Checked before appending, so the body never outgrows the cap. With the default of
        // 4194304 bytes, 4194000 held plus a chunk of 500 makes 4194500 and is refused, while an
        // exact fit passes.
        if (transfer.body.size() + bytes > transfer.maxBodyBytes) {
            transfer.tooLarge = true;
            return 0; // makes curl stop with CURLE_WRITE_ERROR
        }
        transfer.body.append(data, bytes);
        return bytes;
    }

    [[nodiscard]] HttpResponse finish(CURLcode result)
    {
        HttpResponse response;
        // Only transport trouble counts as failure here: a 404 still arrives as CURLE_OK and is
        // returned with transportOk true and status 404.
        if (result != CURLE_OK) {
            response.transportOk = false;
            // A stop caused by receive arrives as a general write error, so the flag is what
            // identifies it; the other code comes from curl's own size check.
            if (tooLarge || result == CURLE_FILESIZE_EXCEEDED)
                response.transportError = answerTooLarge;
            else
                response.transportError = errorText[0] != '\0' ? std::string(errorText) : curl_easy_strerror(result);
            return response;
        }
        long status = 0;
        curl_easy_getinfo(easy.get(), CURLINFO_RESPONSE_CODE, &status);
        response.transportOk = true;
        response.status = status;
        response.body = std::move(body);
        return response;
    }
};

CurlHttpClient::CurlHttpClient()
    : CurlHttpClient(Options {})
{
}

CurlHttpClient::CurlHttpClient(Options options)
    : options_(options)
{
    initialiseCurlOnce();
    multi_.reset(curl_multi_init());
}

CurlHttpClient::~CurlHttpClient()
{
    transfers_.clear(); // every easy handle leaves the multi handle before it is cleaned up
}

std::unique_ptr<CurlHttpClient::Transfer> CurlHttpClient::makeTransfer(RequestId id, HttpRequest const& request)
{
    auto transfer = std::make_unique<Transfer>();
    transfer->id = id;
    transfer->multi = asMulti(multi_.get());
    transfer->maxBodyBytes = options_.maxBodyBytes;
    transfer->easy.reset(curl_easy_init());
    CURL* easy = transfer->easy.get();
    if (easy == nullptr)
        return nullptr;

    curl_easy_setopt(easy, CURLOPT_URL, request.url.c_str());
    // poll reads this pointer back to learn which transfer a finished easy handle belongs to.
    curl_easy_setopt(easy, CURLOPT_PRIVATE, transfer.get());
    curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, transfer->errorText);
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &Transfer::receive);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, transfer.get());
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "https");
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
    std::chrono::milliseconds connectTimeout = options_.connectTimeout;
    std::chrono::milliseconds overallTimeout = options_.overallTimeout;
    // A request can only shorten the limits. With the defaults, 5000 ms lowers both to 5000, 20000
    // ms leaves connecting at 10000 but cuts the total to 20000, and zero changes neither.
    if (request.timeout.count() > 0) {
        connectTimeout = std::min(connectTimeout, request.timeout);
        overallTimeout = std::min(overallTimeout, request.timeout);
    }
    curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(connectTimeout.count()));
    curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, static_cast<long>(overallTimeout.count()));
    // Lets curl give up early when the server announces too large a length; receive covers answers
    // that announce none.
    curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(options_.maxBodyBytes));
    // A proxy from the environment must never see loopback traffic (the local test server).
    curl_easy_setopt(easy, CURLOPT_NOPROXY, "localhost,127.0.0.0/8,::1");
    curl_easy_setopt(easy, CURLOPT_USERAGENT, "Pillowick");
#if LIBCURL_VERSION_NUM >= 0x075700
    // A transfer that times out or is cancelled while its name lookup runs leaves the lookup's thread
    // to finish on its own; otherwise curl waits for it, and a slow DNS holds up the game's frames for
    // as long as the lookup takes (ten seconds where the name server does not answer).
    curl_easy_setopt(easy, CURLOPT_QUICK_EXIT, 1L);
#endif

    if (request.method == HttpRequest::Method::PostForm) {
        std::string const body = encodeForm(request.form);
        curl_easy_setopt(easy, CURLOPT_POST, 1L);
        // The size is set before the copy below, because curl would otherwise measure the body as
        // a C string. The copy lets the local body go out of scope.
        curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(body.size()));
        curl_easy_setopt(easy, CURLOPT_COPYPOSTFIELDS, body.c_str());
        curl_slist* headers = curl_slist_append(nullptr, "Content-Type: application/x-www-form-urlencoded");
        // An empty Expect header keeps curl from asking for a "100 Continue" and pausing before it
        // sends the body.
        headers = curl_slist_append(headers, "Expect:");
        // Curl keeps only the pointer to this list, so the transfer owns it for as long as the
        // request runs.
        transfer->headers.reset(headers);
        curl_easy_setopt(easy, CURLOPT_HTTPHEADER, headers);
    } else {
        curl_easy_setopt(easy, CURLOPT_HTTPGET, 1L);
    }
    return transfer;
}

RequestId CurlHttpClient::start(HttpRequest request)
{
    // Refused requests use up an id too, so their callers learn of the failure through poll, as
    // with other results.
    RequestId const id = nextId_++;
    auto refuse = [&](std::string why) {
        HttpResponse response;
        response.transportError = std::move(why);
        refused_.push_back(FinishedRequest { id, std::move(response) });
        return id;
    };
    if (auto refusal = urlRefusal(request.url))
        return refuse(std::move(*refusal));
    if (!multi_)
        return refuse("HTTP client could not be initialised");
    auto transfer = makeTransfer(id, request);
    if (!transfer)
        return refuse("could not create a transfer");
    if (curl_multi_add_handle(asMulti(multi_.get()), transfer->easy.get()) != CURLM_OK)
        return refuse("could not start the transfer");
    // Set only once the add has succeeded, because the destructor relies on it to decide whether
    // to detach.
    transfer->attached = true;
    transfers_.emplace(id, std::move(transfer));
    return id;
}

std::vector<FinishedRequest> CurlHttpClient::poll()
{
    // Refusals are taken first so that they are reported even with nothing on the wire.
    std::vector<FinishedRequest> finished = std::move(refused_);
    refused_.clear();
    if (!multi_ || transfers_.empty())
        return finished;

    int running = 0;
    curl_multi_perform(asMulti(multi_.get()), &running);
    int queued = 0;
    while (CURLMsg* message = curl_multi_info_read(asMulti(multi_.get()), &queued)) {
        if (message->msg != CURLMSG_DONE)
            continue;
        Transfer* transfer = nullptr;
        curl_easy_getinfo(message->easy_handle, CURLINFO_PRIVATE, &transfer);
        CURLcode const result = message->data.result; // read before the handle is removed
        if (transfer == nullptr)
            continue;
        auto const found = transfers_.find(transfer->id);
        if (found == transfers_.end())
            continue;
        finished.push_back(FinishedRequest { transfer->id, transfer->finish(result) });
        // Destroys the transfer, which detaches its easy handle and makes message invalid, so this
        // has to stay the last step of the loop.
        transfers_.erase(found);
    }
    return finished;
}

void CurlHttpClient::waitForActivity(int timeoutMs)
{
    // A queued refusal is already a result, so sleeping would only delay its delivery.
    if (!multi_ || transfers_.empty() || !refused_.empty() || timeoutMs <= 0)
        return;
    int events = 0;
    curl_multi_poll(asMulti(multi_.get()), nullptr, 0, timeoutMs, &events);
}

void CurlHttpClient::cancel(RequestId id)
{
    // An id is in at most one of the two containers. Erasing a running transfer also detaches it
    // from curl, and an unknown id changes nothing.
    transfers_.erase(id);
    std::erase_if(refused_, [id](FinishedRequest const& request) { return request.id == id; });
}

// Refusals count until poll hands them over, so a caller that polls until this reaches zero still
// receives them.
std::size_t CurlHttpClient::inFlight() const { return transfers_.size() + refused_.size(); }

} // namespace platform
