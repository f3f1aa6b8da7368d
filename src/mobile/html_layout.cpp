/*
 * Lays out the document's content into lines, picking up where the last call stopped. Extend walks
 * the style spans from done_ and cuts a segment at each span start or block mark. AddSegment
 * splits each segment into line breaks, spaces and words. AddWord gathers a word as parts, one per
 * fallback font. PlaceWord puts the finished word on the current line or a new one, and cuts it
 * when it is wider than a line. The cursors, x_, word_ and space_ carry over between calls, so
 * Reset must come before the first Extend and is the only way back to the top.
 */
#include "mobile/html_layout.h"

#include <algorithm>
#include <climits>

namespace {

// Reset stores this for any width of zero or less, so the fit test in PlaceWord never wraps, and
// ApplyMarks caps indents at half of it.
constexpr int UNBOUNDED = INT_MAX / 4;  // a view without width yet does not wrap
// BreakLongWord hands FittingChars at most this many units per call; the rest of a longer part is
// measured on the next pass of its loop.
constexpr int MAX_LINE_CHARS = 1024;    // more never fit on one line: measure no further

}  // namespace

// Keeps one empty line at y 0, so lines_.back() is valid for every method that follows.
void HtmlLayout::Reset(int width) {
    width_ = width > 0 ? width : UNBOUNDED;
    done_ = 0;
    spanCursor_ = 0;
    markCursor_ = 0;
    indent_ = 0;
    x_ = 0;
    lines_.assign(1, LayoutLine{});
    pieces_.clear();
    word_.clear();
    spaceBefore_ = false;
}

// NewLine stacks each line directly below the previous one, so the last line's bottom is the
// height of everything.
int HtmlLayout::TotalHeight() const {
    return lines_.empty() ? 0 : lines_.back().y + lines_.back().Height();
}

// The last line's pieces run to the end of pieces_.
uint32_t HtmlLayout::PieceEnd(size_t line) const {
    return line + 1 < lines_.size() ? lines_[line + 1].firstPiece : static_cast<uint32_t>(pieces_.size());
}

// Pieces are in content order, so this finds the first piece ending after offset. For pieces [0,5)
// and [6,10), offset 5 (a space that was not placed) gives the second piece. An empty line shares
// firstPiece with the line after it; upper_bound picks the last line starting at or before the
// piece, which is the one holding it.
size_t HtmlLayout::LineOf(uint32_t offset) const {
    auto piece = std::partition_point(pieces_.begin(), pieces_.end(), [offset](const LayoutPiece& p) {
        return p.start + p.length <= offset;
    });
    if (piece == pieces_.end()) return lines_.empty() ? 0 : lines_.size() - 1;
    auto index = static_cast<uint32_t>(piece - pieces_.begin());
    auto line = std::upper_bound(lines_.begin(), lines_.end(), index,
                                 [](uint32_t value, const LayoutLine& l) { return value < l.firstPiece; });
    return static_cast<size_t>(line - lines_.begin()) - 1;
}

// Returns lines_.size() when y is at or below the bottom of the last line.
size_t HtmlLayout::LineAt(int y) const {
    auto found = std::upper_bound(lines_.begin(), lines_.end(), y,
                                  [](int value, const LayoutLine& line) { return value < line.y + line.Height(); });
    return static_cast<size_t>(found - lines_.begin());
}

void HtmlLayout::Extend(const HtmlDocument& document, HtmlFonts& fonts) {
    if (lines_.empty()) Reset(width_);
    const std::wstring& content = document.Content();
    const std::vector<StyleSpan>& spans = document.Spans();
    auto end = static_cast<uint32_t>(content.size());
    const std::vector<BlockMark>& marks = document.Marks();
    // Each pass lays out text only up to the next span start or the next mark, so ApplyMarks sees
    // every mark before the text at its offset. A document without spans lays out nothing.
    while (done_ < end && spanCursor_ < spans.size()) {
        ApplyMarks(document, fonts, done_);
        while (spanCursor_ + 1 < spans.size() && spans[spanCursor_ + 1].start <= done_) ++spanCursor_;
        uint32_t spanEnd = spanCursor_ + 1 < spans.size() ? spans[spanCursor_ + 1].start : end;
        if (markCursor_ < marks.size() && marks[markCursor_].start < spanEnd) spanEnd = marks[markCursor_].start;
        AddSegment(document, fonts, done_, spanEnd, spans[spanCursor_].style);
        done_ = spanEnd;
    }
    // Show the last word now; a word continued by the next piece wraps on its own.
    PlaceWord(document, fonts);
    // Applies marks at the very end of the content, so an empty list item's line already has its
    // indent and marker.
    ApplyMarks(document, fonts, done_);
}

