#include "mobile/html_view.h"

#include <algorithm>

#include "base/scoped_handles.h"

namespace {

RECT Intersection(const RECT& a, const RECT& b) {
    RECT both = {};
    IntersectRect(&both, &a, &b);
    return both;
}

}  // namespace

HtmlView::HtmlView(HWND pane) : pane_(pane), barWidth_(GetSystemMetrics(SM_CXVSCROLL)) {
    RECT client = {};
    GetClientRect(pane_, &client);
    viewWidth_ = client.right;
    viewHeight_ = client.bottom;
    layout_.Reset(TextWidth() - 2 * MARGIN);
}

void HtmlView::Clear() {
    document_.Clear();
    fonts_.ForgetStyles();
    layout_.Reset(TextWidth() - 2 * MARGIN);
    scrollY_ = 0;
    selectedLink_ = -1;
    InvalidateAll();
}

void HtmlView::AddStyleSheet(const std::wstring& sheet) {
    COLORREF before = BackgroundOf(document_);
    document_.AddStyleSheet(sheet);
    if (BackgroundOf(document_) != before) InvalidateAll();
}

void HtmlView::Append(const std::wstring& text, bool asHtml) {
    int changedFrom = layout_.Lines().empty() ? 0 : layout_.Lines().back().y;
    size_t before = document_.Content().size();
    document_.Append(text, asHtml);
    // Markup without text ("<span></span>") shows nothing new: nothing to draw.
    if (document_.Content().size() == before) return;
    layout_.Extend(document_, fonts_);
    if (pendingTop_ >= pendingBottom_) pendingTop_ = changedFrom;
    pendingTop_ = std::min(pendingTop_, changedFrom);
    pendingBottom_ = std::max(pendingBottom_, layout_.TotalHeight());
    ScheduleFrame(drawOnRequest_);
}

void HtmlView::Resize(int width, int height) {
    bool widthChanged = width != viewWidth_;
    viewWidth_ = width;
    viewHeight_ = height;
    if (widthChanged) Relayout();
    ScrollTo(scrollY_);
    InvalidateAll();  // the scroll bar's thumb follows the height too
}

void HtmlView::Relayout() {
    layout_.Reset(TextWidth() - 2 * MARGIN);
    layout_.Extend(document_, fonts_);
}

PaintView HtmlView::PaintAt(HDC dc, const RECT& clip, int scrollY) const {
    PaintView view{dc, clip, scrollY, MARGIN};
    if (selectedLink_ >= 0) {
        view.selectedStart = document_.Links()[selectedLink_].start;
        view.selectedEnd = document_.Links()[selectedLink_].end;
    }
    return view;
}

// The text within clip and the scroll bar beside it, as at scrollY.
void HtmlView::PaintAll(HDC dc, const RECT& clip, int scrollY) {
    RECT text = Intersection(clip, TextArea());
    if (!IsRectEmpty(&text)) PaintHtml(PaintAt(dc, text, scrollY), document_, layout_, fonts_);
    RECT strip = BarStrip();
    RECT barPart = Intersection(clip, strip);
    if (!IsRectEmpty(&barPart))
        PaintScrollBar(dc, strip, ThumbOf(ScrollExtent{layout_.TotalHeight(), viewHeight_, scrollY}, viewHeight_));
}

void HtmlView::Paint(HDC dc, const RECT& clip) {
    PaintAll(dc, clip, shownY_);
}

void HtmlView::PaintCurrent(HDC dc, const RECT& clip) {
    PaintAll(dc, clip, scrollY_);
}

