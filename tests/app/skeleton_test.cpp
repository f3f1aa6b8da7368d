/*
 * Checks that a plain popup STATIC window can be created and destroyed under the test display.
 */
#include <doctest/doctest.h>
#include <windows.h>
TEST_CASE("a window can be created under the test display") {
    HWND w = CreateWindowExW(0, L"STATIC", L"x", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
    CHECK(w != nullptr);
    DestroyWindow(w);
}
