#pragma once
// Draws the lines of the viewer that fall into a rectangle of its window,
// with the list markers before their lines.
#include <windows.h>

#include "mobile/html_document.h"
#include "mobile/html_fonts.h"
#include "mobile/html_layout.h"

struct PaintView {
    HDC dc;
    RECT clip;      // window coordinates to fill
    int scrollY;    // document y at the window's top
    int margin;     // left margin in pixels
    // Content drawn as selected (the focused link): [start, end), empty for none.
    uint32_t selectedStart = 0;
    uint32_t selectedEnd = 0;
};

void PaintHtml(const PaintView& view, const HtmlDocument& document, const HtmlLayout& layout, HtmlFonts& fonts);

// The colour behind the text: the body's background, white without one.
COLORREF BackgroundOf(const HtmlDocument& document);
