#pragma once
// Coins the player has earned that the server has not yet confirmed, and the balance writes that
// carried them whose outcome is not known yet, kept in the settings store so that neither a lost
// answer nor a scene change nor a restart (nor a kill) takes coins back or pays them twice. Every
// change is saved at once. Two keys (Pref):
//   "pending_gold"    int     coins credited on the device and not yet confirmed by the server
//   "pending_writes"  string  the unconfirmed writes, oldest first: "id:revision:balance:covered;..."
//                             (revision empty for a server that keeps none)
//
// Every balance write carries all pending coins ("covered") and gets a fresh id. How a write ends:
//   - accepted, or a later fetch reports its id as the last write applied: what it covered is
//     delivered; it and every older write are done (those can no longer land);
//   - refused with "balance changed": it did not land; its coins stay pending for a fresh write;
//   - refused otherwise: final; the coins it covered are dropped;
//   - no usable answer: unknown; kept until a fetch settles it.
// A fetch also drops the writes computed from an older revision than the server's: the server refuses
// those, so they can never land. A server that reports no revision gets writes without one; such a
// write counts as delivered exactly when the next fetch shows the balance it carried.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace platform {
class Prefs;
}

namespace core {

// What a balance fetch reported.
struct FetchedBalance {
    std::int32_t coins = 0;
    std::optional<std::int64_t> revision; // "coins_rev"; none from a server that keeps no revisions
    std::string writeId;                  // "write_id": the last write the server applied
};

struct UnconfirmedWrite {
    std::string id;
    std::optional<std::int64_t> revision; // the revision the balance was computed from
    std::int32_t balance = 0;
    std::int32_t covered = 0; // the pending coins it carried
};

class PendingCredit {
public:
    static constexpr std::int32_t kMaxCoins = 2147483647;

    explicit PendingCredit(platform::Prefs& prefs) : prefs_(prefs) { }

    [[nodiscard]] std::int32_t coins() const;
    [[nodiscard]] std::vector<UnconfirmedWrite> writes() const;

    // A claim credited on the device.
    void add(std::int32_t coins);
    // A fetch reached the server: settles the writes it can tell about.
    void settle(const FetchedBalance& fetched);
    // A write of `balance`, computed from `revision` and carrying every pending coin, is about to go
    // out. Returns its fresh id.
    [[nodiscard]] std::string writeStarted(std::int32_t balance, std::optional<std::int64_t> revision);
    // The server accepted the write.
    void writeConfirmed(const std::string& id);
    // The server refused the write because the balance changed since its fetch: nothing of it landed.
    void writeNotApplied(const std::string& id);
    // The server refused the write for good: returns the coins dropped with it.
    [[nodiscard]] std::int32_t writeRefused(const std::string& id);

private:
    // Ends the write at `index` and every older one, taking what it covered out of the pending coins.
    void retire(std::vector<UnconfirmedWrite>& writes, std::size_t index);
    void store(const std::vector<UnconfirmedWrite>& writes);
    [[nodiscard]] std::optional<std::size_t> find(const std::vector<UnconfirmedWrite>& writes, const std::string& id) const;
    platform::Prefs& prefs_;
};

} // namespace core
