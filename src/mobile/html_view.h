#pragma once
// The state behind one viewer window: its document, the lines laid out to the
// inner window's width, the fonts and the scroll position.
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
    void Paint(HDC dc, const RECT& clip);

    enum class Step { LineUp, LineDown, PageUp, PageDown, Top, Bottom };
    void Scroll(Step step);
    void ScrollTo(int y);
    void ScrollToThumb();  // follows the scroll bar's thumb while it is dragged
    int ScrollY() const { return scrollY_; }

    // The visible text, "\r\n" for each line break.
    size_t TextLength() const;
    size_t CopyText(wchar_t* buffer, size_t capacity) const;

    // The scroll bar's delayed redraw is due (SCROLL_BAR_TIMER fired).
    void RedrawScrollBar();

    static constexpr int MARGIN = 2;
    static constexpr UINT_PTR SCROLL_BAR_TIMER = 1;
    static constexpr UINT SCROLL_BAR_DELAY_MS = 100;

private:
    int MaxScroll() const;
    int LineStep() const;
    void UpdateScrollBar();
    void Relayout();

    HWND pane_;
    HtmlDocument document_;
    HtmlFonts fonts_;
    HtmlLayout layout_;
    int viewWidth_ = 0;
    int viewHeight_ = 0;
    int scrollY_ = 0;
    bool scrollBarDue_ = false;
};
