// Keeps one hidden window alive in the test prefix so that each windowed test
// does not pay for Wine's desktop start-up; ended by wineserver -k.
#include <windows.h>

int main() {
    HWND window = CreateWindowExW(0, L"STATIC", L"zelto-keepalive", 0, 0, 0, 1, 1,
                                  nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
    MSG message;
    while (window && GetMessageW(&message, nullptr, 0, 0) > 0) DispatchMessageW(&message);
    return 0;
}
