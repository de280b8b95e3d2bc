#include "server/HttpFront.h"

#include <boost/asio.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>

#include <sys/socket.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <condition_variable>
#include <iterator>
#include <mutex>
#include <thread>
#include <unordered_map>
#include <vector>

#include "server/FormText.h"
#include "server/Router.h"
#include "server/WorkerPool.h"

namespace pillowick::server {

namespace beast = boost::beast;
namespace http = boost::beast::http;
namespace net = boost::asio;
using tcp = net::ip::tcp;

namespace {

constexpr int kListenBacklog = 1024;
constexpr std::size_t kBufferSlack = 4096;
// After the last answer of a connection the client may still be sending (a body refused unread):
// reading it for a moment lets the answer arrive instead of being lost to a reset.
constexpr std::chrono::milliseconds kLingerTime{1000};
constexpr std::size_t kLingerBytes = 256 * 1024;
constexpr std::chrono::milliseconds kAcceptRetry{50};
constexpr std::chrono::milliseconds kForcedCloseWait{1000};
// A connection answered "too many requests" or "busy" (the hashing lane full, say) is read again
// only after this pause, so a flood of refused requests from one client runs at a few a second per
// connection instead of as fast as the front can answer, and leaves the I/O and store threads to
// everyone else.
constexpr std::chrono::milliseconds kPauseAfterRefusal{100};
constexpr int kTooManyRequests = 429;
constexpr int kBusy = 503;

bool isFormContent(const std::string& contentType) {
  return contentType.rfind("application/x-www-form-urlencoded", 0) == 0;
}

bool isKnownMethod(http::verb method) {
  switch (method) {
    case http::verb::get:
    case http::verb::head:
    case http::verb::post:
    case http::verb::put:
    case http::verb::delete_:
    case http::verb::options:
    case http::verb::patch:
      return true;
    default:
      return false;
  }
}

// The address a trusted balancer added last to X-Forwarded-For, or "" when there is none.
std::string forwardedAddress(std::string_view header) {
  const auto comma = header.rfind(',');
  std::string_view last = comma == std::string_view::npos ? header : header.substr(comma + 1);
  while (!last.empty() && (last.front() == ' ' || last.front() == '\t')) {
    last.remove_prefix(1);
  }
  while (!last.empty() && (last.back() == ' ' || last.back() == '\t')) {
    last.remove_suffix(1);
  }
  beast::error_code invalid;
  const auto parsed = net::ip::make_address(std::string(last), invalid);
  return invalid ? std::string() : parsed.to_string();
}

// Each with the hint that one thread runs it.
std::vector<std::unique_ptr<net::io_context>> makeContexts(std::size_t ioThreads) {
  std::vector<std::unique_ptr<net::io_context>> contexts;
  for (std::size_t i = 0; i < std::max<std::size_t>(ioThreads, 1); ++i) {
    contexts.push_back(std::make_unique<net::io_context>(1));
  }
  return contexts;
}

bool needsBody(http::verb method) {
  return method == http::verb::post || method == http::verb::put || method == http::verb::patch;
}

}  // namespace

class Session;

struct HttpFront::State {
  State(ServerLimits limitsIn, Handler handlerIn, FrontObserver* observerIn)
      : limits(limitsIn),
        handler(std::move(handlerIn)),
        observer(observerIn),
        workers(limitsIn.workerThreads, limitsIn.maxWaitingConnections),
        contexts(makeContexts(limitsIn.ioThreads)) {}

  void accept();
  void retryAccept();
  // Under `mutex`: whether one more connection from `address` fits.
  bool admit(const std::string& address);
  void forget(Session* session, const std::string& address);
  template <class Action>
  void forEachSession(Action action);

  const ServerLimits limits;
  const Handler handler;
  FrontObserver* const observer;
  std::atomic<bool> stopping{false};
  std::atomic<bool> serving{false};
  std::atomic<bool> inServe{false};

  // Declared before the I/O context: sessions still queued in it when it goes unregister here.
  mutable std::mutex mutex;
  std::condition_variable changed;
  std::unordered_map<Session*, std::weak_ptr<Session>> sessions;
  std::unordered_map<std::string, std::size_t> perAddress;

