#include "app/DriverProbe.h"

#include "engine/Element.h"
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
    if (error == std::errc{} && end == amount.data() + amount.size())
        counter += number;
    showCounter();
}

void DriverProbe::showCounter()
{
    if (engine::Text* text = counterText.get())
        text->text = std::to_string(counter);
}

void DriverProbe::fields(engine::FieldVisitor& v)
{
    v.field("counter", counter);
    v.field("held", held);
    v.field("lastArgument", lastArgument);
    v.field("counterText", counterText);
    v.field("hiddenPanel", hiddenPanel);
}

void DriverProbe::operations(engine::Operations& ops)
{
    ops.add("increment", [this] { increment(); });
    ops.addWithArgument("add", [this](std::string_view amount) { add(amount); });
    ops.add("hold", [this] { hold(); });
    ops.add("letGo", [this] { letGo(); });
}

} // namespace app