// The link under a point of the pane (what the screen shows there), -1 for none.
int HtmlView::LinkAt(int x, int y) {
    int documentY = y + shownY_;
    size_t index = layout_.LineAt(documentY);
    const std::vector<LayoutLine>& lines = layout_.Lines();
    if (index >= lines.size() || documentY < lines[index].y) return -1;
    const std::wstring& content = document_.Content();
    for (uint32_t p = lines[index].firstPiece; p < layout_.PieceEnd(index); ++p) {
        const LayoutPiece& piece = layout_.Pieces()[p];
        int into = x - MARGIN - piece.x;
        if (into < 0 || into >= piece.width) continue;
        const StyleFont& font = fonts_.Fallback(fonts_.ForStyle(piece.style, document_.Styles()), piece.fallback);
        int before = into > 0 ? fonts_.FittingChars(font, &content[piece.start], static_cast<int>(piece.length), into) : 0;
        uint32_t offset = piece.start + std::min<uint32_t>(before, piece.length - 1);
        const std::vector<LinkSpan>& links = document_.Links();
        for (size_t i = 0; i < links.size(); ++i)
            if (links[i].start <= offset && offset < links[i].end) return static_cast<int>(i);
        return -1;
    }
    return -1;
}

bool HtmlView::FollowLinkAt(int x, int y) {
    int link = LinkAt(x, y);
    if (link < 0) return false;
    selectedLink_ = link;
    return FollowSelectedLink();
}

bool HtmlView::SelectLink(int direction) {
    const std::vector<LinkSpan>& links = document_.Links();
    auto lineTop = [&](size_t i) { return layout_.Lines()[layout_.LineOf(links[i].start)].y; };
    int chosen = -1;
    if (selectedLink_ >= 0) {
        chosen = selectedLink_ + direction;
    } else if (direction > 0) {  // the first one in view or below it
        for (size_t i = 0; i < links.size() && chosen < 0; ++i)
            if (lineTop(i) >= scrollY_) chosen = static_cast<int>(i);
    } else {  // the last one above the end of the view
        for (size_t i = links.size(); i > 0 && chosen < 0; --i)
            if (lineTop(i - 1) < scrollY_ + viewHeight_) chosen = static_cast<int>(i - 1);
    }
    while (chosen >= 0 && chosen < static_cast<int>(links.size()) && links[chosen].start >= links[chosen].end)
        chosen += direction;  // a link without text cannot be shown selected
    if (chosen < 0 || chosen >= static_cast<int>(links.size())) return false;
    selectedLink_ = chosen;
    ShowLine(layout_.LineOf(links[chosen].start));
    InvalidateAll();
    return true;
}

bool HtmlView::FollowSelectedLink() {
    if (selectedLink_ < 0) return false;
    LinkSpan link = document_.Links()[selectedLink_];
    selectedLink_ = -1;
    InvalidateAll();
    Follow(link);
    return true;
}

bool HtmlView::Follow(const LinkSpan& link) {
    uint32_t place = 0;
    if (link.target.size() < 2 || link.target[0] != L'#' || !document_.FindPlace(link.target.substr(1), place))
        return false;
    ScrollTo(layout_.Lines()[layout_.LineOf(place)].y);
    return true;
}

// Scrolls as little as it takes to have the line in view.
void HtmlView::ShowLine(size_t index) {
    const LayoutLine& line = layout_.Lines()[index];
    if (line.y < scrollY_) ScrollTo(line.y);
    else if (line.y + line.Height() > scrollY_ + viewHeight_) ScrollTo(line.y + line.Height() - viewHeight_);
}

int HtmlView::MaxScroll() const {
    return std::max(0, layout_.TotalHeight() - viewHeight_);
}

int HtmlView::LineStep() const {
    const std::vector<LayoutLine>& lines = layout_.Lines();
    size_t top = layout_.LineAt(scrollY_);
    int height = top < lines.size() ? lines[top].Height() : 0;
    return height > 0 ? height : 12;
}

void HtmlView::Scroll(Step step) {
    int page = std::max(1, viewHeight_ - LineStep());
    switch (step) {
    case Step::LineUp: ScrollTo(scrollY_ - LineStep()); break;
    case Step::LineDown: ScrollTo(scrollY_ + LineStep()); break;
    case Step::PageUp: ScrollTo(scrollY_ - page); break;
    case Step::PageDown: ScrollTo(scrollY_ + page); break;
    case Step::Top: ScrollTo(0); break;
    case Step::Bottom: ScrollTo(MaxScroll()); break;
    }
}