  WorkerPool workers;
  // One context and one thread for each I/O thread: a connection stays on the context it was
  // accepted onto, so its handlers run one at a time without a strand, and no two I/O threads
  // take turns on one shared queue and poller.
  std::vector<std::unique_ptr<net::io_context>> contexts;
  std::size_t nextContext = 0;
  tcp::acceptor acceptor{*contexts.front()};
  net::steady_timer acceptRetry{*contexts.front()};
};

class Session : public std::enable_shared_from_this<Session> {
 public:
  Session(tcp::socket socket, HttpFront::State& front, std::string address)
      : stream_(std::move(socket)),
        buffer_(front.limits.maxHeaderBytes + front.limits.maxBodyBytes + kBufferSlack),
        front_(front),
        address_(std::move(address)),
        fromTrustedProxy_(std::find(front.limits.trustedProxies.begin(),
                                    front.limits.trustedProxies.end(),
                                    address_) != front.limits.trustedProxies.end()) {}
  ~Session() { front_.forget(this, address_); }
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;

  void start() { awaitRequest(); }

  // On the session's I/O thread: idle connections close now, the others after their answer.
  void stopGracefully() {
    if (phase_ == Phase::Idle) {
      stream_.close();
      if (pause_) {
        pause_->cancel();
      }
    }
  }
  void closeNow() {
    std::lock_guard lock(socketUse_);
    closed_ = true;
    stream_.close();
  }
  [[nodiscard]] net::any_io_executor executor() { return stream_.get_executor(); }

 private:
  enum class Phase { Idle, Reading, Working, Writing, Closing };
  using Parser = http::request_parser<http::string_body>;

  void awaitRequest() {
    phase_ = Phase::Idle;
    if (front_.stopping) {
      lingerAndClose();
      return;
    }
    if (buffer_.size() > 0) {  // a pipelined request is already here
      readHeader();
      return;
    }
    // An idle connection keeps no buffers: it waits with a small scratch area of its own.
    parser_.reset();
    std::string().swap(outgoing_);
    buffer_.shrink_to_fit();
    stream_.expires_after(front_.limits.keepAliveTimeout);
    stream_.async_read_some(net::buffer(scratch_),
                            [self = shared_from_this()](beast::error_code error, std::size_t n) {
                              self->onFirstBytes(error, n);
                            });
  }

  void onFirstBytes(beast::error_code error, std::size_t bytes) {
    if (error) {
      stream_.close();  // idle too long, hung up, or closed by a stop
      return;
    }
    buffer_.commit(net::buffer_copy(buffer_.prepare(bytes), net::buffer(scratch_.data(), bytes)));
    readHeader();
  }

  void readHeader() {
    phase_ = Phase::Reading;
    parser_.emplace();
    parser_->header_limit(static_cast<std::uint32_t>(front_.limits.maxHeaderBytes));
    parser_->body_limit(front_.limits.maxBodyBytes);
    // One deadline for the whole request: it is not renewed by each byte that arrives.
    stream_.expires_after(front_.limits.readTimeout);
    http::async_read_header(stream_, buffer_, *parser_,
                            [self = shared_from_this()](beast::error_code error, std::size_t) {
                              self->onHeader(error);
                            });
  }

  void onHeader(beast::error_code error) {
    if (error) {
      readFailed(error);
      return;
    }
    const auto& message = parser_->get();
    const auto headerCount =
        static_cast<std::size_t>(std::distance(message.begin(), message.end()));
    if (headerCount > front_.limits.maxHeaderCount) {
      refuse(431);
      return;
    }
    if (message.target().size() > front_.limits.maxTargetBytes) {
      refuse(414);
      return;
    }
    if (!isKnownMethod(message.method())) {
      refuse(400);
      return;
    }
    const bool form = isFormContent(std::string(message[http::field::content_type]));
    const auto length = parser_->content_length();
    if (needsBody(message.method()) && !length && !parser_->chunked()) {
      refuse(400);
      return;
    }
    if (form && length && *length > front_.limits.maxFormBytes) {
      refuse(413);
      return;
    }
    if (parser_->is_done()) {
      dispatch();
      return;
    }
    if (beast::iequals(message[http::field::expect], "100-continue")) {
      static constexpr std::string_view kContinue = "HTTP/1.1 100 Continue\r\n\r\n";
      net::async_write(stream_, net::buffer(kContinue.data(), kContinue.size()),
                       [self = shared_from_this()](beast::error_code written, std::size_t) {
                         if (written) {
                           self->stream_.close();
                           return;
                         }
                         self->readBody();
                       });
      return;
    }
    readBody();
  }

  void readBody() {
    http::async_read(stream_, buffer_, *parser_,
                     [self = shared_from_this()](beast::error_code error, std::size_t) {
                       self->onBody(error);
                     });
  }

  void onBody(beast::error_code error) {
    if (error) {
      readFailed(error);
      return;
    }
    const auto& message = parser_->get();
    if (isFormContent(std::string(message[http::field::content_type])) &&
        message.body().size() > front_.limits.maxFormBytes) {
      refuse(413);
      return;
    }
    dispatch();
  }

