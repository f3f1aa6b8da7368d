// Looks at a running Zelto from outside, for scripts that press keys as a user
// does and then check what happened:
//   zelto_probe wait           waits up to 20 s for the main window (exit 1 on time-out)
//   zelto_probe input          prints the input line's text (UTF-8)
//   zelto_probe view           prints the index of the visible chat view
//   zelto_probe menu           exit 0 when a popup menu is open, else 1
//   zelto_probe rect           prints the input line's screen rectangle "left top right bottom"
#include <windows.h>

#include <cstdio>
#include <cstring>
#include <string>

namespace {

HWND MainWindow() { return FindWindowW(nullptr, L"Zelto"); }

struct ChildSearch {
    const wchar_t* className;
    int index = -1;       // visible view's index
    int count = 0;
    HWND found = nullptr;
};

BOOL CALLBACK VisitChild(HWND child, LPARAM lParam) {
    auto* search = reinterpret_cast<ChildSearch*>(lParam);
    wchar_t name[64] = {};
    GetClassNameW(child, name, 64);
    if (GetParent(child) != MainWindow() || _wcsicmp(name, search->className) != 0) return TRUE;
    if (!search->found) search->found = child;
    if (IsWindowVisible(child) && search->index < 0) search->index = search->count;
    ++search->count;
    return TRUE;
}

ChildSearch FindChildren(const wchar_t* className) {
    ChildSearch search{className};
    EnumChildWindows(MainWindow(), VisitChild, reinterpret_cast<LPARAM>(&search));
    return search;
}

BOOL CALLBACK FindOpenMenu(HWND window, LPARAM lParam) {
    wchar_t name[16] = {};
    GetClassNameW(window, name, 16);
    if (wcscmp(name, L"#32768") == 0 && IsWindowVisible(window)) *reinterpret_cast<bool*>(lParam) = true;
    return TRUE;
}

}  // namespace

int main(int argc, char** argv) {
    std::string command = argc > 1 ? argv[1] : "";
    if (command == "wait") {
        for (int i = 0; i < 200 && !MainWindow(); ++i) Sleep(100);
        return MainWindow() ? 0 : 1;
    }
    if (!MainWindow()) return 2;
    if (command == "input" || command == "rect") {
        HWND edit = FindChildren(L"Edit").found;
        if (command == "rect") {
            RECT r = {};
            GetWindowRect(edit, &r);
            std::printf("%ld %ld %ld %ld\n", r.left, r.top, r.right, r.bottom);
            return 0;
        }
        wchar_t text[1024] = {};
        SendMessageW(edit, WM_GETTEXT, 1024, reinterpret_cast<LPARAM>(text));
        char bytes[4096] = {};
        WideCharToMultiByte(CP_UTF8, 0, text, -1, bytes, sizeof bytes, nullptr, nullptr);
        std::printf("%s\n", bytes);
        return 0;
    }
    if (command == "view") {
        std::printf("%d\n", FindChildren(L"DISPLAYCLASS").index);
        return 0;
    }
    if (command == "menu") {
        bool open = false;
        EnumWindows(FindOpenMenu, reinterpret_cast<LPARAM>(&open));
        return open ? 0 : 1;
    }
    return 2;
}