void HtmlView::ScrollTo(int y) {
    int target = std::clamp(y, 0, MaxScroll());
    if (target == scrollY_) return;
    scrollY_ = target;
    ScheduleFrame();
}

SCROLLINFO HtmlView::ScrollState() const {
    SCROLLINFO info = {};
    info.cbSize = sizeof(info);
    info.fMask = SIF_ALL;
    info.nMax = std::max(0, layout_.TotalHeight() - 1);
    info.nPage = static_cast<UINT>(std::max(0, viewHeight_));
    info.nPos = scrollY_;
    info.nTrackPos = scrollY_;
    return info;
}

bool HtmlView::Press(int x, int y) {
    if (x < TextWidth()) {
        FollowLinkAt(x, y);
        return false;
    }
    BarThumb thumb = ThumbOf(Extent(), viewHeight_);
    if (!thumb.Shown()) return false;
    if (y < thumb.top) Scroll(Step::PageUp);
    else if (y >= thumb.bottom) Scroll(Step::PageDown);
    else grabOffset_ = y - thumb.top;
    return grabOffset_ >= 0;
}

void HtmlView::DragThumb(int y) {
    if (grabOffset_ >= 0) ScrollTo(PositionForThumbTop(Extent(), viewHeight_, y - grabOffset_));
}

// After a quiet spell the frame comes with the next paint, which a pixel of
// the pane marked for painting brings as soon as the thread is back in its
// loop (a timer would cost three more calls to the window server: set, fire,
// kill), or, for text that came in, with the owner's request in a view that
// draws on request; within FRAME_MS of the last frame it waits for the rest of
// the interval. A hidden view schedules nothing: showing it paints it whole.
void HtmlView::ScheduleFrame(bool onRequest) {
    if (frameDue_) return;  // the frame already due covers this change too
    if (!IsWindowVisible(pane_)) {
        ForgetScreen();
        return;
    }
    DWORD sinceLast = GetTickCount() - lastFrame_;
    if (sinceLast >= FRAME_MS && viewWidth_ > 0 && viewHeight_ > 0) {
        frameDue_ = true;
        if (onRequest) return;
        RECT corner = {0, 0, 1, 1};
        InvalidateRect(pane_, &corner, FALSE);
        return;
    }
    UINT wait = sinceLast >= FRAME_MS ? USER_TIMER_MINIMUM : FRAME_MS - sinceLast;
    if (SetTimer(pane_, FRAME_TIMER, wait, nullptr))
        frameDue_ = frameTimer_ = true;
    else
        DrawFrame();  // no timer to be had: keep the screen right at once
}

void HtmlView::DrawDueFrame() {
    if (frameDue_) DrawFrame();
}

void HtmlView::DrawRequestedFrame() {
    if (frameDue_ && !frameTimer_) DrawFrame();
}

void HtmlView::PrepareForPaint() {
    if (!frameDue_) return;
    EndFrame();
    InvalidateChanges();
}

void HtmlView::EndFrame() {
    if (frameTimer_) KillTimer(pane_, FRAME_TIMER);
    frameDue_ = frameTimer_ = false;
    lastFrame_ = GetTickCount();
}

// Draws what changed since the last frame straight into the pane: the text
// moved by the scroll, the parts of the document that changed, the thumb.
// While a window of the thread waits for its paint (the pane, perhaps), the
// frame is left to that paint: moving the pixels on screen would move the
// pane's stale pixels out of the part to be painted.
void HtmlView::DrawFrame() {
    EndFrame();
    if (GetQueueStatus(QS_PAINT) & QS_PAINT) {
        InvalidateChanges();
        return;
    }
    ScopedWindowDC dc(pane_);
    if (!dc.get()) return;
    ScrollShownText(dc.get());
    PaintText(dc.get(), RECT{0, pendingTop_ - scrollY_, TextWidth(), pendingBottom_ - scrollY_});
    pendingTop_ = pendingBottom_ = 0;
    BarThumb thumb = ThumbOf(Extent(), viewHeight_);
    if (thumb != shownThumb_) PaintScrollBar(dc.get(), BarStrip(), thumb);
    shownThumb_ = thumb;
}

