// Looks at the running client's main window from outside, in the same prefix.
//   zelto_window wait MS     exit 0 once the window exists (1 after MS ms)
//   zelto_window count       prints the number of main windows
//   zelto_window foreground  exit 0 when the main window (or a window it owns) is in front
//   zelto_window close       sends WM_CLOSE to the main window
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

const wchar_t CLASS_NAME[] = L"{5E2B7A90-3D14-4C6F-9A21-0B8E6D4F7C35}";
const wchar_t TITLE[] = L"Zelto";

int CountWindows() {
    int count = 0;
    for (HWND w = FindWindowExW(nullptr, nullptr, CLASS_NAME, TITLE); w;
         w = FindWindowExW(nullptr, w, CLASS_NAME, TITLE))
        ++count;
    return count;
}

int Wait(DWORD timeoutMs) {
    DWORD start = GetTickCount();
    while (!FindWindowW(CLASS_NAME, TITLE)) {
        if (GetTickCount() - start > timeoutMs) return 1;
        Sleep(50);
    }
    return 0;
}

int Foreground() {
    HWND main = FindWindowW(CLASS_NAME, TITLE);
    HWND front = GetForegroundWindow();
    if (!main || !front) return 1;
    return front == main || GetWindow(front, GW_OWNER) == main ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc >= 3 && strcmp(argv[1], "wait") == 0) return Wait(static_cast<DWORD>(std::atoi(argv[2])));
    if (argc >= 2 && strcmp(argv[1], "count") == 0) {
        std::printf("%d\n", CountWindows());
        return 0;
    }
    if (argc >= 2 && strcmp(argv[1], "foreground") == 0) return Foreground();
    if (argc >= 2 && strcmp(argv[1], "close") == 0) {
        HWND main = FindWindowW(CLASS_NAME, TITLE);
        if (!main) return 1;
        SendMessageTimeoutW(main, WM_CLOSE, 0, 0, SMTO_NORMAL, 5000, nullptr);
        return 0;
    }
    std::fprintf(stderr, "usage: zelto_window wait MS | count | foreground | close\n");
    return 2;
}
