// The operators' web console in-process (no HTTP): the time to answer its pages on a store of a
// busy server (200 pending payouts beside 20,000 decided ones; a year of ad and play-time
// reports, 300,000 rows), and a login at the server's password work factor.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <random>
#include <unistd.h>

#include "FakeClock.h"
#include "server/GameStore.h"
#include "server/SqliteConnection.h"
#include "server/console/WebConsole.h"

namespace {

using namespace pillowick::server;

// Fills a SQLite store with a year of generated rows, logs an operator in, and times the console
// by passing requests straight to its handler. The benchmarks share one BusyConsole, built on
// first use, so the filling and the first login happen before the page loops start. Page
// benchmarks send the session cookie from that login and stop at an answer other than 200, while
// the login benchmark goes through the form again on each pass.
constexpr int kAccounts = 2000;
constexpr int kDecidedPayouts = 20000;
constexpr int kPendingPayouts = 200;
constexpr int kReports = 300000;
constexpr std::int64_t kYear = 366LL * 86400;

// Owns the database file, the store and the console, which work on the same fake clock. The clock
// is declared before the two that use it, so it outlives them.
struct BusyConsole {
  std::filesystem::path file;
  testing::FakeClock clock;
  std::unique_ptr<GameStore> store;
  std::unique_ptr<console::WebConsole> web;
  std::string cookie;

  BusyConsole() {
    file = std::filesystem::temp_directory_path() /
           ("pillowick-console-bench-" + std::to_string(::getpid()) + ".db");
    std::filesystem::remove(file);
    store = std::make_unique<GameStore>(StoreAddress::sqliteFile(file), clock,
                                        GameStoreOptions{4, PasswordHasher::kDefaultIterations});
    // The order matters: GameStore comes first because fill only inserts and needs the tables to
    // exist, and the operator must be added before logIn can succeed.
    fill();
    static_cast<void>(store->operators().add("bench", "a long bench password"));
    web = std::make_unique<console::WebConsole>(*store, clock);
    cookie = "pillowick_session=" + logIn();
  }
  ~BusyConsole() {
    // The console works on the store, so it goes first; the store goes before the files it has
    // open. SQLite may leave the -wal and -shm files beside the main one.
    web.reset();
    store.reset();
    for (const char* suffix : {"", "-wal", "-shm"}) {
      std::filesystem::remove(file.string() + suffix);
    }
  }

  // Rows written straight into the file in one transaction, as years of requests would have.
  void fill() {
    SqliteConnection db(file);
    // One transaction spares a commit for each of more than 300,000 inserts.
    db.execute("BEGIN");
    // The fixed seed gives the same report rows relative to the clock's start on every run, so
    // timings stay comparable.
    std::mt19937 random(7);
    const std::int64_t now = testing::FakeClock::kStart;
    auto account = db.prepare(
        "INSERT INTO accounts (device_id, password_hash, user_id, coins, created_at, updated_at) "
        "VALUES (?1, 'x', ?2, 200000, ?3, ?3)");
    for (int i = 1; i <= kAccounts; ++i) {
      account.bind(1, "bench-device-" + std::to_string(i)).bind(2, "U" + std::to_string(i))
          .bind(3, now).run();
      account.reset();
    }
    auto payout = db.prepare(
        "INSERT INTO payouts (account_id, payout_account, payment_method, cash, coins, "
        "exchange_rate, client_exchange_rate, client_coins, state, requested_at, decided_at) "
        "VALUES (?1, 'player@example.com', 1, '1', 100000, '0.00001', '100', '100000', ?2, ?3, ?4)");
    for (int i = 0; i < kDecidedPayouts + kPendingPayouts; ++i) {
      const bool pending = i >= kDecidedPayouts;
      // The division comes first and gives steps of 1565 seconds, about 26 minutes. The last row
      // falls some three hours before now, so even an hour later is still in the past. The pending
      // payouts are the newest 200, covering about three and a half days.
      const std::int64_t at = now - kYear + i * (kYear / (kDecidedPayouts + kPendingPayouts));
      // Account ids cycle through 1 to 2000, which relies on the fresh accounts table numbering
      // its rows from 1.
      payout.bind(1, 1 + i % kAccounts).bind(2, pending ? "pending" : "approved").bind(3, at)
          .bind(4, at + 3600).run();
      // A SQLite statement must be reset after a run before it can be bound again.
      payout.reset();
    }
    auto ad = db.prepare(
        "INSERT INTO ad_reports (account_id, ad_type, coins, reported_at) VALUES (?1, ?2, ?3, ?4)");
    auto play = db.prepare(
        "INSERT INTO playtime_reports (account_id, play_time, reported_at) VALUES (?1, ?2, ?3)");
    for (int i = 0; i < kReports; ++i) {
      const std::int64_t at = now - static_cast<std::int64_t>(random() % kYear);
      const std::int64_t who = 1 + static_cast<std::int64_t>(random() % kAccounts);
      // A third of the rows, 100,000, are play times from 60 to 959; the rest are ad reports with
      // types 11 to 17 for odd i and 21 to 27 for even i. Row 4 gets 20 + 1 + 4 = 25, row 5 gets
      // 10 + 1 + 5 = 16.
      if (i % 3 == 0) {
        play.bind(1, who).bind(2, 60 + i % 900).bind(3, at).run();
        play.reset();
      } else {
        ad.bind(1, who).bind(2, (i % 2 == 0 ? 20 : 10) + 1 + i % 7).bind(3, 50).bind(4, at).run();
        ad.reset();
      }
    }
    db.execute("COMMIT");
  }

