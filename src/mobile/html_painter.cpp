#include "mobile/html_painter.h"

#include "base/scoped_handles.h"

COLORREF BackgroundOf(const HtmlDocument& document) {
    const TextStyle& body = document.Styles()[document.BodyStyle()];
    return body.hasBackground ? body.background : RGB(255, 255, 255);
}

void PaintHtml(const PaintView& view, const HtmlDocument& document, const HtmlLayout& layout, HtmlFonts& fonts) {
    ScopedBrush background(CreateSolidBrush(BackgroundOf(document)));
    FillRect(view.dc, &view.clip, background.get());
    ScopedSelection font(view.dc, GetStockObject(DEFAULT_GUI_FONT));
    SetBkMode(view.dc, TRANSPARENT);

    const std::wstring& content = document.Content();
    const std::vector<TextStyle>& styles = document.Styles();
    const std::vector<LayoutLine>& lines = layout.Lines();
    const std::vector<LayoutPiece>& pieces = layout.Pieces();
    int bottom = view.clip.bottom + view.scrollY;
    for (size_t index = layout.LineAt(view.clip.top + view.scrollY); index < lines.size(); ++index) {
        const LayoutLine& line = lines[index];
        if (line.y >= bottom) break;
        int top = line.y - view.scrollY;
        for (uint32_t p = line.firstPiece; p < layout.PieceEnd(index); ++p) {
            const LayoutPiece& piece = pieces[p];
            const TextStyle& style = styles[piece.style < styles.size() ? piece.style : 0];
            const StyleFont& pieceFont = fonts.Fallback(fonts.ForStyle(piece.style, styles), piece.fallback);
            SetTextColor(view.dc, style.colour);
            RECT box = {view.margin + piece.x, top, view.margin + piece.x + piece.width, top + line.Height()};
            if (style.hasBackground) SetBkColor(view.dc, style.background);
            fonts.Draw(view.dc, box.left, top + line.ascent - pieceFont.ascent, style.hasBackground ? &box : nullptr,
                       pieceFont, &content[piece.start], static_cast<int>(piece.length));
        }
    }
}
