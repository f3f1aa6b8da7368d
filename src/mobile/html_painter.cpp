/*
 * Paints the laid-out lines that fall within the view's clip rectangle. It fills the clip with the
 * body background, then draws lines from the first that reaches the clip's top until one starts
 * below its bottom. Each marker and piece is drawn in its style's colour with its fallback font,
 * aligned on the line's baseline. A piece overlapping the selected range takes the selection
 * colours. The DC's own font is restored at the end.
 */
#include "mobile/html_painter.h"

#include <algorithm>

#include "base/scoped_handles.h"

COLORREF BackgroundOf(const HtmlDocument& document) {
    const TextStyle& body = document.Styles()[document.BodyStyle()];
    return body.hasBackground ? body.background : RGB(255, 255, 255);
}

namespace {

const COLORREF SELECTED_TEXT = RGB(255, 255, 255);
const COLORREF SELECTED_BACKGROUND = RGB(0, 0, 128);

// A list item's marker, right-aligned in the indent before its line's text.
void PaintMarker(const PaintView& view, const HtmlDocument& document, const LayoutLine& line, int top,
                 HtmlFonts& fonts) {
    // line.marker is an index into the document's marks, and is only used when it is not negative.
    const BlockMark& mark = document.Marks()[line.marker];
    const std::vector<TextStyle>& styles = document.Styles();
    const StyleFont& font = fonts.ForStyle(mark.markerStyle, styles);
    auto length = static_cast<int>(mark.marker.size());
    int width = fonts.TextWidth(font, mark.marker.c_str(), length);
    // Ends the marker MARKER_GAP pixels before the text. For example, with indent 32, gap 4 and a
    // marker 10 pixels wide, x is margin + 18. A marker wider than the indent sits at the margin.
    int x = view.margin + std::max(0, line.indent - HtmlLayout::MARKER_GAP - width);
    // A style number outside the table uses style 0.
    SetTextColor(view.dc, styles[mark.markerStyle < styles.size() ? mark.markerStyle : 0].colour);
    // top + line.ascent is the baseline, so a smaller font is pushed down to sit on it.
    fonts.Draw(view.dc, x, top + line.ascent - font.ascent, nullptr, font, mark.marker.c_str(), length);
}

}  // namespace

void PaintHtml(const PaintView& view, const HtmlDocument& document, const HtmlLayout& layout, HtmlFonts& fonts) {
    ScopedBrush background(CreateSolidBrush(BackgroundOf(document)));
    FillRect(view.dc, &view.clip, background.get());
    // Pieces without a background leave the fill showing. Filled pieces pass their own box to Draw
    // instead.
    SetBkMode(view.dc, TRANSPARENT);
    // The pieces select their fonts as they change; the DC's own is put back.
    HGDIOBJ ownFont = GetCurrentObject(view.dc, OBJ_FONT);

    const std::wstring& content = document.Content();
    const std::vector<TextStyle>& styles = document.Styles();
    const std::vector<LayoutLine>& lines = layout.Lines();
    const std::vector<LayoutPiece>& pieces = layout.Pieces();
    // The clip is in window coordinates and lines are in document coordinates, so scrollY converts
    // between them.
    int bottom = view.clip.bottom + view.scrollY;
    for (size_t index = layout.LineAt(view.clip.top + view.scrollY); index < lines.size(); ++index) {
        const LayoutLine& line = lines[index];
        if (line.y >= bottom) break;
        int top = line.y - view.scrollY;
        if (line.marker >= 0) PaintMarker(view, document, line, top, fonts);
        for (uint32_t p = line.firstPiece; p < layout.PieceEnd(index); ++p) {
            const LayoutPiece& piece = pieces[p];
            const TextStyle& style = styles[piece.style < styles.size() ? piece.style : 0];
            const StyleFont& pieceFont = fonts.Fallback(fonts.ForStyle(piece.style, styles), piece.fallback);
            // This is a half-open overlap test: a piece only partly inside the link is drawn fully
            // selected.
            bool selected = piece.start < view.selectedEnd && piece.start + piece.length > view.selectedStart;
            bool filled = selected || style.hasBackground;
            SetTextColor(view.dc, selected ? SELECTED_TEXT : style.colour);
            // The box spans the full line height, so backgrounds of neighbouring pieces meet
            // without gaps.
            RECT box = {view.margin + piece.x, top, view.margin + piece.x + piece.width, top + line.Height()};
            if (filled) SetBkColor(view.dc, selected ? SELECTED_BACKGROUND : style.background);
            fonts.Draw(view.dc, box.left, top + line.ascent - pieceFont.ascent, filled ? &box : nullptr,
                       pieceFont, &content[piece.start], static_cast<int>(piece.length));
        }
    }
    // Font selection is left to Draw, which only leaves a different font selected when any piece
    // was drawn.
    if (GetCurrentObject(view.dc, OBJ_FONT) != ownFont) SelectObject(view.dc, ownFont);
}
