#include <doctest/doctest.h>

#include <string>

#include "mobile/html_viewer.h"

TEST_CASE("the viewer class registers and keeps what it is given") {
    HINSTANCE instance = GetModuleHandleW(nullptr);
    REQUIRE(InitHTMLControl(instance));
    CHECK(InitHTMLControl(instance));
    HWND view = CreateWindowExW(0, L"DISPLAYCLASS", L"", WS_POPUP, 0, 0, 200, 100, nullptr, nullptr, instance, nullptr);
    REQUIRE(view);
    SendMessageW(view, DTM_ADDTEXTW, 0, reinterpret_cast<LPARAM>(L"hello"));
    wchar_t buffer[64] = {};
    CHECK(SendMessageW(view, WM_GETTEXTLENGTH, 0, 0) >= 5);
    SendMessageW(view, WM_GETTEXT, 64, reinterpret_cast<LPARAM>(buffer));
    CHECK(std::wstring(buffer).find(L"hello") != std::wstring::npos);
    DestroyWindow(view);
}
