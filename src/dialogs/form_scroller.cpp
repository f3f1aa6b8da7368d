/*
 * Scrolls a dialog's contents vertically. Start records the full window height, and OnSize turns
 * each visible client height into a range. OnScroll and Reset both move through MoveTo, which
 * clamps the offset and shifts the children by the difference.
 */
#include "dialogs/form_scroller.h"

void FormScroller::Start(HWND window) {
    dialog = window;
    RECT frame;
    GetWindowRect(dialog, &frame);
    fullHeight = frame.bottom - frame.top;
    offset = 0;
    // The bar holds its range even when the device keeps the dialog's size.
    RECT client;
    GetClientRect(dialog, &client);
    OnSize(client.bottom);
}

void FormScroller::OnSize(int clientHeight) {
    visibleHeight = clientHeight;
    int range = Range();
    // The page is a tenth of the range. For example, a full height of 400 and a visible height of
    // 300 give a range of 100 and a page of 10.
    SCROLLINFO bar{sizeof bar, SIF_RANGE | SIF_PAGE | SIF_POS, 0, range, static_cast<UINT>(range / 10), 0, 0};
    SetScrollInfo(dialog, SB_VERT, &bar, TRUE);
}

void FormScroller::OnScroll(int request, int thumbPosition) {
    int range = Range();
    switch (request) {
    // A line is a hundredth of the range. Below a range of 100 the line step is 0, which MoveTo
    // ignores.
    case SB_LINEUP: MoveTo(offset - range / 100); break;
    case SB_LINEDOWN: MoveTo(offset + range / 100); break;
    case SB_PAGEUP: MoveTo(offset - range / 10); break;
    case SB_PAGEDOWN: MoveTo(offset + range / 10); break;
    // The thumb position arrives as 16 bits; the short cast reads them as signed before clamping.
    case SB_THUMBPOSITION: MoveTo(static_cast<short>(thumbPosition)); break;
    default: break;
    }
}

void FormScroller::Reset() {
    MoveTo(0);
    SetScrollPos(dialog, SB_VERT, 0, TRUE);
}

void FormScroller::MoveTo(int newOffset) {
    int range = Range();
    if (newOffset < 0) newOffset = 0;
    if (newOffset > range) newOffset = range;
    // The contents move up by the change: going from 0 to 30 scrolls the window by -30.
    int move = newOffset - offset;
    if (move == 0) return;
    offset = newOffset;
    SetScrollPos(dialog, SB_VERT, offset, TRUE);
    ScrollWindowEx(dialog, 0, -move, nullptr, nullptr, nullptr, nullptr,
                   SW_SCROLLCHILDREN | SW_INVALIDATE | SW_ERASE);
}
