#pragma once
#include <windows.h>

// Vertical scrolling of a dialog taller than the screen: the dialog's
// contents, child controls included, move under its own scroll bar.
class FormScroller {
public:
    // Records the dialog's full height (its window height before the device
    // resizes it) and starts at the top, with the range of its present size.
    void Start(HWND dialog);
    // WM_SIZE: the range becomes what does not fit; the bar goes back to 0
    // while the contents stay where they are.
    void OnSize(int clientHeight);
    // WM_VSCROLL: line and page steps and thumb positions within the range.
    void OnScroll(int request, int thumbPosition);
    // Back to the top (DM_RESETSCROLL).
    void Reset();

    int Offset() const { return offset; }
    int Range() const { return fullHeight > visibleHeight ? fullHeight - visibleHeight : 0; }

private:
    void MoveTo(int newOffset);

    HWND dialog = nullptr;
    int fullHeight = 0;
    int visibleHeight = 0;
    int offset = 0;
};
