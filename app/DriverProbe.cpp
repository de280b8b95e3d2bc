/*
 * Keeps a counter that named operations change and shows it in a text element after each change.
 * The operations are registered as callbacks on this object, and its state is exposed by name
 * through fields(). A ping runs apart from them as a routine, which suspends during the request
 * and stores the outcome when it resumes.
 */
#include "app/DriverProbe.h"

#include "core/BuildSettings.h"
#include "engine/Element.h"
#include "engine/Runtime.h"
#include "engine/ui/Text.h"

#include <charconv>

namespace app {

void DriverProbe::increment()
{
    ++counter;
    showCounter();
}

void DriverProbe::add(std::string_view amount)
{
    lastArgument = std::string(amount);
    std::int32_t number = 0;
    auto [end, error] = std::from_chars(amount.data(), amount.data() + amount.size(), number);
    // The number must fill the whole argument: "12" adds 12, while "12x", "+5" and "" leave the
    // counter alone, as does a number beyond 32 bits. lastArgument records the text in each case.
    if (error == std::errc{} && end == amount.data() + amount.size())
        counter += number;
    showCounter();
}

void DriverProbe::ping()
{
    const core::BuildSettings* settings = runtime().service<core::BuildSettings>();
    if (!settings) {
        runtime().log().warning("DriverProbe.ping: no build settings provided");
        return;
    }
    startRoutine(pingRoutine(settings->connectivityUrl));
}

// The URL is taken by value so that the routine owns it across the suspension. Until the response
// comes, pingStatus keeps its earlier value; a 404 is stored as 404, since only a failed transport
// gives -1.
engine::Routine DriverProbe::pingRoutine(std::string url)
{
    platform::HttpRequest request{platform::HttpRequest::Method::Get, std::move(url), {}};
    platform::HttpResponse response = co_await engine::request(std::move(request));
    pingStatus = response.transportOk ? static_cast<std::int32_t>(response.status) : -1;
}

void DriverProbe::showCounter()
{
    // The text is optional: without one the counter still counts.
    if (engine::Text* text = counterText.get())
        text->text = std::to_string(counter);
}

void DriverProbe::fields(engine::FieldVisitor& v)
{
    v.field("counter", counter);
    v.field("held", held);
    v.field("lastArgument", lastArgument);
    v.field("pingStatus", pingStatus);
    v.field("backKeys", backKeys);
    v.field("counterText", counterText);
    v.field("hiddenPanel", hiddenPanel);
}

void DriverProbe::operations(engine::Operations& ops)
{
    ops.add("increment", [this] { increment(); });
    ops.addWithArgument("add", [this](std::string_view amount) { add(amount); });
    ops.add("hold", [this] { hold(); });
    ops.add("letGo", [this] { letGo(); });
    ops.add("ping", [this] { ping(); });
}

} // namespace app
