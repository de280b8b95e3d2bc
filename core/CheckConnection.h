#pragma once
// The connectivity poller of a game scene: a plain GET of the connectivity-check URL at once and every
// 2 seconds, whether or not the previous check has finished. The no-connection panel shows while the
// most recent check to complete failed (no answer, or an HTTP error) and hides at the first success.
//
// Each check gives up after 1.5 s of its own, so a network that swallows packets shows the panel
// within about 2 s instead of after the HTTP client's connect timeout, and a check that completes
// after a younger one has been applied is ignored: the panel never goes back to an older state.

#include "engine/Component.h"
#include "engine/Element.h"
#include "engine/Ref.h"
#include "engine/Routine.h"

#include <cstdint>

namespace core {

class CheckConnection final : public engine::Component {
    PILLOWICK_COMPONENT(CheckConnection)
public:
    engine::Ref<engine::Element> panel;

    void checkInternet();

    void fields(engine::FieldVisitor& v) override;
    void operations(engine::Operations& ops) override;
    void start() override;

private:
    [[nodiscard]] engine::Routine check(std::uint64_t number);
    std::uint64_t started_ = 0; // checks started
    std::uint64_t applied_ = 0; // the youngest check whose result the panel shows
};

} // namespace core
