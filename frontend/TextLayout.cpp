/*
 * Splits UTF-8 text into lines that keep to a width limit where the pieces allow it, giving byte
 * ranges into the text instead of copies. TextLayout::lines cuts at line feeds and passes each
 * paragraph to a ParagraphFiller, which keeps it whole if it fits and otherwise joins the pieces
 * between ICU's break positions greedily. Widths come from the caller's measure function, so no
 * font is opened here.
 */
#include "frontend/TextLayout.h"

#include "frontend/FontLibrary.h"

#include <unicode/brkiter.h>
#include <unicode/utext.h>

#include <algorithm>
#include <memory>

namespace frontend {

namespace {

enum class Iterator { Line, Grapheme };

// The result starts at 0 and ends at the text's size, without repeating the end. If ICU fails, the
// whole text is one piece, {0, size}; empty text gives just {0}.
std::vector<std::size_t> boundaries(std::string_view utf8, Iterator kind)
{
    std::vector<std::size_t> result{0};
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::BreakIterator> iterator(kind == Iterator::Line
            ? icu::BreakIterator::createLineInstance(icu::Locale::getRoot(), status)
            : icu::BreakIterator::createCharacterInstance(icu::Locale::getRoot(), status));
    // Over a UTF-8 UText the iterator reports byte offsets, which index the view directly.
    UText* text = utext_openUTF8(nullptr, utf8.data(), static_cast<int64_t>(utf8.size()), &status);
    if (U_SUCCESS(status) && iterator) {
        iterator->setText(text, status);
        if (U_SUCCESS(status)) {
            for (int32_t at = iterator->next(); at != icu::BreakIterator::DONE; at = iterator->next())
                result.push_back(static_cast<std::size_t>(at));
        }
    }
    utext_close(text);
    if (result.back() != utf8.size())
        result.push_back(utf8.size());
    return result;
}

bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\r'; }

TextLayout::Line trimmed(std::string_view text, std::size_t begin, std::size_t end)
{
    while (begin < end && isSpace(text[begin]))
        ++begin;
    while (end > begin && isSpace(text[end - 1]))
        --end;
    return {begin, end};
}

// Lays out one paragraph (no line breaks inside) of `text` between `from` and `to`.
class ParagraphFiller {
public:
    ParagraphFiller(std::string_view text, int maxWidth, const TextLayout::Measure& measure)
        : text_(text), maxWidth_(maxWidth), measure_(measure)
    {
    }

    enum class Direction { FromStart, FromEnd };

    void fill(std::size_t from, std::size_t to, bool fromTheEnd, std::vector<TextLayout::Line>& out) const
    {
        std::string_view paragraph = text_.substr(from, to - from);
        // A range pushed here may trim to nothing, which keeps blank lines in the output; greedy
        // drops empty ranges instead.
        if (maxWidth_ <= 0 || fits(from, to)) {
            out.push_back(trimmed(text_, from, to));
            return;
        }
        // Stops are relative to the paragraph, but lines refer to the whole text: for a paragraph
        // starting at 3, stops 0, 3, 5 become 3, 6, 8.
        std::vector<std::size_t> stops = shifted(TextLayout::breakOpportunities(paragraph), from);
        greedy(stops, fromTheEnd ? Direction::FromEnd : Direction::FromStart, out);
    }

private:
    [[nodiscard]] bool fits(std::size_t begin, std::size_t end) const
    {
        // Break positions come after the spaces, so outer spaces are cut before measuring and do
        // not count against the width.
        TextLayout::Line line = trimmed(text_, begin, end);
        return measure_(text_.substr(line.begin, line.end - line.begin)) <= maxWidth_;
    }

    static std::vector<std::size_t> shifted(std::vector<std::size_t> offsets, std::size_t by)
    {
        for (std::size_t& offset : offsets)
            offset += by;
        return offsets;
    }

    // Each line takes as many pieces between stops as fit, from the start, or from the end for text
    // stored in display order (whose last pieces then form the first line). A piece too wide on its
    // own stays whole on its line (the renderer scales that line down), so no word and no cluster is
    // ever cut.
    void greedy(const std::vector<std::size_t>& stops, Direction direction, std::vector<TextLayout::Line>& out) const
    {
        auto emit = [&](std::size_t begin, std::size_t end) {
            TextLayout::Line line = trimmed(text_, begin, end);
            if (line.begin != line.end)
                out.push_back(line);
        };
        std::size_t last = stops.size() - 1;
        if (direction == Direction::FromStart) {
            for (std::size_t start = 0; start < last;) {
                // The first piece is taken unmeasured, so the loop advances even when it is too
                // wide. With one unit a byte and a limit of 5, "aa bb cc" has stops 0, 3, 6, 8 and
                // gives "aa bb", then "cc".
                std::size_t end = start + 1;
                while (end < last && fits(stops[start], stops[end + 1]))
                    ++end;
                emit(stops[start], stops[end]);
                start = end;
            }
        } else {
            for (std::size_t end = last; end > 0;) {
                // The same text filled from the end gives "bb cc" first, then "aa".
                std::size_t start = end - 1;
                while (start > 0 && fits(stops[start - 1], stops[end]))
                    --start;
                emit(stops[start], stops[end]);
                end = start;
            }
        }
    }

    std::string_view text_;
    int maxWidth_;
    const TextLayout::Measure& measure_;
};

} // namespace

bool TextLayout::isDisplayOrderArabic(std::string_view utf8)
{
    // One codepoint from the Arabic presentation form blocks is enough to mark the whole text
    // passed in.
    for (std::uint32_t c : FontLibrary::codepoints(utf8)) {
        if ((c >= 0xFB50 && c <= 0xFDFF) || (c >= 0xFE70 && c <= 0xFEFF))
            return true;
    }
    return false;
}

std::vector<std::size_t> TextLayout::breakOpportunities(std::string_view utf8)
{
    return boundaries(utf8, Iterator::Line);
}

std::vector<std::size_t> TextLayout::graphemeBoundaries(std::string_view utf8)
{
    return boundaries(utf8, Iterator::Grapheme);
}

std::vector<TextLayout::Line> TextLayout::lines(std::string_view utf8, int maxWidth, const Measure& measure)
{
    std::vector<Line> result;
    ParagraphFiller filler(utf8, maxWidth, measure);
    std::size_t start = 0;
    // Equality lets a text that ends in a line feed finish with an empty paragraph, and gives
    // empty text one pass.
    while (start <= utf8.size()) {
        std::size_t end = utf8.find('\n', start);
        if (end == std::string_view::npos)
            end = utf8.size();
        std::string_view paragraph = utf8.substr(start, end - start);
        filler.fill(start, end, isDisplayOrderArabic(paragraph), result);
        start = end + 1;
    }
    return result;
}

} // namespace frontend
