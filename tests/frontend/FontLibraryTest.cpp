// Each string is drawn with a font that has all of its characters: DejaVu Sans for Latin scripts, a
// Thai font for Thai; Arabic already in display order is drawn left to right as it stands.

#include "frontend/FontLibrary.h"
#include "frontend/TextCache.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>

namespace {

using frontend::FontLibrary;
using frontend::FontWeight;

const std::string kThai = "ยินดีด้วย!";           // "Congratulations!"
const std::string kArabicDisplayOrder = "ﺎﻨﻴﻧﺎﻬﺗ!"; // presentation forms, already reversed

// Asks the library for a face first and then checks that face glyph by glyph, so a false result
// means the wrong face was picked or its font did not open. The same weight goes to faceFor and
// font, because each weight has its own list of faces and an index belongs to one list.
bool everyCharacterProvided(FontLibrary& fonts, const std::string& text, FontWeight weight)
{
    int face = fonts.faceFor(text, weight);
    TTF_Font* font = fonts.font(face, weight, 20);
    if (!font)
        return false;
    for (std::uint32_t c : FontLibrary::codepoints(text)) {
        if (c > 0x20 && !TTF_GlyphIsProvided32(font, c))
            return false;
    }
    return true;
}

// Whether any installed face has a glyph for `codepoint`.
bool someFaceHas(FontLibrary& fonts, std::uint32_t codepoint)
{
    for (int face = 0; face < static_cast<int>(fonts.faces(FontWeight::Regular).size()); ++face) {
        TTF_Font* font = fonts.font(face, FontWeight::Regular, 20);
        // A face that fails to open is passed over, and the search goes on with the next one.
        if (font && TTF_GlyphIsProvided32(font, codepoint))
            return true;
    }
    return false;
}

class FontLibraryTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!fonts.ready())
            GTEST_SKIP() << "no font installed (fonts-dejavu-core)";
    }
    // Built with the fixture object, before SetUp runs, so ready() can be asked there. GoogleTest
    // makes a new fixture for each test, so no test sees fonts opened by another.
    FontLibrary fonts{nullptr};
};

TEST_F(FontLibraryTest, LatinTextsUseTheFirstFace)
{
    for (const std::string text : {"Congratulations!", "Glückwünsche!!", "Chúc mừng!", "Wygrałeś", "50 $ \u00a0"}) {
        EXPECT_EQ(fonts.faceFor(text, FontWeight::Regular), 0) << text;
        EXPECT_TRUE(everyCharacterProvided(fonts, text, FontWeight::Regular)) << text;
        EXPECT_TRUE(everyCharacterProvided(fonts, text, FontWeight::Bold)) << text;
    }
    // Looks for the file name inside the path, since the font directory differs between systems.
    EXPECT_NE(fonts.pathFor("Claim", FontWeight::Regular).string().find("DejaVuSans"), std::string::npos);
}

TEST_F(FontLibraryTest, ThaiTextPicksAFontThatHasItsGlyphs)
{
    // U+0E22 is the first letter of kThai. Without such a font on the machine there is no right
    // face to pick, so the test is skipped, not failed.
    if (!someFaceHas(fonts, 0x0E22))
        GTEST_SKIP() << "no Thai font installed (fonts-thai-tlwg)";
    EXPECT_GT(fonts.faceFor(kThai, FontWeight::Regular), 0) << "DejaVu Sans has no Thai";
    EXPECT_TRUE(everyCharacterProvided(fonts, kThai, FontWeight::Regular));
    EXPECT_TRUE(everyCharacterProvided(fonts, kThai, FontWeight::Bold));

    // Rendering to a surface needs no renderer, hence the null. The width is a loose lower bound,
    // as glyph widths differ from one Thai font to another.
    frontend::TextCache cache(nullptr, fonts);
    frontend::SurfaceHandle surface = cache.renderSurface(kThai, {32, FontWeight::Regular, engine::Text::Align::Center, 0});
    ASSERT_TRUE(surface);
    EXPECT_GT(surface->w, 60);
}

