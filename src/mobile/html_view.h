#pragma once
// The state behind one viewer window: its document, the lines laid out to the
// width left of the scroll bar, the fonts and the scroll position.
// The document, the layout and the scroll position change at once; the pixels
// (text and scroll bar, which the view draws itself at the pane's right edge)
// follow in frames, at most one every FRAME_MS, so a flood of lines that each
// scroll to the end costs one scroll and one paint per frame, not one per
// line. A frame draws straight into the pane: only what changed, the text
// moved up by a scroll. The first change after a quiet spell is drawn once the
// thread is back in its loop (the next paint), or, in a view that draws on
// request, when its owner asks (after the last change of what came in); a
// hidden view draws nothing until it is shown.
#include <windows.h>

#include <algorithm>
#include <string>

#include "mobile/html_document.h"
#include "mobile/html_fonts.h"
#include "mobile/html_layout.h"
#include "mobile/html_painter.h"
#include "mobile/view_scroll_bar.h"

class HtmlView {
public:
    explicit HtmlView(HWND pane);

    void Clear();
    void AddStyleSheet(const std::wstring& sheet);
    void Append(const std::wstring& text, bool asHtml);

    // The inner window changed size: re-lay out when the width changed.
    void Resize(int width, int height);
    // Paint draws what the screen shows now; PaintCurrent draws the document at
    // its current scroll position (for a picture of the whole view).
    void Paint(HDC dc, const RECT& clip);
    void PaintCurrent(HDC dc, const RECT& clip);

    enum class Step { LineUp, LineDown, PageUp, PageDown, Top, Bottom };
    void Scroll(Step step);
    void ScrollTo(int y);
    int ScrollY() const { return scrollY_; }
    // The bar's state as a scroll bar control gives it (SIF_ALL).
    SCROLLINFO ScrollState() const;

    // A press of the pointer at a point of the pane: above or below the thumb
    // it scrolls a page; on the thumb it takes the thumb, which then follows
    // DragThumb until ReleaseThumb (true: the caller captures the pointer);
    // on the text it follows a link there.
    bool Press(int x, int y);
    void DragThumb(int y);
    void ReleaseThumb() { grabOffset_ = -1; }

    // The visible text, "\r\n" for each line break.
    size_t TextLength() const;
    size_t CopyText(wchar_t* buffer, size_t capacity) const;
    const std::wstring& Title() const { return document_.Title(); }

    // Links within the document ("#place"): a tap on one follows it; the keys
    // move a selection from link to link (+1 the next, -1 the previous,
    // starting from the ones in view) and follow the selected one. Following
    // scrolls the place to the top of the view; a link elsewhere is not
    // followed. True when there was a link to select or follow.
    bool FollowLinkAt(int x, int y);
    bool SelectLink(int direction);
    bool FollowSelectedLink();
    bool HasSelectedLink() const { return selectedLink_ >= 0; }
    bool HasLinks() const { return !document_.Links().empty(); }

    // Brings the screen up to the document and the scroll position when a
    // frame is due (FRAME_TIMER fired, or the pane is about to be painted).
    void DrawDueFrame();
    // In a view that draws on request, text that comes in after a quiet spell
    // waits for DrawRequestedFrame instead of the next paint, with whatever
    // else changed meanwhile; changes within FRAME_MS of the last frame still
    // come with FRAME_TIMER.
    void SetDrawOnRequest(bool onRequest) { drawOnRequest_ = onRequest; }
    void DrawRequestedFrame();
    // The pane is about to be painted: a frame that is due comes with the paint.
    void PrepareForPaint();

    static constexpr int MARGIN = 2;
    static constexpr UINT_PTR FRAME_TIMER = 2;
    static constexpr UINT FRAME_MS = 40;

private:
    int MaxScroll() const;
    int TextWidth() const { return std::max(0, viewWidth_ - barWidth_); }
    RECT TextArea() const { return RECT{0, 0, TextWidth(), viewHeight_}; }
    RECT BarStrip() const { return RECT{TextWidth(), 0, viewWidth_, viewHeight_}; }
    ScrollExtent Extent() const { return ScrollExtent{layout_.TotalHeight(), viewHeight_, scrollY_}; }
    int LineStep() const;
    void Relayout();
    int LinkAt(int x, int y);
    bool Follow(const LinkSpan& link);
    void ShowLine(size_t line);
    PaintView PaintAt(HDC dc, const RECT& clip, int scrollY) const;
    void PaintAll(HDC dc, const RECT& clip, int scrollY);
    void ScheduleFrame(bool onRequest = false);
    void EndFrame();
    void DrawFrame();
    void ScrollShownText(HDC dc);
    void PaintText(HDC dc, RECT area);
    void InvalidateChanges();
    void ForgetScreen();
    void InvalidateAll();

    HWND pane_;
    HtmlDocument document_;
    HtmlFonts fonts_;
    HtmlLayout layout_;
    int barWidth_;
    int viewWidth_ = 0;  // the pane's client area, scroll bar included
    int viewHeight_ = 0;
    int scrollY_ = 0;
    int selectedLink_ = -1;  // index into the document's links
    int grabOffset_ = -1;    // while the thumb is dragged: the pointer's distance from its top
    // What the pane's pixels show: the document scrolled to shownY_ and the
    // thumb at shownThumb_. Parts of the document that changed since, in
    // document y, are pending.
    int shownY_ = 0;
    BarThumb shownThumb_;
    int pendingTop_ = 0;
    int pendingBottom_ = 0;
    bool drawOnRequest_ = false;
    bool frameDue_ = false;    // FRAME_TIMER, the next paint or the owner's request will draw the next frame
    bool frameTimer_ = false;  // FRAME_TIMER is running
    DWORD lastFrame_ = 0;      // GetTickCount() when the last frame was drawn
};
