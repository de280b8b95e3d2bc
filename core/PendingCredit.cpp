/*
 * Keeps a ledger of coins not yet confirmed and of the balance writes that carried them, both as
 * text and numbers in the settings store. PendingCredit caches nothing: each call parses the list
 * anew, changes the copy and hands it to store. A write enters through writeStarted, before its
 * request goes out, and leaves through one of the three outcome methods or through settle. The
 * list runs from oldest to newest, and retire relies on that order.
 */
#include "core/PendingCredit.h"

#include "core/Pref.h"
#include "platform/JsonAnswer.h"
#include "platform/Prefs.h"
#include "platform/SecureToken.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <sstream>

namespace core {

namespace {

constexpr std::size_t kWriteIdBytes = 16;

// Keeps empty fields, including a last one that getline alone would lose: "a::5:" gives "a", "",
// "5" and "". Empty text gives no parts.
std::vector<std::string> split(const std::string& text, char separator)
{
    std::vector<std::string> parts;
    std::string part;
    std::istringstream stream(text);
    while (std::getline(stream, part, separator))
        parts.push_back(part);
    if (!text.empty() && text.back() == separator)
        parts.emplace_back();
    return parts;
}

// Reads one "id:revision:balance:covered" entry: "ab::1200:50" is a write without a revision, with
// balance 1200 and 50 coins covered. A malformed entry gives nullopt and writes() leaves it out.
std::optional<UnconfirmedWrite> parseWrite(const std::string& text)
{
    std::vector<std::string> parts = split(text, ':');
    if (parts.size() != 4 || parts[0].empty())
        return std::nullopt;
    UnconfirmedWrite write;
    write.id = parts[0];
    // Empty means no revision, but text that fails to parse rejects the entry, so it is not
    // mistaken for a write without one.
    if (!parts[1].empty()) {
        write.revision = platform::parseCount(parts[1]);
        if (!write.revision)
            return std::nullopt;
    }
    std::optional<int> balance = platform::parseInt(parts[2]);
    std::optional<int> covered = platform::parseInt(parts[3]);
    if (!balance || !covered)
        return std::nullopt;
    write.balance = *balance;
    write.covered = *covered;
    return write;
}

// A fresh write id; the secure source never fails on a working system, and the fallback still never
// repeats within a run or across runs.
std::string freshWriteId()
{
    if (std::optional<std::string> token = platform::secureToken(kWriteIdBytes))
        return *token;
    static std::atomic<unsigned> counter {0};
    auto now = std::chrono::system_clock::now().time_since_epoch().count();
    // Ids may not contain ':' or ';', which separate the stored fields and entries. The counter
    // tells apart ids made within one clock tick.
    return "t" + std::to_string(now) + "-" + std::to_string(counter++);
}

} // namespace

std::int32_t PendingCredit::coins() const { return Pref::PENDING_GOLD.read(prefs_); }

std::vector<UnconfirmedWrite> PendingCredit::writes() const
{
    std::vector<UnconfirmedWrite> writes;
    for (const std::string& entry : split(Pref::PENDING_WRITES.read(prefs_), ';')) {
        if (std::optional<UnconfirmedWrite> write = parseWrite(entry))
            writes.push_back(*write);
    }
    // The one write a store kept before writes had ids, settled like a write without a revision.
    std::string oldBalance = Pref::PENDING_PUT.read(prefs_);
    // Goes to the front as the oldest entry, so that retiring any newer write ends it as well.
    if (std::optional<int> balance = platform::parseInt(oldBalance); balance && !oldBalance.empty())
        writes.insert(writes.begin(), {"old", std::nullopt, *balance, Pref::PENDING_PUT_GOLD.read(prefs_)});
    return writes;
}

void PendingCredit::add(std::int32_t coins)
{
    if (coins == 0)
        return;
    // Summed in 64 bits so that the clamp sees the true total: 2147483600 + 100 would overflow 32
    // bits, and is stored as 2147483647.
    std::int64_t total = static_cast<std::int64_t>(this->coins()) + coins;
    Pref::PENDING_GOLD.write(prefs_, static_cast<std::int32_t>(std::clamp<std::int64_t>(total, 0, kMaxCoins)));
    (void)prefs_.save();
}

void PendingCredit::settle(const FetchedBalance& fetched)
{
    std::vector<UnconfirmedWrite> writes = this->writes();
    if (writes.empty())
        return;
    if (fetched.revision) {
        // Must come before the erase below: the applied write may itself have an older revision
        // than the server's, and erasing it there would leave its delivered coins pending, to be
        // sent again.
        if (std::optional<std::size_t> applied = find(writes, fetched.writeId))
            retire(writes, *applied);
        // Only the records go; their coins stay pending and travel with the next write.
        std::erase_if(writes, [&](const UnconfirmedWrite& write) { return write.revision && *write.revision < *fetched.revision; });
    }
    // A write without a revision: the server shows exactly what it carried when it landed.
    for (std::size_t index = writes.size(); index-- > 0;) {
        // Searched from the newest, so of two writes with the same balance the later one counts
        // and retire ends the earlier with it. The loop must stop here because retire has
        // shortened the list.
        if (!writes[index].revision && writes[index].balance == fetched.coins) {
            retire(writes, index);
            break;
        }
    }
    std::erase_if(writes, [](const UnconfirmedWrite& write) { return !write.revision; });
    store(writes);
}

std::string PendingCredit::writeStarted(std::int32_t balance, std::optional<std::int64_t> revision)
{
    std::vector<UnconfirmedWrite> writes = this->writes();
    // Covers the whole pending total, including coins that older open writes already carry; retire
    // corrects for this overlap.
    UnconfirmedWrite write {freshWriteId(), revision, balance, coins()};
    writes.push_back(write);
    store(writes);
    return write.id;
}

void PendingCredit::writeConfirmed(const std::string& id)
{
    // An id no longer in the list, for instance one a fetch has settled meanwhile, changes
    // nothing, so coins are not subtracted twice.
    std::vector<UnconfirmedWrite> writes = this->writes();
    if (std::optional<std::size_t> index = find(writes, id)) {
        retire(writes, *index);
        store(writes);
    }
}

void PendingCredit::writeNotApplied(const std::string& id)
{
    std::vector<UnconfirmedWrite> writes = this->writes();
    if (std::optional<std::size_t> index = find(writes, id)) {
        writes.erase(writes.begin() + static_cast<std::ptrdiff_t>(*index));
        store(writes);
    }
}

std::int32_t PendingCredit::writeRefused(const std::string& id)
{
    std::vector<UnconfirmedWrite> writes = this->writes();
    std::optional<std::size_t> index = find(writes, id);
    if (!index)
        return 0;
    // Taken before retire lowers the pending coins, and capped by them so that the result is what
    // is really removed.
    std::int32_t dropped = std::min(writes[*index].covered, coins());
    retire(writes, *index);
    store(writes);
    return dropped;
}

// With 50 coins pending, write A covers 50; after 30 more, write B covers 80. Retiring A leaves 30
// pending and B covering 30, so retiring B then leaves 0. Callers must call store afterwards,
// which saves the coins and the list together.
void PendingCredit::retire(std::vector<UnconfirmedWrite>& writes, std::size_t index)
{
    std::int32_t covered = writes[index].covered;
    Pref::PENDING_GOLD.write(prefs_, std::max(0, coins() - covered));
    // The newer writes carried these coins too.
    for (std::size_t newer = index + 1; newer < writes.size(); ++newer)
        writes[newer].covered = std::max(0, writes[newer].covered - covered);
    writes.erase(writes.begin(), writes.begin() + static_cast<std::ptrdiff_t>(index) + 1);
}

void PendingCredit::store(const std::vector<UnconfirmedWrite>& writes)
{
    std::string text;
    for (const UnconfirmedWrite& write : writes) {
        if (!text.empty())
            text += ';';
        text += write.id + ":" + (write.revision ? std::to_string(*write.revision) : "") + ":" + std::to_string(write.balance)
            + ":" + std::to_string(write.covered);
    }
    Pref::PENDING_WRITES.write(prefs_, text);
    // The list passed in came from writes() and already includes the old single write if it is
    // still open; leaving these keys set would add it again on the next read.
    if (!Pref::PENDING_PUT.read(prefs_).empty()) {
        Pref::PENDING_PUT.write(prefs_, "");
        Pref::PENDING_PUT_GOLD.write(prefs_, 0);
    }
    (void)prefs_.save();
}

std::optional<std::size_t> PendingCredit::find(const std::vector<UnconfirmedWrite>& writes, const std::string& id) const
{
    // A fetch that names no last write matches nothing here.
    if (id.empty())
        return std::nullopt;
    for (std::size_t index = 0; index < writes.size(); ++index) {
        if (writes[index].id == id)
            return index;
    }
    return std::nullopt;
}

} // namespace core