  void readFailed(beast::error_code error) {
    if (error == http::error::header_limit || error == http::error::buffer_overflow) {
      refuse(431);
    } else if (error == http::error::body_limit) {
      refuse(413);
    } else if (error.category() == beast::error_code(http::error::bad_method).category() &&
               error != http::error::end_of_stream && error != http::error::partial_message) {
      refuse(400);  // not HTTP
    } else {
      stream_.close();  // deadline passed (the stream is closed already), hung up, or a stop
    }
  }

  HttpRequest takeRequest() {
    auto message = parser_->release();
    HttpRequest request;
    request.method = std::string(message.method_string());
    const std::string_view target(message.target().data(), message.target().size());
    const auto query = target.find('?');
    request.path = decodeUrl(target.substr(0, query), false);
    if (query != std::string_view::npos) {
      parseFormText(target.substr(query + 1), request.params);
    }
    for (const auto& field : message) {
      request.headers.emplace_back(std::string(field.name_string()), std::string(field.value()));
    }
    request.body = std::move(message.body());
    if (isFormContent(request.header("Content-Type"))) {
      parseFormText(request.body, request.params);
    }
    request.remoteAddress = address_;
    if (fromTrustedProxy_) {
      const std::string forwarded = forwardedAddress(request.header("X-Forwarded-For"));
      if (!forwarded.empty()) {
        request.remoteAddress = forwarded;
      }
    }
    return request;
  }

  void dispatch() {
    phase_ = Phase::Working;
    const auto& message = parser_->get();
    version_ = message.version();
    head_ = message.method() == http::verb::head;
    ++served_;
    const bool keepAlive =
        message.keep_alive() && served_ < front_.limits.keepAliveMaxRequests;
    auto request = std::make_shared<HttpRequest>(takeRequest());
    auto self = shared_from_this();
    // The worker sends the answer itself, so it reaches the client without waiting for an I/O
    // thread to wake; the I/O thread only learns afterwards that the connection is its again.
    const bool posted = front_.workers.post(request->remoteAddress, [self, request, keepAlive] {
      HttpResponse response;
      self->front_.handler(*request, response);
      self->encode(std::move(response), keepAlive);
      self->sendWhatFits();
      net::post(self->executor(), [self] { self->writeRest(); });
    });
    if (!posted) {
      HttpResponse busy;
      answerStatus(busy, 503);
      answer(std::move(busy), false);
    }
  }

  void refuse(int status) {
    if (front_.observer != nullptr) {
      front_.observer->refusedByFront(status);
    }
    version_ = parser_ && parser_->is_header_done() ? parser_->get().version() : 11;
    head_ = false;
    HttpResponse response;
    answerStatus(response, status);
    answer(std::move(response), false);
  }

  // On the session's I/O thread: an answer of the front's own.
  void answer(HttpResponse response, bool keepAlive) {
    encode(std::move(response), keepAlive);
    sendWhatFits();
    writeRest();
  }

  // The answer's bytes as the HTTP/1.1 serializer writes them.
  void encode(HttpResponse response, bool keepAlive) {
    keepAlive_ = keepAlive && !front_.stopping;
    pauseAfter_ = response.status == kTooManyRequests || response.status == kBusy;
    http::response<http::string_body> message;
    message.version(version_);
    message.result(static_cast<unsigned>(response.status));
    for (auto& [name, value] : response.headers) {
      message.insert(name, value);
    }
    if (!response.contentType.empty()) {
      message.set(http::field::content_type, response.contentType);
    }
    if (response.status != 204 && response.status >= 200) {
      message.content_length(response.body.size());
    }
    if (!head_) {
      message.body() = std::move(response.body);
    }
    message.keep_alive(keepAlive_);
    http::response_serializer<http::string_body> serializer(message);
    outgoing_.clear();
    sentBytes_ = 0;
    beast::error_code error;
    while (!error && !serializer.is_done()) {
      serializer.next(error, [&](beast::error_code&, const auto& buffers) {
        std::size_t size = 0;
        for (const auto buffer : beast::buffers_range_ref(buffers)) {
          outgoing_.append(static_cast<const char*>(buffer.data()), buffer.size());
          size += buffer.size();
        }
        serializer.consume(size);
      });
    }
  }

