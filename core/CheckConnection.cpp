/*
 * Starts numbered connectivity checks, which may overlap, and lets each finished one set the panel
 * unless a check with a higher number has already done so.
 */
#include "core/CheckConnection.h"

#include "core/ServerClient.h"
#include "engine/Runtime.h"

#include <chrono>

namespace core {

namespace {

constexpr float kCheckIntervalSeconds = 2.0f;
// Shorter than the interval, so the timer's own checks normally end before the next begins; an
// overlap comes mainly from checkInternet() being called in between.
constexpr std::chrono::milliseconds kCheckTimeout {1500};

} // namespace

void CheckConnection::fields(engine::FieldVisitor& v) { v.field("panel", panel); }

void CheckConnection::operations(engine::Operations& ops) { ops.add("checkInternet", [this] { checkInternet(); }); }

void CheckConnection::start() { invokeRepeating([this] { checkInternet(); }, 0.0f, kCheckIntervalSeconds); }

void CheckConnection::checkInternet() { startRoutine(check(++started_)); }

engine::Routine CheckConnection::check(std::uint64_t number)
{
    platform::HttpRequest request;
    request.method = platform::HttpRequest::Method::Get;
    request.url = ServerClient::settingsOf(runtime()).connectivityUrl;
    request.timeout = kCheckTimeout;
    platform::HttpResponse response = co_await engine::request(std::move(request));
    // With checks 3 and 4 under way, 4 may answer first and set applied_ to 4; when 3 resumes, 3 <
    // 4 and it leaves the panel alone.
    if (number < applied_)
        co_return;
    applied_ = number;
    if (panel)
        panel->setActive(!response.succeeded());
}

} // namespace core
