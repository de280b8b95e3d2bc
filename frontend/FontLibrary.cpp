/*
 * Looks up font files when constructed, then answers which face suits a string and opens SDL_ttf
 * fonts from those files. faceFor() decodes the string with codepoints() and asks provides() about
 * its characters, which goes through font() and so shares the open_ cache with drawing. The two
 * path lists stay fixed after the constructor, so a face index keeps its meaning, but only
 * together with the weight it was asked for. Both caches are emptied whole when they reach their
 * limit.
 */
#include "frontend/FontLibrary.h"

#include <algorithm>
#include <fontconfig/fontconfig.h>
#include <memory>

namespace frontend {

namespace {

// Which glyphs a face has does not depend on its size, so one small size serves the coverage
// checks and takes one open font per face and weight.
constexpr int kProbeSize = 16;
constexpr std::size_t kMaxRememberedChoices = 512;
constexpr std::size_t kMaxOpenFonts = 48;

// One need and the ways to meet it: the paths are tried in order, then the fontconfig pattern. A
// group adds at most one file.
struct FaceGroup {
    const char* what;            // for the warning
    std::vector<const char*> paths;
    const char* fontconfigPattern;
};

using FontconfigHandle = std::unique_ptr<FcConfig, decltype(&FcConfigDestroy)>;
using PatternHandle = std::unique_ptr<FcPattern, decltype(&FcPatternDestroy)>;

// fontconfig's answer for a pattern, the file `fc-match PATTERN` names; an empty path when nothing
// matched. Asked in this process: running fc-match would load fontconfig's configuration and font
// cache again for every question, in a new process each time.
std::filesystem::path fontconfigMatch(FcConfig* config, const char* pattern)
{
    if (!config)
        return {};
    PatternHandle asked(FcNameParse(reinterpret_cast<const FcChar8*>(pattern)), FcPatternDestroy);
    if (!asked)
        return {};
    // FcFontMatch expects a pattern that went through both substitutions; without them the
    // configured aliases, such as what "sans-serif" stands for, would not count.
    FcConfigSubstitute(config, asked.get(), FcMatchPattern);
    FcDefaultSubstitute(asked.get());
    FcResult result = FcResultNoMatch;
    PatternHandle matched(FcFontMatch(config, asked.get(), &result), FcPatternDestroy);
    FcChar8* file = nullptr;
    if (!matched || FcPatternGetString(matched.get(), FC_FILE, 0, &file) != FcResultMatch || !file)
        return {};
    // The string belongs to the matched pattern, so it is copied into the path before that pattern
    // is freed on return.
    std::filesystem::path path(reinterpret_cast<const char*>(file));
    // The font cache may still name a file that has since been removed. The error code keeps a
    // failing check from throwing.
    std::error_code error;
    if (!std::filesystem::exists(path, error))
        return {};
    return path;
}

// The order of the groups becomes the order of preference. A group that finds nothing adds its
// description to `missing`; one that finds a file already in the list adds nothing and is not
// reported either.
std::vector<std::filesystem::path> findFaces(FcConfig* config, const std::vector<FaceGroup>& groups,
                                             std::vector<std::string>& missing)
{
    std::vector<std::filesystem::path> found;
    for (const FaceGroup& group : groups) {
        std::filesystem::path chosen;
        for (const char* candidate : group.paths) {
            std::error_code error;
            if (std::filesystem::exists(candidate, error)) {
                chosen = candidate;
                break;
            }
        }
        if (chosen.empty() && group.fontconfigPattern)
            chosen = fontconfigMatch(config, group.fontconfigPattern);
        if (chosen.empty())
            missing.emplace_back(group.what);
        else if (std::find(found.begin(), found.end(), chosen) == found.end())
            found.push_back(chosen);
    }
    return found;
}

bool isArabicPresentationForm(std::uint32_t c)
{
    return (c >= 0xFB50 && c <= 0xFDFF) || (c >= 0xFE70 && c <= 0xFEFF);
}

// Whole blocks are tested, so Arabic punctuation such as the comma U+060C counts as a letter here.
bool isArabicLetter(std::uint32_t c)
{
    return (c >= 0x0600 && c <= 0x06FF) || (c >= 0x0750 && c <= 0x077F) || (c >= 0x08A0 && c <= 0x08FF);
}

} // namespace

FontLibrary::FontLibrary(engine::Log* log)
    : warnings_(log)
{
    // Remembered because TTF_Quit must match a successful start, and because font() and faceFor()
    // refuse to work without it.
    ttfStarted_ = TTF_Init() == 0;
    if (!ttfStarted_)
        warnings_.warn(std::string("Text is not drawn: SDL_ttf could not start (") + TTF_GetError() + ")");
    // The fonts the machine has, as fontconfig knows them (null when it cannot tell).
    FontconfigHandle config(FcInitLoadConfigAndFonts(), FcConfigDestroy);
    std::vector<std::string> missing;
    // The last group has no paths, so fontconfig alone answers it; when it names a file found
    // above, the list does not grow.
    regular_ = findFaces(config.get(),
        {
            {"DejaVu Sans (install fonts-dejavu-core)", {"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"}, "DejaVu Sans"},
            {"a Thai font (install fonts-thai-tlwg)",
             {"/usr/share/fonts/truetype/tlwg/Garuda.ttf", "/usr/share/fonts/truetype/tlwg/Loma.ttf",
              "/usr/share/fonts/truetype/noto/NotoSansThai-Regular.ttf"},
             ":lang=th"},
            {"an Arabic font (install fonts-noto-core)", {"/usr/share/fonts/truetype/noto/NotoSansArabic-Regular.ttf"},
             ":lang=ar"},
            {"a sans-serif font", {}, "sans-serif"},
        },
        missing);
    bold_ = findFaces(config.get(),
        {
            {"DejaVu Sans Bold", {"/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"}, "DejaVu Sans:bold"},
            {"a bold Thai font",
             {"/usr/share/fonts/truetype/tlwg/Garuda-Bold.ttf", "/usr/share/fonts/truetype/tlwg/Loma-Bold.ttf",
              "/usr/share/fonts/truetype/noto/NotoSansThai-Bold.ttf"},
             ":lang=th:bold"},
            {"a bold Arabic font", {"/usr/share/fonts/truetype/noto/NotoSansArabic-Bold.ttf"}, ":lang=ar:bold"},
            {"a bold sans-serif font", {}, "sans-serif:bold"},
        },
        missing);
    // Bold falls back to the regular faces rather than to nothing.
    for (const auto& face : regular_) {
        // If only DejaVuSans-Bold was found and regular_ holds DejaVuSans and Garuda, bold_
        // becomes those three in that order, and bold Thai is drawn with Garuda at index 2.
        if (std::find(bold_.begin(), bold_.end(), face) == bold_.end())
            bold_.push_back(face);
    }
    for (const std::string& what : missing)
        warnings_.warn("Font not found: " + what + "; texts that need it may show boxes");
}

FontLibrary::~FontLibrary()
{
    // Fonts have to be closed while SDL_ttf still runs; left to the member's own destruction they
    // would close after TTF_Quit.
    open_.clear();
    if (ttfStarted_)
        TTF_Quit();
}

const std::vector<std::filesystem::path>& FontLibrary::faces(FontWeight weight) const
{
    return weight == FontWeight::Bold ? bold_ : regular_;
}

// The library keeps ownership of the font. The pointer holds only until a later call has to open
// another font while 48 are open, which closes them all; faceFor() and pathFor() can cause that
// too, through provides().
TTF_Font* FontLibrary::font(int face, FontWeight weight, int pixelSize)
{
    const auto& paths = faces(weight);
    // A face of -1, faceFor()'s answer for no font, may be passed straight in and gives null.
    if (!ttfStarted_ || face < 0 || face >= static_cast<int>(paths.size()) || pixelSize <= 0)
        return nullptr;
    auto key = std::make_tuple(static_cast<int>(weight), face, pixelSize);
    auto it = open_.find(key);
    if (it != open_.end())
        return it->second.get();
    // Animated scales can ask for many sizes; rendered texts do not need their font afterwards.
    if (open_.size() >= kMaxOpenFonts)
        open_.clear();
    FontHandle opened(TTF_OpenFont(paths[static_cast<std::size_t>(face)].c_str(), pixelSize));
    // A failed opening is not stored, so the next call for the same key tries the file again.
    if (!opened) {
        warnings_.warn("Cannot open font " + paths[static_cast<std::size_t>(face)].string() + ": " + TTF_GetError());
        return nullptr;
    }
    // Taken before the move, which leaves `opened` empty.
    TTF_Font* raw = opened.get();
    open_.emplace(key, std::move(opened));
    return raw;
}

// A face that cannot be opened counts as having no characters, so faceFor() moves on to the next
// one.
bool FontLibrary::provides(int face, FontWeight weight, std::uint32_t codepoint)
{
    TTF_Font* probe = font(face, weight, kProbeSize);
    return probe && TTF_GlyphIsProvided32(probe, codepoint) != 0;
}

int FontLibrary::faceFor(std::string_view utf8, FontWeight weight)
{
    const auto& paths = faces(weight);
    if (paths.empty() || !ttfStarted_)
        return -1;
    // One map for each weight, since the same index names different files in the two lists.
    auto& remembered = choices_[weight == FontWeight::Bold ? 1 : 0];
    std::string key(utf8);
    if (auto it = remembered.find(key); it != remembered.end())
        return it->second;
    std::vector<std::uint32_t> needed;
    for (std::uint32_t c : codepoints(utf8)) {
        // Controls, spaces and the zero-width space are left out: a font that lacks only these
        // still draws the text properly and should not lose its place for them.
        if (c > 0x20 && c != 0x7F && c != 0xA0 && c != 0x202F && c != 0x200B)
            needed.push_back(c);
    }
    int best = 0;
    std::size_t bestCount = 0;
    for (int face = 0; face < static_cast<int>(paths.size()); ++face) {
        std::size_t count = static_cast<std::size_t>(
            std::count_if(needed.begin(), needed.end(), [&](std::uint32_t c) { return provides(face, weight, c); }));
        // For an empty or blank string nothing is needed, so 0 equals 0 at the first face and
        // index 0 is chosen without opening a font.
        if (count == needed.size()) {
            best = face;
            break;
        }
        // Strictly greater, so the earlier face wins a tie: with three characters needed and
        // counts of 1, 2 and 2, face 1 is chosen. A repeated character counts each time it occurs.
        if (count > bestCount) {
            best = face;
            bestCount = count;
        }
    }
    // Emptying the map costs only a new search for the strings still in use, and bounds it when
    // texts keep changing, as a counter does.
    if (remembered.size() >= kMaxRememberedChoices)
        remembered.clear();
    remembered.emplace(std::move(key), best);
    return best;
}

std::filesystem::path FontLibrary::pathFor(std::string_view utf8, FontWeight weight)
{
    int face = faceFor(utf8, weight);
    return face < 0 ? std::filesystem::path{} : faces(weight)[static_cast<std::size_t>(face)];
}

TextScript FontLibrary::scriptOf(std::string_view utf8)
{
    // Arabic already in presentation forms is stored in display order: it is drawn left to right
    // as it stands. Only Arabic in logical order needs shaping right to left.
    bool thai = false;
    // One Arabic letter in logical order settles the whole string at once, while Thai is only
    // noted, because Arabic may still follow it. Anything else, an empty string included, counts
    // as Latin.
    for (std::uint32_t c : codepoints(utf8)) {
        if (isArabicLetter(c) && !isArabicPresentationForm(c))
            return TextScript::ArabicLogical;
        if (c >= 0x0E00 && c <= 0x0E7F)
            thai = true;
    }
    return thai ? TextScript::Thai : TextScript::Latin;
}

std::vector<std::uint32_t> FontLibrary::codepoints(std::string_view utf8)
{
    std::vector<std::uint32_t> result;
    std::size_t i = 0;
    while (i < utf8.size()) {
        auto byte = static_cast<unsigned char>(utf8[i]);
        // The high bits of the lead byte tell how many bytes follow: 0xE0 >> 4 is 0xE, so two. A
        // continuation byte such as 0x80 in this place fits no case and gives -1.
        int extra = byte < 0x80 ? 0 : (byte >> 5) == 0x6 ? 1 : (byte >> 4) == 0xE ? 2 : (byte >> 3) == 0x1E ? 3 : -1;
        // The second test catches a sequence cut off by the end of the string, before the loop
        // below would read past it.
        if (extra < 0 || i + static_cast<std::size_t>(extra) >= utf8.size()) {
            result.push_back(0xFFFD); // a broken sequence stands for one replacement character
            ++i;
            continue;
        }
        // The mask keeps the lead byte's payload: 0x1F, 0x0F or 0x07 for one, two or three extra
        // bytes. E0 B8 81 starts as 0, becomes 0x38, then 0xE01, a Thai letter.
        std::uint32_t c = extra == 0 ? byte : byte & (0x3F >> extra);
        bool valid = true;
        for (int k = 1; k <= extra; ++k) {
            auto next = static_cast<unsigned char>(utf8[i + static_cast<std::size_t>(k)]);
            if ((next & 0xC0) != 0x80) {
                valid = false;
                break;
            }
            c = (c << 6) | (next & 0x3F);
        }
        // Only the lead byte is skipped, so the bytes after it are read afresh: E0 41 42 gives
        // U+FFFD, then A and B.
        if (!valid) {
            result.push_back(0xFFFD);
            ++i;
            continue;
        }
        result.push_back(c);
        i += static_cast<std::size_t>(extra) + 1;
    }
    return result;
}

} // namespace frontend
