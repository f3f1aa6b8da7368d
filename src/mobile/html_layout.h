#pragma once
// Lines of the viewer: the document's content wrapped at spaces to a width,
// each line indented by its list level (its marker in the indent before it).
// Laid out piece by piece as the document grows, so appending costs the same
// however long the document is; only a change of width lays out everything.
#include <cstdint>
#include <vector>

#include "mobile/html_document.h"
#include "mobile/html_fonts.h"

struct LayoutPiece {
    uint32_t start;   // offset into the document's content
    uint32_t length;
    int x;
    int width;
    uint16_t style;
    uint8_t fallback;  // the style font's fallback it is drawn with, 0 for the font itself
};

struct LayoutLine {
    int y = 0;
    int ascent = 0;
    int descent = 0;
    uint32_t firstPiece = 0;  // pieces run up to the next line's firstPiece
    int indent = 0;           // x where the line's text starts
    int32_t marker = -1;      // the document's mark whose marker stands before it, -1: none
    int Height() const { return ascent + descent; }
};

class HtmlLayout {
public:
    // Forgets every line; the next Extend starts at the top of the document.
    void Reset(int width);
    // Lays out the content added since the last call.
    void Extend(const HtmlDocument& document, HtmlFonts& fonts);

    int Width() const { return width_; }
    int TotalHeight() const;
    const std::vector<LayoutLine>& Lines() const { return lines_; }
    const std::vector<LayoutPiece>& Pieces() const { return pieces_; }
    uint32_t PieceEnd(size_t line) const;
    // The first line that reaches below y (lines are in order of y).
    size_t LineAt(int y) const;
    // The line that holds the content at offset (the last line for an offset
    // beyond everything laid out).
    size_t LineOf(uint32_t offset) const;

    static constexpr int LIST_INDENT = 16;  // pixels per list level
    static constexpr int MARKER_GAP = 4;    // between a marker and its line's text

private:
    struct WordPart {
        uint32_t start;
        uint32_t length;
        uint16_t style;
        uint8_t fallback;
        int width;
    };

    void AddSegment(const HtmlDocument& document, HtmlFonts& fonts, uint32_t start, uint32_t end, uint16_t style);
    void AddWord(const HtmlDocument& document, HtmlFonts& fonts, uint32_t start, uint32_t end, uint16_t style);
    static const StyleFont& FontOf(const WordPart& part, const HtmlDocument& document, HtmlFonts& fonts);
    void PlaceWord(const HtmlDocument& document, HtmlFonts& fonts);
    void BreakLongWord(const HtmlDocument& document, HtmlFonts& fonts);
    void PlacePart(const WordPart& part, const StyleFont& font);
    void NewLine();
    void EndLine(const StyleFont& font);
    void ApplyMarks(const HtmlDocument& document, HtmlFonts& fonts, uint32_t upTo);
    int LineStart() const { return lines_.back().indent; }

    int width_ = 0;
    uint32_t done_ = 0;      // content laid out so far
    size_t spanCursor_ = 0;  // the style span holding done_
    size_t markCursor_ = 0;  // the first of the document's marks not yet passed
    int indent_ = 0;         // of the lines being laid out
    int x_ = 0;              // next free x on the last line
    std::vector<LayoutLine> lines_;
    std::vector<LayoutPiece> pieces_;
    // The word being gathered (it may cross style changes) and the space before it.
    std::vector<WordPart> word_;
    bool spaceBefore_ = false;
    WordPart space_{};
};
