#pragma once
// The viewer's own scroll bar: a plain strip at the right edge of its pane
// with a thumb, drawn with the text in the same frame. The window manager's
// bar is drawn apart from the text and costs many times a line of text to
// draw. This one has no arrow buttons: keys, the wheel and a drag of the thumb
// scroll, and a tap above or below the thumb scrolls a page. While the whole
// document fits, the strip shows no thumb (the bar is greyed out).
#include <windows.h>

struct ScrollExtent {
    int total = 0;     // the document's height
    int page = 0;      // the view's height
    int position = 0;  // the document y at the view's top
};

// Where the thumb lies within a track of the strip's height: [top, bottom);
// empty while the document fits.
struct BarThumb {
    int top = 0;
    int bottom = 0;
    bool Shown() const { return bottom > top; }
    bool operator==(const BarThumb& other) const { return top == other.top && bottom == other.bottom; }
    bool operator!=(const BarThumb& other) const { return !(*this == other); }
};

constexpr int MIN_THUMB_HEIGHT = 8;

BarThumb ThumbOf(const ScrollExtent& extent, int trackHeight);

// The scroll position that puts the thumb's top at thumbTop (clamped).
int PositionForThumbTop(const ScrollExtent& extent, int trackHeight, int thumbTop);

// Draws the strip: the track, and the thumb when shown.
void PaintScrollBar(HDC dc, const RECT& strip, const BarThumb& thumb);
