#pragma once
// The state behind one viewer window: its document, the lines laid out to the
// inner window's width, the fonts and the scroll position.
// The document, the layout and the scroll position change at once; the pixels
// follow a moment later (SCREEN_TIMER), so a flood of lines that each scroll
// to the end costs one scroll and one paint per interval, not one per line.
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

    // The scroll bar's delayed redraw is due (SCROLL_BAR_TIMER fired).
    void RedrawScrollBar();
    // Brings the screen up to the document and the scroll position (SCREEN_TIMER fired).
    void UpdateScreen();

    static constexpr int MARGIN = 2;
    static constexpr UINT_PTR SCROLL_BAR_TIMER = 1;
    static constexpr UINT SCROLL_BAR_DELAY_MS = 100;
    static constexpr UINT_PTR SCREEN_TIMER = 2;
    static constexpr UINT SCREEN_DELAY_MS = 40;

private:
    int MaxScroll() const;
    SCROLLINFO ScrollBarState() const;
    static bool BarDisabledFor(const SCROLLINFO& info);
    void GiveScrollBar(const SCROLLINFO& info);
    int LineStep() const;
    void UpdateScrollBar();
    void Relayout();
    int LinkAt(int x, int y);
    bool Follow(const LinkSpan& link);
    void ShowLine(size_t line);
    PaintView PaintAt(HDC dc, const RECT& clip, int scrollY) const;
    void ScheduleScreenUpdate();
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
    bool scrollBarDue_ = false;
    bool barDisabled_ = false;  // as last given to the bar; a new bar is enabled
    // What the pane's pixels show: the document scrolled to shownY_. Parts of
    // the document that changed since, in document y, are pending.
    int shownY_ = 0;
    int pendingTop_ = 0;
    int pendingBottom_ = 0;
    bool screenDue_ = false;
};