  // Splits the target into path and parameters itself, as no HTTP server does it here. Values are
  // taken as written, without percent-decoding, so targets must not need it.
  HttpResponse get(const std::string& target, const std::string& cookies) {
    HttpRequest request;
    request.method = "GET";
    const auto query = target.find('?');
    request.path = target.substr(0, query);
    if (query != std::string::npos) {
      const std::string fields = target.substr(query + 1);
      for (std::size_t at = 0; at < fields.size();) {
        // Without a further '&' the end is the end of the text, and the next start lies past it,
        // which ends the loop. For "from=2023-03-02&to=2024-03-01" the pairs start at 0 and 16.
        const std::size_t end = std::min(fields.find('&', at), fields.size());
        const std::string pair = fields.substr(at, end - at);
        const auto equals = pair.find('=');
        request.params.emplace(pair.substr(0, equals), pair.substr(equals + 1));
        at = end + 1;
      }
    }
    request.headers.emplace_back("Cookie", cookies);
    request.remoteAddress = "127.0.0.1";
    HttpResponse response;
    web->handle(request, response);
    return response;
  }

  // The session id after a login with a fresh login form.
  std::string logIn() {
    const HttpResponse form = get("/login", "");
    std::string loginCookie;
    for (const auto& [name, value] : form.headers) {
      if (name == "Set-Cookie") {
        loginCookie = value.substr(0, value.find(';'));
      }
    }
    HttpRequest request;
    request.method = "POST";
    request.path = "/login";
    request.headers.emplace_back("Cookie", loginCookie);
    // The form's token is the value of the cookie that came with it, so it goes back both as
    // cookie and as field, without reading the page's HTML.
    request.params.emplace("login_token", loginCookie.substr(loginCookie.find('=') + 1));
    request.params.emplace("name", "bench");
    request.params.emplace("password", "a long bench password");
    request.remoteAddress = "127.0.0.1";
    HttpResponse response;
    web->handle(request, response);
    for (const auto& [name, value] : response.headers) {
      if (name == "Set-Cookie" && value.rfind("pillowick_session=", 0) == 0) {
        // The prefix is 18 characters long; what follows up to the first ';' is the session id.
        // With no such cookie in the answer the result is empty.
        return value.substr(18, value.find(';') - 18);
      }
    }
    return {};
  }
};

BusyConsole& busy() {
  static BusyConsole console;
  return console;
}

void answerPage(benchmark::State& state, const std::string& target) {
  // Fetched before the loop so that building the store is not timed.
  BusyConsole& console = busy();
  std::size_t bytes = 0;
  for (auto _ : state) {
    const HttpResponse response = console.get(target, console.cookie);
    if (response.status != 200) {
      state.SkipWithError("the page was not answered 200");
      break;
    }
    bytes = response.body.size();
    benchmark::DoNotOptimize(bytes);
  }
  state.counters["page_bytes"] = static_cast<double>(bytes);
}

void BM_PayoutQueue(benchmark::State& state) { answerPage(state, "/payouts"); }
// Account 7 has eleven payouts, rows 6, 2006 and so on to 20006, the last of them pending.
void BM_AccountPage(benchmark::State& state) { answerPage(state, "/account?device=bench-device-7"); }
void BM_StatisticsTwoWeeks(benchmark::State& state) { answerPage(state, "/statistics"); }
void BM_StatisticsYear(benchmark::State& state) {
  // Counting both end days this is 366 days, the length of kYear, since it takes in 29 February
  // 2024.
  answerPage(state, "/statistics?from=2023-03-02&to=2024-03-01");
}
void BM_AuditLog(benchmark::State& state) { answerPage(state, "/audit"); }

// One pass is two requests, fetching the form and posting it, with the password checked at the
// default iteration count given to the store.
void BM_Login(benchmark::State& state) {
  BusyConsole& console = busy();
  for (auto _ : state) {
    benchmark::DoNotOptimize(console.logIn());
  }
}

BENCHMARK(BM_PayoutQueue)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AccountPage)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StatisticsTwoWeeks)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StatisticsYear)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AuditLog)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Login)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
