#include "core/PendingCredit.h"

#include "core/Pref.h"
#include "platform/JsonAnswer.h"
#include "platform/Prefs.h"

#include <string>

namespace core {

std::int32_t PendingCredit::coins() const { return Pref::PENDING_GOLD.read(prefs_); }

std::optional<std::int32_t> PendingCredit::unconfirmedWrite() const
{
    std::string balance = Pref::PENDING_PUT.read(prefs_);
    if (balance.empty())
        return std::nullopt;
    return platform::parseInt(balance);
}

void PendingCredit::add(std::int32_t coins)
{
    if (coins == 0)
        return;
    Pref::PENDING_GOLD.write(prefs_, this->coins() + coins);
    save();
}

void PendingCredit::settleWithServerBalance(std::int32_t serverBalance)
{
    std::optional<std::int32_t> write = unconfirmedWrite();
    if (!write)
        return;
    // The server shows exactly what the write carried: it landed, and its answer was lost.
    if (*write == serverBalance)
        Pref::PENDING_GOLD.write(prefs_, coins() - Pref::PENDING_PUT_GOLD.read(prefs_));
    clearWrite();
    save();
}

void PendingCredit::writeStarted(std::int32_t balance)
{
    Pref::PENDING_PUT.write(prefs_, std::to_string(balance));
    Pref::PENDING_PUT_GOLD.write(prefs_, coins());
    save();
}

void PendingCredit::writeConfirmed()
{
    if (!unconfirmedWrite())
        return;
    Pref::PENDING_GOLD.write(prefs_, coins() - Pref::PENDING_PUT_GOLD.read(prefs_));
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
    Pref::PENDING_PUT.write(prefs_, "");
    Pref::PENDING_PUT_GOLD.write(prefs_, 0);
}

void PendingCredit::save() { (void)prefs_.save(); }

} // namespace core
