#include "mobile/html_painter.h"

#include <optional>

#include "app/scoped_handles.h"

COLORREF BackgroundOf(const HtmlDocument& document) {
    const TextStyle& body = document.Styles()[document.BodyStyle()];
    return body.hasBackground ? body.background : RGB(255, 255, 255);
}

void PaintHtml(const PaintView& view, const HtmlDocument& document, const HtmlLayout& layout, HtmlFonts& fonts) {
    ScopedBrush background(CreateSolidBrush(BackgroundOf(document)));
    FillRect(view.dc, &view.clip, background.get());
    SetBkMode(view.dc, TRANSPARENT);

    const std::wstring& content = document.Content();
    const std::vector<TextStyle>& styles = document.Styles();
    const std::vector<LayoutLine>& lines = layout.Lines();
    const std::vector<LayoutPiece>& pieces = layout.Pieces();
    int bottom = view.clip.bottom + view.scrollY;
    // Selecting a font costs more than drawing a short piece: the first piece's
    // font is selected (the DC's own is put back at the end), then only a change.
    std::optional<ScopedSelection> fontSelection;
    HFONT selected = nullptr;
    for (size_t index = layout.LineAt(view.clip.top + view.scrollY); index < lines.size(); ++index) {
        const LayoutLine& line = lines[index];
        if (line.y >= bottom) break;
        int top = line.y - view.scrollY;
        for (uint32_t p = line.firstPiece; p < layout.PieceEnd(index); ++p) {
            const LayoutPiece& piece = pieces[p];
            const TextStyle& style = styles[piece.style < styles.size() ? piece.style : 0];
            const StyleFont& pieceFont = fonts.ForStyle(piece.style, styles);
            if (pieceFont.font != selected) {
                if (fontSelection)
                    SelectObject(view.dc, pieceFont.font);
                else
                    fontSelection.emplace(view.dc, pieceFont.font);
                selected = pieceFont.font;
            }
            SetTextColor(view.dc, style.colour);
            RECT box = {view.margin + piece.x, top, view.margin + piece.x + piece.width, top + line.Height()};
            UINT options = 0;
            if (style.hasBackground) {
                SetBkColor(view.dc, style.background);
                options = ETO_OPAQUE;
            }
            ExtTextOutW(view.dc, box.left, top + line.ascent - pieceFont.ascent, options, &box,
                        &content[piece.start], piece.length, nullptr);
        }
    }
}
