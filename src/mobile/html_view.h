#pragma once
// The state behind one viewer window: its document, the lines laid out to the
// inner window's width, the fonts and the scroll position.
// The document, the layout, the scroll position and the scroll bar's state
// change at once; the pixels and the scroll bar's picture follow in frames, at
// most one every FRAME_MS, so a flood of lines that each scroll to the end
// costs one scroll and one paint per frame, not one per line. The first change
// after a quiet spell is drawn with the next paint, without waiting for a
// timer; a hidden view draws nothing until it is shown.
#include <windows.h>

#include <string>

#include "mobile/html_document.h"
#include "mobile/html_fonts.h"
#include "mobile/html_layout.h"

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

    // Brings the screen and the scroll bar's picture up to the document and
    // the scroll position when a frame is due (FRAME_TIMER fired, or the pane
    // is about to be painted).
    void DrawDueFrame();

    static constexpr int MARGIN = 2;
    static constexpr UINT_PTR FRAME_TIMER = 2;
    static constexpr UINT FRAME_MS = 40;

private:
    // What the scroll bar shows: its thumb and its state bits.
    struct BarPicture {
        int thumbTop = 0;
        int thumbBottom = 0;
        DWORD state = 0;
        bool operator==(const BarPicture& other) const {
            return thumbTop == other.thumbTop && thumbBottom == other.thumbBottom && state == other.state;
        }
    };

    int MaxScroll() const;
    SCROLLINFO ScrollBarState() const;
    static bool BarDisabledFor(const SCROLLINFO& info);
    void GiveScrollBar(const SCROLLINFO& info);
    BarPicture CurrentBarPicture() const;
    void RedrawChangedScrollBar();
    int LineStep() const;
    void UpdateScrollBar();
    void Relayout();
    void ScheduleFrame();
    void DrawFrame();
    void UpdateScreen();
    void InvalidateAll();

    HWND pane_;
    HtmlDocument document_;
    HtmlFonts fonts_;
    HtmlLayout layout_;
    int viewWidth_ = 0;
    int viewHeight_ = 0;
    int scrollY_ = 0;
    bool barDisabled_ = false;  // as last given to the bar; a new bar is enabled
    BarPicture drawnBar_;       // as last drawn by this view
    // What the pane's pixels show: the document scrolled to shownY_. Parts of
    // the document that changed since, in document y, are pending.
    int shownY_ = 0;
    int pendingTop_ = 0;
    int pendingBottom_ = 0;
    bool frameDue_ = false;    // a paint or FRAME_TIMER will draw the next frame
    bool frameTimer_ = false;  // FRAME_TIMER is running
    DWORD lastFrame_ = 0;      // GetTickCount() when the last frame was drawn
};
