#pragma once
// Coins the player has earned that the server has not yet confirmed, kept in the settings store so
// that neither a lost answer nor a scene change nor a restart takes them back. Three keys of our own (in Pref):
//   "pending_gold"      int     coins credited on the device and not yet confirmed by the server
//   "pending_put"       string  the balance carried by the last write whose outcome is unknown, "" none
//   "pending_put_gold"  int     how many of the pending coins that write carried
// Every balance write carries all pending coins. A write that is accepted delivers what it carried.
// A write whose answer was lost may have landed: the next fetch that reaches the server settles it,
// counting it as delivered exactly when the server shows the balance that write carried. So pending
// coins are delivered by the next sync that reaches the server, and never twice.

#include <cstdint>
#include <optional>
#include <string_view>

namespace platform {
class Prefs;
}

namespace core {

class PendingCredit {
public:
    explicit PendingCredit(platform::Prefs& prefs) : prefs_(prefs) { }

    [[nodiscard]] std::int32_t coins() const;
    // The balance of the write whose outcome is unknown, if any.
    [[nodiscard]] std::optional<std::int32_t> unconfirmedWrite() const;

    // A claim credited on the device.
    void add(std::int32_t coins);
    // A fetch reached the server and found `serverBalance`: settles the unconfirmed write, if any.
    void settleWithServerBalance(std::int32_t serverBalance);
    // A write of `balance`, carrying every pending coin, is on its way.
    void writeStarted(std::int32_t balance);
    // The server accepted the write: what it carried is delivered.
    void writeConfirmed();
    // The server refused the write: nothing of it landed.
    void writeRefused();

private:
    void clearWrite();
    void save();
    platform::Prefs& prefs_;
};

} // namespace core
