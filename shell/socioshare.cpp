/*
 * Builds the invitation from a fixed sentence and the store address of the build settings, then
 * hands it to the device's share call. The click only starts a routine, which waits for the end of
 * the frame before it reads the settings and shares. The optional text and panel are filled in
 * afterwards from the same intent.
 */
#include "shell/socioshare.h"

#include "core/ServerClient.h"
#include "engine/Runtime.h"
#include "platform/Device.h"

namespace shell {

const std::string& socioshare::subject()
{
    static const std::string sentence
        = "Hey I am playing this awesome new game called Pillowick, do give it try and enjoy \n";
    return sentence;
}

std::string socioshare::body(std::string_view storeHost, std::string_view packageId)
{
    // The views are turned into strings because std::string has long had no + for a string_view.
    // Both parts go in as they are, without URL escaping.
    return "https://" + std::string(storeHost) + "/store/apps/details" + "?id=" + std::string(packageId);
}

void socioshare::OnAndroidTextSharingClick()
{
    startRoutine(shareInvitation());
}

engine::Routine socioshare::shareInvitation()
{
    co_await engine::endOfFrame();
    const core::BuildSettings& settings = core::ServerClient::settingsOf(runtime());
    platform::ShareIntent intent;
    intent.subject = subject();
    intent.title = "TITLE";
    intent.text = body(settings.storeHost, settings.packageId);
    intent.chooser = "Share Via";
    runtime().device().share(intent);
    // Joined without a separator: the line break that ends the subject puts the address on its own
    // line.
    if (shareText)
        shareText->text = intent.subject + intent.text;
    if (sharePanel)
        sharePanel->setActive(true);
}

void socioshare::fields(engine::FieldVisitor& v)
{
    v.field("sharePanel", sharePanel);
    v.field("shareText", shareText);
}

void socioshare::operations(engine::Operations& ops)
{
    ops.add("OnAndroidTextSharingClick", [this] { OnAndroidTextSharingClick(); });
}

} // namespace shell
