#pragma once
// The fonts texts are drawn with. DejaVu Sans comes first; fonts for the scripts it lacks (Thai,
// Arabic) follow, found at their usual paths or through fontconfig. Each string is drawn with the
// first font that has all of its characters. A missing font is a warning, never a crash.

#include "frontend/OnceWarnings.h"
#include "frontend/SdlHandles.h"

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <tuple>
#include <unordered_map>
#include <vector>

namespace engine {
class Log;
}

namespace frontend {

enum class FontWeight { Regular, Bold };

// How harfbuzz is to shape a string.
enum class TextScript { Latin, Thai, ArabicLogical };

class FontLibrary {
public:
    // `log` may be null (tests).
    explicit FontLibrary(engine::Log* log);
    ~FontLibrary();
    FontLibrary(const FontLibrary&) = delete;
    FontLibrary& operator=(const FontLibrary&) = delete;

    [[nodiscard]] bool ready() const { return ttfStarted_ && !faces(FontWeight::Regular).empty(); }
    // Font files in order of preference.
    [[nodiscard]] const std::vector<std::filesystem::path>& faces(FontWeight weight) const;
    // The index in faces(weight) of the first font that provides every character of `utf8` (the
    // one providing most of them when none has all); -1 when there is no font at all.
    [[nodiscard]] int faceFor(std::string_view utf8, FontWeight weight);
    // The font file faceFor() picks, or an empty path.
    [[nodiscard]] std::filesystem::path pathFor(std::string_view utf8, FontWeight weight);
    // An open font at a pixel size, kept for later calls; null if it cannot be opened.
    [[nodiscard]] TTF_Font* font(int face, FontWeight weight, int pixelSize);

    [[nodiscard]] static TextScript scriptOf(std::string_view utf8);
    [[nodiscard]] static std::vector<std::uint32_t> codepoints(std::string_view utf8);

private:
    [[nodiscard]] bool provides(int face, FontWeight weight, std::uint32_t codepoint);

    OnceWarnings warnings_;
    bool ttfStarted_ = false;
    std::vector<std::filesystem::path> regular_;
    std::vector<std::filesystem::path> bold_;
    std::map<std::tuple<int, int, int>, FontHandle> open_; // (weight, face, size)
    std::unordered_map<std::string, int> choices_[2];
};

} // namespace frontend
