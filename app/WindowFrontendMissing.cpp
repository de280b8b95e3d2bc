// Used when the program is built without the frontend library.

#include "app/WindowFrontend.h"

#include "engine/AudioOutput.h"

namespace app {

std::unique_ptr<engine::AudioOutput> openAudioOutput(engine::Log&) { return nullptr; }

WindowOpening openGameWindow(engine::Runtime&, const std::string&, const std::filesystem::path&)
{
    // The null window marks the failure, and the text tells the user what to do instead.
    return {nullptr, "this build has no window frontend; run it with --headless"};
}

void writeSystemClipboard(std::string_view) { }

// Must be complete before the destructor below, where unique_ptr needs the full type to delete it;
// no State is made here.
struct ScreenshotWriter::State { };

ScreenshotWriter::ScreenshotWriter() = default;
ScreenshotWriter::~ScreenshotWriter() = default;

std::string ScreenshotWriter::write(engine::Runtime&, const std::filesystem::path&)
{
    return "screenshots need the frontend, which this build lacks";
}

} // namespace app