// Marks up to offset `upTo` start the lines there. A mark at the very end of
// the content may still change (a marker added to it) until text follows it:
// it is applied again then.
void HtmlLayout::ApplyMarks(const HtmlDocument& document, HtmlFonts& fonts, uint32_t upTo) {
    const std::vector<BlockMark>& marks = document.Marks();
    auto end = static_cast<uint32_t>(document.Content().size());
    for (size_t i = markCursor_; i < marks.size() && marks[i].start <= upTo; ++i) {
        const BlockMark& mark = marks[i];
        // For example, level 3 gives 48 pixels, but only 40 on an 80-pixel line.
        indent_ = std::min(mark.level * LIST_INDENT, width_ / 2);
        LayoutLine& line = lines_.back();
        // A mark met after the line already holds pieces only changes indent_; NewLine gives that
        // indent to the lines that follow.
        if (pieces_.size() == line.firstPiece) {  // nothing on the line yet
            line.indent = indent_;
            x_ = indent_;
            line.marker = mark.marker.empty() ? -1 : static_cast<int32_t>(i);
            if (!mark.marker.empty()) {
                const StyleFont& font = fonts.ForStyle(mark.markerStyle, document.Styles());
                // The line grows to the marker's font, even if its text is smaller.
                line.ascent = std::max(line.ascent, font.ascent);
                line.descent = std::max(line.descent, font.descent);
            }
        }
        if (mark.start < end) markCursor_ = i + 1;
    }
}

void HtmlLayout::AddSegment(const HtmlDocument& document, HtmlFonts& fonts, uint32_t start, uint32_t end,
                            uint16_t style) {
    const std::wstring& content = document.Content();
    const StyleFont& font = fonts.ForStyle(style, document.Styles());
    uint32_t pos = start;
    while (pos < end) {
        wchar_t c = content[pos];
        if (c == HtmlDocument::LINE_BREAK) {
            PlaceWord(document, fonts);
            EndLine(font);
            ++pos;
        } else if (c == L' ') {
            PlaceWord(document, fonts);
            spaceBefore_ = true;
            space_ = WordPart{pos, 1, style, 0, fonts.TextWidth(font, &content[pos], 1)};
            ++pos;
        } else {
            // A word cut off by the segment's end stays in word_. It is placed only at a space or
            // a break, so one word can cross style changes.
            uint32_t wordEnd = pos;
            while (wordEnd < end && content[wordEnd] != L' ' && content[wordEnd] != HtmlDocument::LINE_BREAK) ++wordEnd;
            AddWord(document, fonts, pos, wordEnd, style);
            pos = wordEnd;
        }
    }
}

// Adds the characters of one style to the word being gathered, one part per
// font that draws them, each measured in that font.
void HtmlLayout::AddWord(const HtmlDocument& document, HtmlFonts& fonts, uint32_t start, uint32_t end,
                         uint16_t style) {
    const wchar_t* text = document.Content().data();
    const StyleFont& font = fonts.ForStyle(style, document.Styles());
    while (start < end) {
        uint8_t fallback = 0;
        auto length = static_cast<uint32_t>(fonts.FontRun(font, text + start, static_cast<int>(end - start), fallback));
        int width = fonts.TextWidth(fonts.Fallback(font, fallback), text + start, static_cast<int>(length));
        word_.push_back(WordPart{start, length, style, fallback, width});
        start += length;
    }
}