// Moves the text on screen to the scroll position and draws what comes into view.
void HtmlView::ScrollShownText(HDC dc) {
    int delta = shownY_ - scrollY_;
    if (delta == 0) return;
    shownY_ = scrollY_;
    RECT text = TextArea();
    HRGN uncovered = std::abs(delta) < viewHeight_ ? CreateRectRgn(0, 0, 0, 0) : nullptr;
    RECT exposed = text;
    if (uncovered && ScrollDC(dc, 0, delta, &text, &text, uncovered, nullptr)) GetRgnBox(uncovered, &exposed);
    PaintText(dc, exposed);
    if (uncovered) DeleteObject(uncovered);
}

// Marks what changed since the last frame for the next paint: the text moved
// by the scroll (the window moves its waiting parts with it), the parts of the
// document that changed, the scroll bar when its thumb moved.
void HtmlView::InvalidateChanges() {
    int delta = shownY_ - scrollY_;
    shownY_ = scrollY_;
    RECT text = TextArea();
    if (delta != 0 && std::abs(delta) < viewHeight_)
        ScrollWindowEx(pane_, 0, delta, &text, &text, nullptr, nullptr, SW_INVALIDATE);
    else if (delta != 0)
        InvalidateRect(pane_, &text, FALSE);
    RECT changed = Intersection(text, RECT{0, pendingTop_ - scrollY_, TextWidth(), pendingBottom_ - scrollY_});
    if (!IsRectEmpty(&changed)) InvalidateRect(pane_, &changed, FALSE);
    pendingTop_ = pendingBottom_ = 0;
    BarThumb thumb = ThumbOf(Extent(), viewHeight_);
    RECT strip = BarStrip();
    if (thumb != shownThumb_) InvalidateRect(pane_, &strip, FALSE);
    shownThumb_ = thumb;
}

// Draws the text of the area as the pane shows it now, and nothing outside it.
void HtmlView::PaintText(HDC dc, RECT area) {
    area = Intersection(area, TextArea());
    if (IsRectEmpty(&area)) return;
    SaveDC(dc);
    IntersectClipRect(dc, area.left, area.top, area.right, area.bottom);
    PaintHtml(PaintAt(dc, area, shownY_), document_, layout_, fonts_);
    RestoreDC(dc, -1);
}

// Everything on screen is redrawn at the next paint, at whatever shownY_ is
// then; the pending parts are covered by it.
void HtmlView::InvalidateAll() {
    InvalidateRect(pane_, nullptr, FALSE);
    ScheduleFrame();
}

// A hidden pane has no pixels to keep or move, and showing it paints all of
// it: it shows the document where it stands then, not where it stood before.
void HtmlView::ForgetScreen() {
    shownY_ = scrollY_;
    shownThumb_ = ThumbOf(Extent(), viewHeight_);
    pendingTop_ = pendingBottom_ = 0;
}

size_t HtmlView::TextLength() const {
    return document_.Content().size() + document_.BreakCount();
}

size_t HtmlView::CopyText(wchar_t* buffer, size_t capacity) const {
    if (capacity == 0) return 0;
    size_t written = 0;
    for (wchar_t c : document_.Content()) {
        bool lineBreak = c == HtmlDocument::LINE_BREAK;
        if (written + (lineBreak ? 2 : 1) >= capacity) break;
        if (lineBreak) buffer[written++] = L'\r';
        buffer[written++] = c == HtmlDocument::NO_BREAK_SPACE ? L' ' : c;
    }
    buffer[written] = L'\0';
    return written;
}
