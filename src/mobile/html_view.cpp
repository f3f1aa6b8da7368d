#include "mobile/html_view.h"

#include <algorithm>

HtmlView::HtmlView(HWND pane) : pane_(pane) {
    RECT client = {};
    GetClientRect(pane_, &client);
    viewWidth_ = client.right;
    viewHeight_ = client.bottom;
    layout_.Reset(viewWidth_ - 2 * MARGIN);
}

void HtmlView::Clear() {
    document_.Clear();
    fonts_.ForgetStyles();
    layout_.Reset(viewWidth_ - 2 * MARGIN);
    scrollY_ = 0;
    selectedLink_ = -1;
    UpdateScrollBar();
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
    textGrew_ = true;
    layout_.Extend(document_, fonts_);
    UpdateScrollBar();
    if (pendingTop_ >= pendingBottom_) pendingTop_ = changedFrom;
    pendingTop_ = std::min(pendingTop_, changedFrom);
    pendingBottom_ = std::max(pendingBottom_, layout_.TotalHeight());
    ScheduleFrame();
}

void HtmlView::Resize(int width, int height) {
    bool widthChanged = width != viewWidth_;
    viewWidth_ = width;
    viewHeight_ = height;
    barNow_ = true;
    if (widthChanged) Relayout();
    ScrollTo(scrollY_);
    UpdateScrollBar();
}

void HtmlView::Relayout() {
    layout_.Reset(viewWidth_ - 2 * MARGIN);
    layout_.Extend(document_, fonts_);
    InvalidateAll();
}

PaintView HtmlView::PaintAt(HDC dc, const RECT& clip, int scrollY) const {
    PaintView view{dc, clip, scrollY, MARGIN};
    if (selectedLink_ >= 0) {
        view.selectedStart = document_.Links()[selectedLink_].start;
        view.selectedEnd = document_.Links()[selectedLink_].end;
    }
    return view;
}

void HtmlView::Paint(HDC dc, const RECT& clip) {
    PaintHtml(PaintAt(dc, clip, shownY_), document_, layout_, fonts_);
}