const StyleFont& HtmlLayout::FontOf(const WordPart& part, const HtmlDocument& document, HtmlFonts& fonts) {
    return fonts.Fallback(fonts.ForStyle(part.style, document.Styles()), part.fallback);
}

void HtmlLayout::PlaceWord(const HtmlDocument& document, HtmlFonts& fonts) {
    if (word_.empty()) return;
    int wordWidth = 0;
    for (const WordPart& part : word_) wordWidth += part.width;
    // A space at the start of a line is dropped.
    bool withSpace = spaceBefore_ && x_ > LineStart();
    int needed = wordWidth + (withSpace ? space_.width : 0);
    // A word moves to a new line only if the current line holds something. For example, at width
    // 100 and x_ 80, a 30-pixel word wraps, while a word of any width is placed on an empty line.
    if (x_ > LineStart() && x_ + needed > width_) {
        NewLine();
        withSpace = false;
    }
    if (withSpace) PlacePart(space_, FontOf(space_, document, fonts));
    // A word wider than the room after the indent can only be cut.
    if (x_ == LineStart() && wordWidth > width_ - LineStart()) {
        BreakLongWord(document, fonts);
    } else {
        for (const WordPart& part : word_) PlacePart(part, FontOf(part, document, fonts));
    }
    word_.clear();
    spaceBefore_ = false;
}

// A word wider than the whole line is cut wherever the line is full.
void HtmlLayout::BreakLongWord(const HtmlDocument& document, HtmlFonts& fonts) {
    const std::wstring& content = document.Content();
    for (WordPart part : word_) {
        const StyleFont& font = FontOf(part, document, fonts);
        while (part.length > 0) {
            int room = width_ - x_;
            int measured = static_cast<int>(std::min<uint32_t>(part.length, MAX_LINE_CHARS));
            int fit = room > 0 ? fonts.FittingChars(font, &content[part.start], measured, room) : 0;
            // If nothing fits, or if mid-line even the one character FittingChars always returns
            // is wider than the room, the piece moves to a fresh line and is tried again. At the
            // line start, at least one character is always placed.
            if (fit <= 0 || (x_ > LineStart() && fonts.TextWidth(font, &content[part.start], fit) > room)) {
                NewLine();
                continue;
            }
            auto taken = static_cast<uint32_t>(std::min(fit, measured));
            WordPart piece{part.start, taken, part.style, part.fallback,
                           fonts.TextWidth(font, &content[part.start], static_cast<int>(taken))};
            PlacePart(piece, font);
            part.start += taken;
            part.length -= taken;
            // The remainder of the part goes to a new line.
            if (part.length > 0) NewLine();
        }
    }
}

void HtmlLayout::PlacePart(const WordPart& part, const StyleFont& font) {
    LayoutLine& line = lines_.back();
    line.ascent = std::max(line.ascent, font.ascent);
    line.descent = std::max(line.descent, font.descent);
    // Contiguous text of the same style and fallback on the same line joins the last piece. A word
    // followed by its space becomes one piece this way.
    if (pieces_.size() > line.firstPiece) {
        LayoutPiece& last = pieces_.back();
        if (last.style == part.style && last.fallback == part.fallback && last.start + last.length == part.start) {
            last.length += part.length;
            last.width += part.width;
            x_ += part.width;
            return;
        }
    }
    pieces_.push_back(LayoutPiece{part.start, part.length, x_, part.width, part.style, part.fallback});
    x_ += part.width;
}

void HtmlLayout::EndLine(const StyleFont& font) {
    LayoutLine& line = lines_.back();
    // The font of the text at the break gives a blank line its height, so blank lines take up
    // space.
    if (line.Height() == 0) {  // an empty line still takes the height of its text
        line.ascent = font.ascent;
        line.descent = font.descent;
    }
    // A space just before the break does not carry over to the next line.
    spaceBefore_ = false;
    NewLine();
}

void HtmlLayout::NewLine() {
    LayoutLine next;
    next.y = lines_.back().y + lines_.back().Height();
    next.firstPiece = static_cast<uint32_t>(pieces_.size());
    next.indent = indent_;
    lines_.push_back(next);
    x_ = indent_;
}
