#pragma once
// A viewer window for a test, and reading it from outside, as automation
// does: its text, its inner window's scroll state (which it answers as its
// scroll bar would) and its pixels.
#include <doctest/doctest.h>
#include <windows.h>

#include <string>
#include <vector>

#include "chat/chat_document.h"
#include "mobile/html_view.h"
#include "mobile/html_viewer.h"

inline std::wstring ViewText(HWND view) {
    LRESULT length = SendMessageW(view, WM_GETTEXTLENGTH, 0, 0);
    std::wstring text(static_cast<size_t>(length) + 1, L'\0');
    LRESULT copied = SendMessageW(view, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(&text[0]));
    text.resize(static_cast<size_t>(copied));
    return text;
}

inline HWND PaneOf(HWND view) { return GetWindow(view, GW_CHILD); }

inline SCROLLINFO ScrollState(HWND view) {
    SCROLLINFO info = {};
    info.cbSize = sizeof(info);
    info.fMask = SIF_ALL;
    SendMessageW(PaneOf(view), SBM_GETSCROLLINFO, 0, reinterpret_cast<LPARAM>(&info));
    return info;
}

inline void PumpMessages();

// Runs the thread's messages once the next frame is due, so that the screen
// and the scroll bar have caught up with the document.
inline void LetFramePass() {
    Sleep(HtmlView::FRAME_MS + 30);
    PumpMessages();
}

// The scroll state once the bar has caught up: greying the bar out or back is
// left to the next frame.
inline SCROLLINFO SettledScrollState(HWND view) {
    LetFramePass();
    return ScrollState(view);
}

inline void Append(HWND view, const std::wstring& html) {
    SendMessageW(view, VIEWER_APPEND_HTML, 0, reinterpret_cast<LPARAM>(html.c_str()));
}

inline void PumpMessages() {
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
}

// A shown viewer with a chat document opened under the given sheet.
struct Viewer {
    HWND window = nullptr;
    Viewer(int width, int height, const wchar_t* sheet = CHAT_STYLE) {
        REQUIRE(InitHTMLControl(GetModuleHandleW(nullptr)));
        window = CreateWindowExW(0, L"DISPLAYCLASS", L"", WS_POPUP | WS_VISIBLE, 0, 0, width, height, nullptr,
                                 nullptr, GetModuleHandleW(nullptr), nullptr);
        REQUIRE(window);
        SendMessageW(window, VIEWER_CLEAR, 0, 0);
        if (sheet) SendMessageW(window, VIEWER_ADD_STYLE, 0, reinterpret_cast<LPARAM>(sheet));
        Append(window, DOCUMENT_HEAD);
    }
    ~Viewer() { DestroyWindow(window); }
    Viewer(const Viewer&) = delete;
    Viewer& operator=(const Viewer&) = delete;
    int ContentHeight() const { return SettledScrollState(window).nMax + 1; }
};

// The inner window's picture, as 0x00BBGGRR pixels row by row.
struct Snapshot {
    int width = 0;
    int height = 0;
    std::vector<COLORREF> pixels;

    COLORREF At(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
    bool Contains(COLORREF colour) const {
        for (COLORREF pixel : pixels)
            if (pixel == colour) return true;
        return false;
    }
};

inline Snapshot TakeSnapshot(HWND view) {
    HWND pane = PaneOf(view);
    RECT client = {};
    GetClientRect(pane, &client);
    Snapshot shot;
    shot.width = client.right;
    shot.height = client.bottom;
    HDC screen = GetDC(nullptr);
    HDC dc = CreateCompatibleDC(screen);
    HBITMAP bitmap = CreateCompatibleBitmap(screen, shot.width, shot.height);
    HGDIOBJ old = SelectObject(dc, bitmap);
    SendMessageW(pane, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(dc), PRF_CLIENT);
    shot.pixels.resize(static_cast<size_t>(shot.width) * shot.height);
    for (int y = 0; y < shot.height; ++y)
        for (int x = 0; x < shot.width; ++x) shot.pixels[static_cast<size_t>(y) * shot.width + x] = GetPixel(dc, x, y);
    SelectObject(dc, old);
    DeleteObject(bitmap);
    DeleteDC(dc);
    ReleaseDC(nullptr, screen);
    return shot;
}