  // Sends what the socket takes at once, without waiting. A worker calls it while the
  // connection's I/O thread leaves the socket alone (it does not read while a request is at the
  // store); only closeNow() may touch the socket then, and it takes the same lock.
  void sendWhatFits() {
    std::lock_guard lock(socketUse_);
    if (closed_) {
      return;
    }
    const int socket = stream_.socket().native_handle();
    while (sentBytes_ < outgoing_.size()) {
      const auto sent = ::send(socket, outgoing_.data() + sentBytes_,
                               outgoing_.size() - sentBytes_, MSG_DONTWAIT | MSG_NOSIGNAL);
      if (sent < 0 && errno == EINTR) {
        continue;
      }
      if (sent <= 0) {
        return;  // full (the rest goes out asynchronously) or broken (the write reports it)
      }
      sentBytes_ += static_cast<std::size_t>(sent);
    }
  }

  // On the session's I/O thread: whatever the socket did not take at once.
  void writeRest() {
    phase_ = Phase::Writing;
    if (sentBytes_ == outgoing_.size()) {
      onWritten({});
      return;
    }
    stream_.expires_after(front_.limits.writeTimeout);
    net::async_write(stream_,
                     net::buffer(outgoing_.data() + sentBytes_,
                                 outgoing_.size() - sentBytes_),
                     [self = shared_from_this()](beast::error_code error, std::size_t) {
                       self->onWritten(error);
                     });
  }

  void onWritten(beast::error_code error) {
    if (error) {
      stream_.close();
      return;
    }
    if (!keepAlive_ || front_.stopping) {
      lingerAndClose();
    } else if (pauseAfter_) {
      pauseThenAwaitRequest();
    } else {
      awaitRequest();
    }
  }

  void pauseThenAwaitRequest() {
    phase_ = Phase::Idle;
    if (!pause_) {
      pause_ = std::make_unique<net::steady_timer>(executor());
    }
    pause_->expires_after(kPauseAfterRefusal);
    pause_->async_wait([self = shared_from_this()](beast::error_code error) {
      if (error || !self->stream_.socket().is_open()) {
        self->stream_.close();
        return;
      }
      self->awaitRequest();
    });
  }

  void lingerAndClose() {
    phase_ = Phase::Closing;
    beast::error_code ignored;
    stream_.socket().shutdown(tcp::socket::shutdown_send, ignored);
    stream_.expires_after(kLingerTime);
    drain();
  }

  void drain() {
    stream_.async_read_some(net::buffer(scratch_),
                            [self = shared_from_this()](beast::error_code error, std::size_t n) {
                              self->drained_ += n;
                              if (error || self->drained_ > kLingerBytes) {
                                self->stream_.close();
                                return;
                              }
                              self->drain();
                            });
  }

