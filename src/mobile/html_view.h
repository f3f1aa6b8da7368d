#pragma once
// The state behind one viewer window: its document, the lines laid out to the
// inner window's width, the fonts and the scroll position.
// The document, the layout, the scroll position and the scroll bar's state
// change at once; the pixels and the scroll bar's picture follow in frames, at
// most one every FRAME_MS, so a flood of lines that each scroll to the end
// costs one scroll and one paint per frame, not one per line. The first change
// after a quiet spell is drawn at once; a hidden view draws nothing until it is
// shown. The scroll bar is drawn again only when its picture changed; a change
// that only new text brought (the thumb shrinking by a pixel as a line comes
// in) waits until BAR_SETTLE_MS after the bar's last drawing, since drawing
// the bar costs many times a line.
#include <windows.h>

#include <string>

#include "mobile/html_document.h"
#include "mobile/html_fonts.h"
#include "mobile/html_layout.h"
#include "mobile/html_painter.h"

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
    void ScrollToThumb();  // follows the scroll bar's thumb while it is dragged
    int ScrollY() const { return scrollY_; }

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

    // Brings the screen and the scroll bar's picture up to the document and
    // the scroll position when a frame is due (FRAME_TIMER fired, or the pane
    // is about to be painted).
    void DrawDueFrame();
    // Draws the scroll bar if its picture is behind (BAR_TIMER fired).
    void DrawSettledBar();

    static constexpr int MARGIN = 2;
    static constexpr UINT_PTR FRAME_TIMER = 2;
    static constexpr UINT FRAME_MS = 40;
    static constexpr UINT_PTR BAR_TIMER = 3;
    static constexpr UINT BAR_SETTLE_MS = 3000;

private:
    // What the scroll bar shows: its thumb and its state bits.
    struct BarPicture {
        int thumbTop = 0;
        int thumbBottom = 0;
        DWORD state = 0;
        bool operator==(const BarPicture& other) const {
            return thumbTop == other.thumbTop && thumbBottom == other.thumbBottom && state == other.state;
        }
        bool operator!=(const BarPicture& other) const { return !(*this == other); }
    };

    int MaxScroll() const;
    SCROLLINFO ScrollBarState() const;
    static bool BarDisabledFor(const SCROLLINFO& info);
    void GiveScrollBar(const SCROLLINFO& info);
    BarPicture CurrentBarPicture() const;
    void RedrawChangedScrollBar();
    void DrawBar(const BarPicture& picture);
    int LineStep() const;
    void UpdateScrollBar();
    void Relayout();
    int LinkAt(int x, int y);
    bool Follow(const LinkSpan& link);
    void ShowLine(size_t line);
    PaintView PaintAt(HDC dc, const RECT& clip, int scrollY) const;
    void ScheduleFrame();
    void DrawFrame();
    void UpdateScreen();
    void ForgetScreen();
    void InvalidateAll();

    HWND pane_;
    HtmlDocument document_;
    HtmlFonts fonts_;
    HtmlLayout layout_;
    int viewWidth_ = 0;
    int viewHeight_ = 0;
    int scrollY_ = 0;
    int selectedLink_ = -1;  // index into the document's links
    bool barDisabled_ = false;  // as last given to the bar; a new bar is enabled
    BarPicture drawnBar_;       // as last drawn by this view
    DWORD lastBarDraw_ = 0;     // GetTickCount() then
    bool barTimer_ = false;     // BAR_TIMER is running
    // Since the last frame: text came in (a reset in a flood included); the
    // bar must follow at once (a new size, a scroll to another place than the end).
    bool textGrew_ = false;
    bool barNow_ = false;
    // What the pane's pixels show: the document scrolled to shownY_. Parts of
    // the document that changed since, in document y, are pending.
    int shownY_ = 0;
    int pendingTop_ = 0;
    int pendingBottom_ = 0;
    bool frameDue_ = false;    // FRAME_TIMER, or the paint when the view is shown, will draw the next frame
    bool frameTimer_ = false;  // FRAME_TIMER is running
    DWORD lastFrame_ = 0;      // GetTickCount() when the last frame was drawn
};
