#pragma once
// The invitation to the game: at the end of the frame it hands a plain-text share to the device (the
// share sentence as subject, "TITLE" as title, the game's store web address as text, in a chooser
// titled "Share Via"). Where the scene holds a share panel (the desktop has no share sheet; the device
// copies the invitation to the clipboard there), the panel shows the invitation too.

#include "core/TextShare.h"
#include "engine/Component.h"
#include "engine/Element.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "engine/ui/Text.h"

#include <string>

namespace shell {

class socioshare final : public engine::Component, public core::TextShare {
    PILLOWICK_COMPONENT(socioshare)
public:
    engine::Ref<engine::Element> sharePanel;
    engine::Ref<engine::Text> shareText;

    void OnAndroidTextSharingClick() override;
    [[nodiscard]] engine::Routine shareInvitation();

    // The share sentence, with the space and line break at its end.
    [[nodiscard]] static const std::string& subject();
    // "https://" + store host + "/store/apps/details" + "?id=" + package id.
    [[nodiscard]] static std::string body(std::string_view storeHost, std::string_view packageId);

    void fields(engine::FieldVisitor& v) override;
    void operations(engine::Operations& ops) override;
};

} // namespace shell
