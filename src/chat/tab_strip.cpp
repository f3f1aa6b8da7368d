// The strip of tab labels above the views: a static control whose painting is
// our own; taps reach the main window, which passes their x to StripClick.
#include "base/font.h"
#include "chat/chat_tabs.h"

namespace {

// Colours of the strip background, the selected label's border, fill and right-hand shadow, the
// unselected label fill, and the text of unread and read tabs.
const COLORREF STRIP_BACKGROUND = RGB(228, 235, 235);
const COLORREF SELECTED_EDGE = RGB(156, 155, 145);
const COLORREF SELECTED_FILL = RGB(253, 253, 253);
const COLORREF SELECTED_SHADOW = RGB(204, 201, 205);
const COLORREF LABEL_FILL = RGB(206, 219, 219);
const COLORREF UNREAD_TEXT = RGB(255, 0, 0);
const COLORREF LABEL_TEXT = RGB(0, 0, 0);

void Line(HDC dc, int x1, int y1, int x2, int y2) {
    MoveToEx(dc, x1, y1, nullptr);
    LineTo(dc, x2, y2);
}

// Each fill creates its own brush and frees it on return.
void Fill(HDC dc, const RECT& area, COLORREF colour) {
    ScopedBrush brush(CreateSolidBrush(colour));
    FillRect(dc, &area, brush.get());
}

}  // namespace

// Only painting and destruction are handled by the strip's own code.
const TabStripControl::Route TabStripControl::MESSAGE_MAP[] = {
    {WM_PAINT, &TabStripControl::OnPaint},
    {WM_DESTROY, &TabStripControl::OnDestroy},
};

LRESULT TabStripControl::OnPaint(WPARAM, LPARAM) {
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(window, &paint);
    if (dc) tabs_.PaintStrip(dc);
    EndPaint(window, &paint);
    return 0;
}

LRESULT TabStripControl::OnDestroy(WPARAM, LPARAM) {
    // Destroying the strip frees the label font, forgets the strip handle and empties the tab
    // count.
    tabs_.OnStripDestroyed();
    return 0;
}

HWND ChatTabs::CreateStrip(HWND parent, int controlId) {
    // The strip takes the host's width at creation and is 19 pixels high.
    strip = CreateWindowExW(0, L"STATIC", L"", WS_CHILD | WS_VISIBLE, 0, 0, owner->ClientSize().cx, STRIP_HEIGHT, parent,
                            reinterpret_cast<HMENU>(static_cast<INT_PTR>(controlId)), GetModuleHandleW(nullptr),
                            nullptr);
    if (!strip) return nullptr;
    // Subclassing routes WM_PAINT to PaintStrip; the Verdana font is 10 pixels of character
    // height.
    stripControl.Subclass(strip);
    labelFont = CreateFaceFont(L"Verdana", -10);
    return strip;
}

void ChatTabs::OnStripDestroyed() {
    labelFont.reset();
    strip = nullptr;
    count = 0;
}

int ChatTabs::FirstLabelStart() const {
    // Labels start 2 pixels in. When the selected label would end past the right edge, all labels
    // shift left: three 44-pixel labels with the third selected and a width of 120 give an extent
    // of 137 and a start of -17.
    if (count == 0) return 2;
    // With no active tab, the last tab is kept in view.
    unsigned selected = count - 1;
    for (unsigned i = 0; i < count; ++i) {
        if (entries[i].active) {
            selected = i;
            break;
        }
    }
    int extent = 2;
    for (unsigned i = 0; i <= selected; ++i) extent += entries[i].labelWidth + 1;
    int width = owner->ClientSize().cx;
    return extent <= width ? 2 : width - extent;
}

void ChatTabs::StripClick(int x) {
    int start = FirstLabelStart();
    for (unsigned i = 0; i < count; ++i) {
        int width = entries[i].labelWidth;
        // A label's hit range runs inclusively from start to start + width + 1. With start 2 and
        // width 34 that is 2..37; the next label starts at 37, so the shared x goes to the left
        // label.
        if (start <= x && x <= start + width + 1) {
            SelectTab(i);
            return;
        }
        start += width + 1;
    }
}

void ChatTabs::RedrawStrip() const {
    // Invalidates without erasing, because PaintStrip fills the whole client area itself.
    if (strip) InvalidateRect(strip, nullptr, FALSE);
}

void ChatTabs::PaintStrip(HDC dc) const {
    RECT client = {};
    GetClientRect(strip, &client);
    Fill(dc, client, STRIP_BACKGROUND);
    ScopedSelection font(dc, labelFont.get());
    int oldMode = SetBkMode(dc, TRANSPARENT);
    COLORREF oldColour = GetTextColor(dc);
    ScopedPen edge(CreatePen(PS_SOLID, 0, SELECTED_EDGE));
    ScopedPen shadow(CreatePen(PS_SOLID, 0, SELECTED_SHADOW));
    // The black pen is selected before the edge and shadow pens are swapped in. This scoped
    // selection is destroyed before those pens, so the original pen is back before they are
    // deleted.
    ScopedSelection pen(dc, GetStockObject(BLACK_PEN));

    int start = FirstLabelStart();
    for (unsigned i = 0; i < count; ++i) {
        const ChatTab& tab = entries[i];
        // Labels span y 2 to 18; the selected label reaches 19, over the base line drawn at 18, so
        // it looks joined to the view below.
        RECT label = {start, 2, start + tab.labelWidth, 18};
        if (tab.active) {
            SelectObject(dc, edge.get());
            Line(dc, 0, 18, owner->ClientSize().cx, 18);
            label.bottom = 19;
            Fill(dc, label, SELECTED_FILL);
            Line(dc, label.left, 3, label.left, 19);
            Line(dc, label.right - 1, 3, label.right - 1, 19);
            Line(dc, label.left + 1, 2, label.right - 1, 2);
            SelectObject(dc, shadow.get());
            Line(dc, label.right, 4, label.right, 18);
        } else {
            Fill(dc, label, LABEL_FILL);
        }
        // Text starts 2 pixels inside the label, and DrawTextW clips it to the label's rectangle.
        label.left += 2;
        SetTextColor(dc, tab.unread ? UNREAD_TEXT : LABEL_TEXT);
        DrawTextW(dc, tab.name.c_str(), static_cast<int>(tab.name.size()), &label,
                  DT_SINGLELINE | DT_VCENTER | DT_LEFT | DT_NOPREFIX);
        start += tab.labelWidth + 1;
    }
    // Restores the text colour and background mode that were in force before painting.
    SetTextColor(dc, oldColour);
    SetBkMode(dc, oldMode);
}