  beast::tcp_stream stream_;
  beast::flat_buffer buffer_;
  std::optional<Parser> parser_;
  // The answer being sent and how much of it has gone.
  std::string outgoing_;
  std::size_t sentBytes_ = 0;
  std::mutex socketUse_;
  bool closed_ = false;
  bool pauseAfter_ = false;
  // Made for the first pause after a refusal.
  std::unique_ptr<net::steady_timer> pause_;
  HttpFront::State& front_;
  const std::string address_;
  const bool fromTrustedProxy_;
  Phase phase_ = Phase::Idle;
  unsigned version_ = 11;
  bool head_ = false;
  bool keepAlive_ = false;
  std::size_t served_ = 0;
  std::size_t drained_ = 0;
  std::array<char, 1024> scratch_{};
};

bool HttpFront::State::admit(const std::string& address) {
  auto& count = perAddress[address];
  if (count >= limits.maxConnectionsPerAddress) {
    return false;
  }
  ++count;
  return true;
}

void HttpFront::State::forget(Session* session, const std::string& address) {
  {
    std::lock_guard lock(mutex);
    sessions.erase(session);
    const auto found = perAddress.find(address);
    if (found != perAddress.end() && --found->second == 0) {
      perAddress.erase(found);
    }
  }
  if (observer != nullptr) {
    observer->connectionClosed();
  }
  changed.notify_all();
}

template <class Action>
void HttpFront::State::forEachSession(Action action) {
  std::vector<std::shared_ptr<Session>> alive;
  {
    std::lock_guard lock(mutex);
    for (const auto& [pointer, weak] : sessions) {
      if (auto session = weak.lock()) {
        alive.push_back(std::move(session));
      }
    }
  }
  for (auto& session : alive) {
    net::post(session->executor(), [session, action] { action(*session); });
  }
}

void HttpFront::State::accept() {
  net::io_context& home = *contexts[nextContext++ % contexts.size()];
  acceptor.async_accept(home, [this](beast::error_code error, tcp::socket socket) {
    if (error) {
      if (acceptor.is_open() && !stopping) {
        retryAccept();  // out of descriptors, say: try again shortly instead of spinning
      }
      return;
    }
    beast::error_code ignored;
    const std::string address = socket.remote_endpoint(ignored).address().to_string();
    socket.set_option(tcp::no_delay(true), ignored);
    std::shared_ptr<Session> session;
    {
      std::lock_guard lock(mutex);
      if (!stopping && admit(address)) {
        session = std::make_shared<Session>(std::move(socket), *this, address);
        sessions.emplace(session.get(), session);
      }
    }
    if (session) {
      if (observer != nullptr) {
        observer->connectionOpened();
      }
      net::post(session->executor(), [session] { session->start(); });
    } else {
      if (observer != nullptr) {
        observer->refusedByFront(0);
      }
      socket.close(ignored);
    }
    if (!stopping) {
      accept();
    }
  });
}

void HttpFront::State::retryAccept() {
  acceptRetry.expires_after(kAcceptRetry);
  acceptRetry.async_wait([this](beast::error_code error) {
    if (!error && !stopping) {
      accept();
    }
  });
}

HttpFront::HttpFront(ServerLimits limits, Handler handler, FrontObserver* observer)
    : state_(std::make_unique<State>(limits, std::move(handler), observer)) {}

HttpFront::~HttpFront() {
  stop();
  state_->workers.shutdown();
}

std::optional<int> HttpFront::bind(const std::string& host, int port) {
  beast::error_code error;
  tcp::resolver resolver(*state_->contexts.front());
  const auto endpoints = resolver.resolve(host, std::to_string(port),
                                          tcp::resolver::passive | tcp::resolver::numeric_service,
                                          error);
  if (error || endpoints.empty()) {
    return std::nullopt;
  }
  const tcp::endpoint endpoint = endpoints.begin()->endpoint();
  auto& acceptor = state_->acceptor;
  acceptor.open(endpoint.protocol(), error);
  if (error) {
    return std::nullopt;
  }
  // Only SO_REUSEADDR: SO_REUSEPORT would let a second server start on a port already serving.
  acceptor.set_option(net::socket_base::reuse_address(true), error);
  acceptor.bind(endpoint, error);
  if (!error) {
    acceptor.listen(kListenBacklog, error);
  }
  if (error) {
    acceptor.close(error);
    return std::nullopt;
  }
  return acceptor.local_endpoint().port();
}

bool HttpFront::serve() {
  State& state = *state_;
  state.inServe = true;
  if (state.stopping || !state.acceptor.is_open()) {
    state.inServe = false;
    return state.stopping.load();
  }
  std::vector<net::executor_work_guard<net::io_context::executor_type>> guards;
  for (auto& context : state.contexts) {
    guards.push_back(net::make_work_guard(*context));
  }
  state.accept();
  std::vector<std::thread> threads;
  for (auto& context : state.contexts) {
    threads.emplace_back([&context] { context->run(); });
  }
  state.serving = true;
  {
    std::unique_lock lock(state.mutex);
    state.changed.wait(lock, [&state] { return state.stopping.load(); });
  }
  net::post(*state.contexts.front(), [&state] {
    beast::error_code ignored;
    state.acceptor.close(ignored);
    state.acceptRetry.cancel();
  });
  state.forEachSession([](Session& session) { session.stopGracefully(); });
  const auto allClosed = [&state] { return state.sessions.empty(); };
  {
    std::unique_lock lock(state.mutex);
    state.changed.wait_for(lock, state.limits.shutdownGrace, allClosed);
  }
  state.forEachSession([](Session& session) { session.closeNow(); });
  {
    std::unique_lock lock(state.mutex);
    state.changed.wait_for(lock, kForcedCloseWait, allClosed);
  }
  // Requests still at the store finish there; their answers have no socket left to go to.
  state.workers.shutdown();
  guards.clear();
  for (auto& context : state.contexts) {
    context->stop();
  }
  for (auto& thread : threads) {
    thread.join();
  }
  state.serving = false;
  state.inServe = false;
  return true;
}

void HttpFront::stop() {
  {
    std::lock_guard lock(state_->mutex);
    state_->stopping = true;
  }
  state_->changed.notify_all();
  // A serve() that has begun returns only once it has closed everything.
  while (state_->inServe && !state_->serving) {
    std::this_thread::yield();
  }
}

bool HttpFront::isServing() const { return state_->serving && !state_->stopping; }

std::size_t HttpFront::openConnections() const {
  std::lock_guard lock(state_->mutex);
  return state_->sessions.size();
}

}  // namespace pillowick::server
