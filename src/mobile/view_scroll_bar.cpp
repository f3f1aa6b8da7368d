/*
 * Maps a scroll extent to the thumb's place in a track and back, and paints the strip. ThumbOf and
 * PositionForThumbTop share ThumbHeight and Fits, so a drag and the drawn thumb agree on size and
 * travel.
 */
#include "mobile/view_scroll_bar.h"

#include <algorithm>

namespace {

int ThumbHeight(const ScrollExtent& extent, int trackHeight) {
    // Computed in 64 bits: track 200, page 100, total 1000 gives 20, then held between
    // MIN_THUMB_HEIGHT (or the track, if shorter) and the whole track.
    long long height = static_cast<long long>(trackHeight) * extent.page / extent.total;
    return static_cast<int>(std::clamp<long long>(height, std::min(MIN_THUMB_HEIGHT, trackHeight), trackHeight));
}

bool Fits(const ScrollExtent& extent) { return extent.total <= extent.page || extent.total <= 0; }

}  // namespace

BarThumb ThumbOf(const ScrollExtent& extent, int trackHeight) {
    if (Fits(extent) || trackHeight <= 0) return BarThumb{};
    int height = ThumbHeight(extent, trackHeight);
    int range = extent.total - extent.page;
    int position = std::clamp(extent.position, 0, range);
    int top = static_cast<int>(static_cast<long long>(trackHeight - height) * position / range);
    return BarThumb{top, top + height};
}

int PositionForThumbTop(const ScrollExtent& extent, int trackHeight, int thumbTop) {
    if (Fits(extent) || trackHeight <= 0) return 0;
    int travel = trackHeight - ThumbHeight(extent, trackHeight);
    if (travel <= 0) return 0;
    int range = extent.total - extent.page;
    long long position = static_cast<long long>(std::clamp(thumbTop, 0, travel)) * range;
    // Rounds to nearest: thumbTop 90 with travel 180 and range 900 gives (81000 + 90) / 180 = 450.
    return static_cast<int>((position + travel / 2) / travel);
}

void PaintScrollBar(HDC dc, const RECT& strip, const BarThumb& thumb) {
    FillRect(dc, &strip, GetSysColorBrush(COLOR_SCROLLBAR));
    if (!thumb.Shown()) return;
    RECT box = {strip.left + 3, strip.top + thumb.top + 1, strip.right - 3, strip.top + thumb.bottom - 1};
    // A strip 6 pixels wide or less cannot hold the inset thumb, which then fills the strip's full
    // width.
    if (box.right <= box.left) box = {strip.left, strip.top + thumb.top, strip.right, strip.top + thumb.bottom};
    FillRect(dc, &box, GetSysColorBrush(COLOR_BTNSHADOW));
}
