/*
 * Builds the parser for `serve` and `admin`, parses the arguments and runs the one command they
 * choose. Parsing and acting are separate steps: the callbacks only record the choice, `serve` in
 * a flag and the admin commands in an AdminAction. Once parse() has succeeded, runCommandLine
 * either starts the server or lets runAdmin open the store and call the recorded action. CLI11
 * writes option values through references, so each target has to outlive parse().
 */
#include "server/CommandLine.h"

#include <CLI/CLI.hpp>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <iostream>
#include <string>

#include "server/AdminConsole.h"
#include "server/GameStore.h"
#include "server/PasswordPrompt.h"
#include "server/RemoteSettings.h"
#include "server/ServeCommand.h"
#include "server/StoreError.h"

namespace pillowick::server {

namespace {

using AdminAction = std::function<int(AdminConsole&)>;

// Generated from the definitions table, so a setting added there shows up in the help of `admin
// set` without a change here.
std::string settingsList() {
  std::string help = "Settings:\n";
  for (const auto& definition : RemoteSettings::definitions()) {
    help += "  " + std::string(definition.name) + " (default " +
            std::string(definition.defaultValue) + "): " + std::string(definition.meaning) + "\n";
  }
  return help;
}

// The values already in `options` are the defaults, and capture_default_str() copies them into the
// help text at this point. Both references are written during parse(), so the caller keeps the two
// objects alive until then.
void addServe(CLI::App& app, ServeOptions& options, bool& chosen) {
  auto* serve = app.add_subcommand("serve", "Runs the game server until SIGTERM or SIGINT.");
  serve->add_option("--db", options.database,
                    "SQLite file of the accounts (created if missing), or postgresql://USER@HOST/DB")
      ->required();
  serve->add_option("--host", options.host, "Address to listen on")->capture_default_str();
  // Both ends of the range are accepted. A value such as 65536 makes parse() fail, so the server
  // is never started with it.
  serve->add_option("--port", options.port, "Port to listen on; 0 picks a free one")
      ->check(CLI::Range(0, 65535))
      ->capture_default_str();
  serve->add_option("--metrics-host", options.metricsHost,
                    "Address of GET /metrics (Prometheus text); keep it off the internet")
      ->capture_default_str();
  serve->add_option("--metrics-port", options.metricsPort, "Port of GET /metrics; 0 picks a free one")
      ->check(CLI::Range(0, 65535))
      ->capture_default_str();
  // Taken as plain text: unlike the two ports above, nothing about it is checked while parsing.
  serve->add_option("--console-listen", options.consoleListen,
                    "ADDR:PORT of the operators' web console (off when not given; a bare :PORT or "
                    "PORT listens on 127.0.0.1)");
  // The upper bound is 7 * 24 * 3600 = 604800 seconds, one week.
  serve->add_option("--console-session-timeout", options.consoleSessionTimeout,
                    "Seconds a console login stays valid without a request")
      ->check(CLI::Range(10, 7 * 24 * 3600))
      ->capture_default_str();
  serve->add_option("--max-connections-per-address", options.maxConnectionsPerAddress,
                    "Open connections one client address may hold (a balancer in front counts as "
                    "one address: raise it there)")
      ->check(CLI::Range(1, 1000000))
      ->capture_default_str();
  serve->add_option("--trusted-proxy", options.trustedProxies,
                    "Address of a balancer in front (repeatable): its X-Forwarded-For names the "
                    "client for the limits per address");
  serve->add_option("--shutdown-grace", options.shutdownGraceSeconds,
                    "Seconds begun requests have after SIGTERM before every socket is closed")
      ->check(CLI::Range(0, 3600))
      ->capture_default_str();
  serve->callback([&chosen] { chosen = true; });
}

// A sub-command of `admin` that takes one argument.
template <class Argument>
void addAdminCommand(CLI::App& admin, const std::string& name, const std::string& help,
                     const std::string& argumentName, AdminAction& action,
                     std::function<int(AdminConsole&, const Argument&)> run) {
  // The value is filled in during parse(), long after this function has returned, so it lives on
  // the heap and is shared by the callback and the action. For `ban X`, parse() stores X here, the
  // callback wraps it into the action, and runAdmin later calls run(console, "X").
  auto argument = std::make_shared<Argument>();
  auto* command = admin.add_subcommand(name, help);
  command->add_option(argumentName, *argument)->required();
  command->callback([&action, argument, run] {
    // Nothing is carried out yet, because no store is open while the arguments are parsed.
    action = [argument, run](AdminConsole& console) { return run(console, *argument); };
  });
}

// Called once for `payouts` and once for `admin`, so `admin payouts approve 7` and `admin approve
// 7` record the same action.
void addPayoutDecisions(CLI::App& parent, AdminAction& action) {
  addAdminCommand<std::int64_t>(
      parent, "approve", "Approves a pending payout: deducts its coins, \"redeem\" back to 0.",
      "ID", action,
      [](AdminConsole& console, const std::int64_t& id) { return console.approvePayout(id); });
  addAdminCommand<std::int64_t>(
      parent, "refuse", "Refuses a pending payout: \"redeem\" -1, the balance stays.", "ID", action,
      [](AdminConsole& console, const std::int64_t& id) { return console.refusePayout(id); });
}

void addCorrection(CLI::App& admin, AdminAction& action) {
  struct Correction {
    std::string deviceId;
    std::int64_t delta = 0;
    std::string reason;
  };
  // Three arguments do not fit addAdminCommand, so they share one heap object that stays alive as
  // long as the callback or the action refers to it.
  auto correction = std::make_shared<Correction>();
  auto* command = admin.add_subcommand(
      "correct", "Adds coins to a balance (a negative number takes them away), with the reason.");
  command->add_option("DEVICE_ID", correction->deviceId)->required();
  command->add_option("DELTA", correction->delta, "Coins to add, e.g. 500 or -500")->required();
  command->add_option("REASON", correction->reason, "Why, for the audit log")->required();
  command->callback([&action, correction] {
    action = [correction](AdminConsole& console) {
      return console.correctCoins(correction->deviceId, correction->delta, correction->reason);
    };
  });
}

void addOperators(CLI::App& admin, AdminAction& action) {
  auto* operators = admin.add_subcommand("operator", "The operators of the web console.");
  addAdminCommand<std::string>(
      *operators, "add",
      "Adds an operator; the password is read from the terminal, or from standard input.", "NAME",
      action, [](AdminConsole& console, const std::string& name) {
        // Read inside the action, that is after parsing and after the check for the database file,
        // so a usage error or a mistyped path ends the program before anyone is asked for a
        // password. The prompt goes to standard error and leaves standard output to the results.
        const auto password = readNewPassword(std::cin, std::cerr);
        if (!password) {
          std::cerr << "no password was given; nothing was changed\n";
          return 1;
        }
        return console.addOperator(name, *password);
      });
  addAdminCommand<std::string>(
      *operators, "remove", "Removes an operator; their console sessions end at once.", "NAME",
      action,
      [](AdminConsole& console, const std::string& name) { return console.removeOperator(name); });
  operators->add_subcommand("list", "Prints the operators, one JSON object a line.")
      ->callback(
          [&action] { action = [](AdminConsole& console) { return console.listOperators(); }; });
  // Exactly one is required: `admin operator` alone is a usage error, unlike `admin payouts`,
  // which has a meaning of its own.
  operators->require_subcommand(1);
}

void addAdmin(CLI::App& app, std::string& database, AdminAction& action) {
  auto* admin = app.add_subcommand("admin", "Operator commands on the server's store.");
  admin->add_option("--db", database, "SQLite file of the accounts, or postgresql://USER@HOST/DB")
      ->required();
  // Sub-commands copy this flag from their parent when they are created, so it must be set before
  // the first add_subcommand() below. It lets `--db` also follow the sub-command, as in `admin
  // settings --db FILE`.
  admin->fallthrough();

  auto setting = std::make_shared<std::pair<std::string, std::string>>();
  auto* set = admin->add_subcommand(
      "set", "Sets a remote setting; a running server serves it from its next answer.");
  set->footer(settingsList());
  set->add_option("NAME", setting->first, "Setting name")->required();
  set->add_option("VALUE", setting->second, "New value")->required();
  set->callback([&action, setting] {
    action = [setting](AdminConsole& console) {
      return console.setSetting(setting->first, setting->second);
    };
  });

  admin->add_subcommand("settings", "Prints every remote setting as one JSON object.")
      ->callback(
          [&action] { action = [](AdminConsole& console) { return console.showSettings(); }; });

  addAdminCommand<std::string>(
      *admin, "account", "Prints the account of a device as one JSON object.", "DEVICE_ID", action,
      [](AdminConsole& console, const std::string& id) { return console.showAccount(id); });

  auto* payouts = admin->add_subcommand(
      "payouts", "Prints the payout requests as JSON lines, or decides one (approve/refuse ID).");
  // CLI11 runs the callback of a chosen sub-command before that of its parent. After `payouts
  // approve 7` the action is therefore already set and must be kept; after a bare `payouts` it is
  // still empty and becomes the listing. Without the test, the listing would replace every
  // decision.
  payouts->callback([&action] {
    if (!action) {
      action = [](AdminConsole& console) { return console.listPayouts(); };
    }
  });
  addPayoutDecisions(*payouts, action);
  // None or one: none lists the requests, one decides a request.
  payouts->require_subcommand(0, 1);
  // The same decisions directly under `admin`.
  addPayoutDecisions(*admin, action);

  addAdminCommand<std::string>(
      *admin, "ban", "Bans an account: it still reads its state but changes nothing.", "DEVICE_ID",
      action,
      [](AdminConsole& console, const std::string& id) { return console.setBanned(id, true); });
  addAdminCommand<std::string>(
      *admin, "unban", "Lifts the ban of an account.", "DEVICE_ID", action,
      [](AdminConsole& console, const std::string& id) { return console.setBanned(id, false); });
  addCorrection(*admin, action);
  addOperators(*admin, action);
  // With exactly one sub-command required, and each of them recording an action, a successful
  // parse of `admin` never leaves the action empty. runAdmin relies on this, since calling an
  // empty std::function throws. A new sub-command needs a callback that sets it.
  admin->require_subcommand(1);
}

// Returns the action's own exit code, or 1 when the SQLite file is missing or a StoreError is
// thrown while the store is opened or used.
int runAdmin(const std::string& database, const AdminAction& action, std::ostream& out,
             std::ostream& err) {
  const StoreAddress address = StoreAddress::parse(database);
  // A mistyped path must not quietly become a new, empty store that every command then "works" on.
  // (A database server refuses a database that does not exist by itself.)
  std::error_code missing;
  // The error_code overload does not throw; a path that cannot be examined counts as missing.
  if (address.kind == StoreKind::SqliteFile && !std::filesystem::exists(address.file, missing)) {
    err << "pillowick-server: no database at " << database
        << " (check the path; `serve --db` creates a new one)\n";
    return 1;
  }
  try {
    // The order matters: the store is given the clock and the console is given the store, and
    // locals are destroyed in reverse, so each one outlives its user.
    const SystemClock clock;
    GameStore store(address, clock, GameStoreOptions{2, PasswordHasher::kDefaultIterations});
    AdminConsole console(store, out, err);
    return action(console);
  } catch (const StoreError& failure) {
    err << "pillowick-server: " << failure.what() << '\n';
    return 1;
  }
}

}  // namespace

int runCommandLine(int argc, const char* const* argv, std::ostream& out, std::ostream& err) {
  CLI::App app("The Pillowick game server and its operator commands.", "pillowick-server");
  ServeOptions serveOptions;
  bool serveChosen = false;
  std::string adminDatabase;
  AdminAction adminAction;
  addServe(app, serveOptions, serveChosen);
  addAdmin(app, adminDatabase, adminAction);
  // Exactly one of `serve` and `admin` must be given, which is why a false serveChosen below can
  // only mean `admin`.
  app.require_subcommand(1);

  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& error) {
    // CLI11 also reports --help as a ParseError. exit() prints the help to `out` and returns 0 for
    // it, and for a real mistake prints the message to `err` and returns a nonzero code.
    return app.exit(error, out, err);
  }
  if (serveChosen) {
    return runServe(serveOptions, out, err);
  }
  return runAdmin(adminDatabase, adminAction, out, err);
}

}  // namespace pillowick::server