void HtmlView::PaintCurrent(HDC dc, const RECT& clip) {
    PaintHtml(PaintAt(dc, clip, scrollY_), document_, layout_, fonts_);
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

void HtmlView::ScrollToThumb() {
    SCROLLINFO info = {};
    info.cbSize = sizeof(info);
    info.fMask = SIF_TRACKPOS;
    if (GetScrollInfo(pane_, SB_VERT, &info)) ScrollTo(info.nTrackPos);
}

void HtmlView::ScrollTo(int y) {
    int target = std::clamp(y, 0, MaxScroll());
    if (target == scrollY_) return;
    if (target != MaxScroll()) barNow_ = true;  // following the end is part of the text coming in
    scrollY_ = target;
    GiveScrollBar(ScrollBarState());  // whoever scrolls reads the new position back at once
    ScheduleFrame();
}

// After a quiet spell the frame comes with the next paint, which a pixel of
// the pane marked for painting brings as soon as the thread is back in its
// loop (a timer would cost three more calls to the window server: set, fire,
// kill); within FRAME_MS of the last frame it waits for the rest of the
// interval. A hidden view schedules nothing: showing it paints it whole.
void HtmlView::ScheduleFrame() {
    if (frameDue_) return;  // the frame already due covers this change too
    if (!IsWindowVisible(pane_)) {
        ForgetScreen();
        return;
    }
    DWORD sinceLast = GetTickCount() - lastFrame_;
    if (sinceLast >= FRAME_MS && viewWidth_ > 0 && viewHeight_ > 0) {
        RECT corner = {0, 0, 1, 1};
        InvalidateRect(pane_, &corner, FALSE);
        frameDue_ = true;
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

void HtmlView::DrawFrame() {
    if (frameTimer_) KillTimer(pane_, FRAME_TIMER);
    frameDue_ = frameTimer_ = false;
    lastFrame_ = GetTickCount();
    UpdateScreen();
    GiveScrollBar(ScrollBarState());
    RedrawChangedScrollBar();
    textGrew_ = barNow_ = false;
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
    pendingTop_ = pendingBottom_ = 0;
}

void HtmlView::UpdateScreen() {
    int delta = shownY_ - scrollY_;
    shownY_ = scrollY_;
    if (delta != 0 && std::abs(delta) < viewHeight_)
        ScrollWindowEx(pane_, 0, delta, nullptr, nullptr, nullptr, nullptr, SW_INVALIDATE);
    else if (delta != 0)
        InvalidateRect(pane_, nullptr, FALSE);
    RECT changed = {0, pendingTop_ - scrollY_, viewWidth_, pendingBottom_ - scrollY_};
    if (changed.bottom > changed.top && changed.bottom > 0 && changed.top < viewHeight_)
        InvalidateRect(pane_, &changed, FALSE);
    pendingTop_ = pendingBottom_ = 0;
}

SCROLLINFO HtmlView::ScrollBarState() const {
    SCROLLINFO info = {};
    info.cbSize = sizeof(info);
    info.fMask = SIF_ALL | SIF_DISABLENOSCROLL;
    info.nMax = std::max(0, layout_.TotalHeight() - 1);
    info.nPage = static_cast<UINT>(std::max(0, viewHeight_));
    info.nPos = scrollY_;
    return info;
}

// The bar is greyed out while the whole document fits in the view.
bool HtmlView::BarDisabledFor(const SCROLLINFO& info) {
    return info.nMax <= std::max(static_cast<int>(info.nPage) - 1, 0);
}

void HtmlView::UpdateScrollBar() {
    // The bar's state follows the text at once; drawing it costs far more than
    // a line of text, so its picture waits for the frame. Greying it out or
    // back is drawn at once, so that change waits for the frame too: a
    // document reset in a flood fills the view again long before.
    ScheduleFrame();
    SCROLLINFO info = ScrollBarState();
    if (frameDue_ && BarDisabledFor(info) != barDisabled_) return;
    GiveScrollBar(info);
}

void HtmlView::GiveScrollBar(const SCROLLINFO& info) {
    bool disabled = BarDisabledFor(info);
    SetScrollInfo(pane_, SB_VERT, &info, FALSE);
    if (disabled != barDisabled_) drawnBar_ = CurrentBarPicture();  // drawn at once, thumb and all
    barDisabled_ = disabled;
}

HtmlView::BarPicture HtmlView::CurrentBarPicture() const {
    SCROLLBARINFO bar = {};
    bar.cbSize = sizeof(bar);
    if (!GetScrollBarInfo(pane_, OBJID_VSCROLL, &bar)) return BarPicture{};
    return BarPicture{bar.xyThumbTop, bar.xyThumbBottom, bar.rgstate[0]};
}

void HtmlView::RedrawChangedScrollBar() {
    BarPicture picture = CurrentBarPicture();
    if (picture == drawnBar_) return;
    DWORD sinceDrawn = GetTickCount() - lastBarDraw_;
    if (textGrew_ && !barNow_ && sinceDrawn < BAR_SETTLE_MS) {
        if (!barTimer_ && SetTimer(pane_, BAR_TIMER, BAR_SETTLE_MS - sinceDrawn, nullptr)) barTimer_ = true;
        if (barTimer_) return;
    }
    DrawBar(picture);
}

void HtmlView::DrawSettledBar() {
    KillTimer(pane_, BAR_TIMER);
    barTimer_ = false;
    BarPicture picture = CurrentBarPicture();
    if (picture != drawnBar_) DrawBar(picture);
}

void HtmlView::DrawBar(const BarPicture& picture) {
    if (barTimer_) KillTimer(pane_, BAR_TIMER);
    barTimer_ = false;
    drawnBar_ = picture;
    lastBarDraw_ = GetTickCount();
    SendMessageW(pane_, WM_NCPAINT, 1, 0);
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