TEST_F(FontLibraryTest, ArabicInDisplayOrderIsDrawnAsItStands)
{
    if (!someFaceHas(fonts, 0xFE8E))
        GTEST_SKIP() << "no font with Arabic presentation forms installed";
    EXPECT_TRUE(everyCharacterProvided(fonts, kArabicDisplayOrder, FontWeight::Regular));
    // Presentation forms already have their shape and order, so they count as plain left-to-right
    // text. The base letters on the next line are in logical order and get a script of their own.
    EXPECT_EQ(FontLibrary::scriptOf(kArabicDisplayOrder), frontend::TextScript::Latin) << "no reordering";
    EXPECT_EQ(FontLibrary::scriptOf("\u0645\u0631\u062d\u0628\u0627"), frontend::TextScript::ArabicLogical);
    EXPECT_EQ(FontLibrary::scriptOf(kThai), frontend::TextScript::Thai);
}

TEST_F(FontLibraryTest, TextCacheKeepsTheRecentlyUsedTexts)
{
    // The renderer draws into this surface and the cache's textures belong to the renderer.
    // Declared in this order, they are destroyed in reverse: cache, renderer, surface.
    frontend::SurfaceHandle target(SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_ARGB8888));
    frontend::RendererHandle renderer(SDL_CreateSoftwareRenderer(target.get()));
    ASSERT_TRUE(renderer);
    frontend::TextCache cache(renderer.get(), fonts, 2);
    frontend::TextStyle style;
    SDL_Texture* claim = cache.get("Claim", style).texture;
    ASSERT_NE(claim, nullptr);
    EXPECT_NE(cache.get("Back", style).texture, nullptr);
    // This hit also makes "Claim" the most recently used of the two entries; without it "Send"
    // would push out "Claim" instead of "Back".
    EXPECT_EQ(cache.get("Claim", style).texture, claim) << "a hit returns the same texture";
    EXPECT_NE(cache.get("Send", style).texture, nullptr); // evicts "Back", the least recently used
    EXPECT_EQ(cache.size(), 2u);
    EXPECT_EQ(cache.get("Claim", style).texture, claim);
    style.pixelSize = 20;
    // The third entry pushes out "Send", as "Claim" was used just before. The old texture is
    // therefore still alive, and the new one cannot have been given its address, which would make
    // the comparison meaningless.
    EXPECT_NE(cache.get("Claim", style).texture, claim) << "another size is another texture";
    EXPECT_EQ(cache.get("", style).texture, nullptr);
}

TEST(FontLibraryText, BrokenUtf8BecomesReplacementCharacters)
{
    // The literal is split because a hex escape takes in every hex digit after it, and 'b' is one.
    EXPECT_EQ(FontLibrary::codepoints("a\xff" "b"), (std::vector<std::uint32_t>{'a', 0xFFFD, 'b'}));
    // A three-byte sequence cut short gives one replacement for each byte, not one for the whole.
    // With its last byte it decodes as 0x38 << 6 | 0x22 = 0x0E22.
    EXPECT_EQ(FontLibrary::codepoints("\xe0\xb8"), (std::vector<std::uint32_t>{0xFFFD, 0xFFFD}));
    EXPECT_EQ(FontLibrary::codepoints("\xe0\xb8\xa2"), (std::vector<std::uint32_t>{0x0E22}));
}

} // namespace

namespace {

// The file `fc-match PATTERN` names, or empty when fc-match is not installed.
std::string fcMatch(const std::string& pattern)
{
    // The pattern stands between single quotes in a shell command, so it must not contain one. The
    // format has no newline, so the output is exactly the path.
    std::string command = "fc-match -f '%{file}' '" + pattern + "' 2>/dev/null";
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
    std::string output;
    char buffer[512];
    // Reads in pieces of up to 511 characters, so a longer path still arrives whole. If the pipe
    // could not be opened, the result stays empty.
    while (pipe && std::fgets(buffer, sizeof buffer, pipe.get()))
        output += buffer;
    return output;
}

// The fallback for characters no named font has is the one fontconfig's own fc-match picks for the
// machine, asked in the game's process.
TEST_F(FontLibraryTest, TheSansSerifFallbackIsTheFontFcMatchPicks)
{
    for (auto [pattern, weight] : {std::pair{"sans-serif", FontWeight::Regular}, std::pair{"sans-serif:bold", FontWeight::Bold}}) {
        std::string picked = fcMatch(pattern);
        if (picked.empty())
            GTEST_SKIP() << "fc-match is not installed (fontconfig)";
        const auto& faces = fonts.faces(weight);
        // The whole list is searched, because the fallback has no fixed place among the faces.
        EXPECT_NE(std::find(faces.begin(), faces.end(), std::filesystem::path(picked)), faces.end()) << pattern << ": " << picked;
    }
}

} // namespace
