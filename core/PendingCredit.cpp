#include "core/PendingCredit.h"

#include "platform/JsonAnswer.h"
#include "platform/Prefs.h"

#include <string>

namespace core {

std::int32_t PendingCredit::coins() const { return prefs_.getInt(kPendingGold, 0); }

std::optional<std::int32_t> PendingCredit::unconfirmedWrite() const
{
    std::string balance = prefs_.getString(kPendingPut, "");
    if (balance.empty())
        return std::nullopt;
    return platform::parseInt(balance);
}

void PendingCredit::add(std::int32_t coins)
{
    if (coins == 0)
        return;
    prefs_.setInt(kPendingGold, this->coins() + coins);
    save();
}

void PendingCredit::settleWithServerBalance(std::int32_t serverBalance)
{
    std::optional<std::int32_t> write = unconfirmedWrite();
    if (!write)
        return;
    // The server shows exactly what the write carried: it landed, and its answer was lost.
    if (*write == serverBalance)
        prefs_.setInt(kPendingGold, coins() - prefs_.getInt(kPendingPutGold, 0));
    clearWrite();
    save();
}

void PendingCredit::writeStarted(std::int32_t balance)
{
    prefs_.setString(kPendingPut, std::to_string(balance));
    prefs_.setInt(kPendingPutGold, coins());
    save();
}

void PendingCredit::writeConfirmed()
{
    if (!unconfirmedWrite())
        return;
    prefs_.setInt(kPendingGold, coins() - prefs_.getInt(kPendingPutGold, 0));
    clearWrite();
    save();
}

void PendingCredit::writeRefused()
{
    clearWrite();
    save();
}

void PendingCredit::clearWrite()
{
    prefs_.setString(kPendingPut, "");
    prefs_.setInt(kPendingPutGold, 0);
}

void PendingCredit::save() { (void)prefs_.save(); }

} // namespace core
