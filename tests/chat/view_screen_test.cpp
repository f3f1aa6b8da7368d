/*
 * Checks that after lines arrive, after key scrolling, after a hidden view is shown again, and in
 * the mode where the view draws only when asked, the pixels on screen, scroll bar included, equal
 * a full fresh redraw. ScreenIsCurrent first requires that no message is queued for the pane. It
 * then compares one capture of the pane's whole window area with a second taken after a forced
 * synchronous repaint. Each doctest SUBCASE reruns the viewer setup, so every scenario starts from
 * an empty 150 by 80 view.
 */
#include <doctest/doctest.h>

#include <string>
#include <vector>

#include "chat/viewer_probe.h"

namespace {

// The inner window with its scroll bar as drawn on screen, 0x00BBGGRR pixels row by row.
using Picture = std::vector<COLORREF>;

// Copies the pane's window area through a memory bitmap and reads it pixel by pixel; using
// GetWindowDC rather than a client DC is what brings the frame and scroll bar into the picture.
Picture Capture(HWND pane) {
    RECT box = {};
    GetWindowRect(pane, &box);
    int width = box.right - box.left, height = box.bottom - box.top;
    HDC screen = GetWindowDC(pane);
    HDC dc = CreateCompatibleDC(screen);
    HBITMAP bitmap = CreateCompatibleBitmap(screen, width, height);
    HGDIOBJ old = SelectObject(dc, bitmap);
    BitBlt(dc, 0, 0, width, height, screen, 0, 0, SRCCOPY);
    Picture picture(static_cast<size_t>(width) * height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) picture[static_cast<size_t>(y) * width + x] = GetPixel(dc, x, y);
    SelectObject(dc, old);
    DeleteObject(bitmap);
    DeleteDC(dc);
    ReleaseDC(pane, screen);
    return picture;
}

// Nothing is left to draw, and the screen shows what drawing the whole inner
// window anew from the view's state shows.
bool ScreenIsCurrent(HWND view) {
    HWND pane = PaneOf(view);
    MSG pending;
    // PeekMessage also reports a pending WM_PAINT, so any invalid area still owed to the pane
    // counts as the screen being behind.
    if (PeekMessageW(&pending, pane, 0, 0, PM_NOREMOVE)) return false;
    Picture shown = Capture(pane);
    // RDW_UPDATENOW paints before returning, so the second capture shows what drawing everything
    // from scratch gives.
    RedrawWindow(pane, nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE | RDW_UPDATENOW);
    return Capture(pane) == shown;
}

// A chat line arriving at the end of the view, followed as the chat follows it.
void ArriveAndFollow(HWND view, int n) {
    Append(view, L"<span class=\"nick\">bob</span> line " + std::to_wstring(n) + L"<br>");
    // Scrolls the pane to its end after every line, which keeps the newest line in view as the
    // document grows.
    SendMessageW(PaneOf(view), WM_VSCROLL, SB_BOTTOM, 0);
}

// Forty lines in a row, then time for the frame that follows them.
void Burst(HWND view) {
    for (int n = 0; n < 40; ++n) ArriveAndFollow(view, n);
    LetFramePass();
}

}  // namespace

TEST_CASE("the screen catches up with the document and the scroll position within a frame, scroll bar included") {
    Viewer viewer(150, 80);
    HWND view = viewer.window;
    LetFramePass();

    SUBCASE("a burst of lines") {
        Burst(view);
        CHECK(ScreenIsCurrent(view));
    }
    SUBCASE("lines now and then, each after a quiet spell") {
        for (int n = 0; n < 12; ++n) {
            // Waiting longer than a frame between lines makes each one land after the view has
            // gone quiet, rather than inside a burst.
            Sleep(HtmlView::FRAME_MS + 10);
            ArriveAndFollow(view, n);
            PumpMessages();
        }
        CHECK(ScreenIsCurrent(view));
    }
    SUBCASE("lines now and then in a view that draws on request, each drawn when asked") {
        SendMessageW(view, VIEWER_DRAW_ON_REQUEST, TRUE, 0);
        for (int n = 0; n < 12; ++n) {
            Sleep(HtmlView::FRAME_MS + 10);
            ArriveAndFollow(view, n);
            SendMessageW(view, VIEWER_DRAW_CHANGES, 0, 0);
            CAPTURE(n);
            CHECK(ScreenIsCurrent(view));
        }
    }
    SUBCASE("a part of the pane waiting for its paint when a line scrolls the view") {
        SendMessageW(view, VIEWER_DRAW_ON_REQUEST, TRUE, 0);
        Burst(view);
        // A hand-made invalid area still waits for its paint when the next line scrolls the view;
        // after the requested draw and the pump, the whole pane must match.
        RECT part = {10, 10, 60, 30};
        InvalidateRect(PaneOf(view), &part, FALSE);
        Sleep(HtmlView::FRAME_MS + 10);
        ArriveAndFollow(view, 99);
        SendMessageW(view, VIEWER_DRAW_CHANGES, 0, 0);
        PumpMessages();
        CHECK(ScreenIsCurrent(view));
    }
    SUBCASE("keys scroll back through the text") {
        Burst(view);
        for (WPARAM key : {VK_PRIOR, VK_UP, VK_HOME}) {
            SendMessageW(PaneOf(view), WM_KEYDOWN, key, 0);
            LetFramePass();
            CHECK(ScreenIsCurrent(view));
        }
    }
    SUBCASE("a hidden view draws what it missed once it is shown") {
        ShowWindow(view, SW_HIDE);
        Burst(view);
        ShowWindow(view, SW_SHOW);
        LetFramePass();
        CHECK(ScreenIsCurrent(view));
    }
    SUBCASE("markup without text draws nothing") {
        Burst(view);
        Append(view, L"<span></span>");
        MSG pending;
        // An empty span adds nothing visible, so not even a paint may be queued for the pane.
        CHECK_FALSE(PeekMessageW(&pending, PaneOf(view), 0, 0, PM_NOREMOVE));
    }
}
