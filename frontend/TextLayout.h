#pragma once
// Where a text breaks into lines in a box of a given width. SDL_ttf's own wrapping breaks only at
// spaces, so it splits Thai (written without spaces) inside words and clusters and loses glyphs; here
// lines break where ICU's line-break iterator allows (for Thai, at the word boundaries of its
// dictionary) and at the text's own line breaks, so never inside a word or a grapheme cluster; a word
// wider than the box alone keeps a line of its own, which the renderer scales down to fit.
//
// Arabic stored in display order (already shaped into presentation forms, each right-to-left run
// reversed, so it draws left to right as it stands) begins at the right end of the stored text. Its
// lines are therefore filled from the end of the stored text backwards: the first line drawn holds the
// sentence's first words. Each line keeps its stored order, so it still draws correctly left to right.
// Keeping the stored form (rather than turning it back into logical order for the shaper) keeps every
// table entry exactly as written and needs no bidirectional reordering at draw time.

#include <cstddef>
#include <functional>
#include <string_view>
#include <vector>

namespace frontend {

class TextLayout {
public:
    // A line: the bytes [begin, end) of the text, spaces at either end left out.
    struct Line {
        std::size_t begin = 0;
        std::size_t end = 0;
        friend bool operator==(const Line&, const Line&) = default;
    };
    // The width in pixels of a piece of the text as drawn.
    using Measure = std::function<int(std::string_view)>;

    // The lines of `utf8` in a box `maxWidth` pixels wide (0: break only at line breaks), in the order
    // they are drawn from top to bottom.
    [[nodiscard]] static std::vector<Line> lines(std::string_view utf8, int maxWidth, const Measure& measure);

    // Whether the text holds Arabic presentation forms, the mark of text stored in display order.
    [[nodiscard]] static bool isDisplayOrderArabic(std::string_view utf8);
    // Byte offsets where a line may begin, as ICU's line-break iterator gives them (0 and the size included).
    [[nodiscard]] static std::vector<std::size_t> breakOpportunities(std::string_view utf8);
    // Byte offsets between grapheme clusters (0 and the size included).
    [[nodiscard]] static std::vector<std::size_t> graphemeBoundaries(std::string_view utf8);
};

} // namespace frontend
