/*
 * Runs work on the thread that created a hidden message-only window by sending that window a
 * private message whose lParam points at the caller's std::function. SendMessageW blocks until the
 * window procedure has run the work and returned 1, so the reference stays valid throughout. Calls
 * made before Create, or from the window's own thread, run the work directly.
 */
#include "irc/window_thread_call.h"

namespace {
const wchar_t CLASS_NAME[] = L"ZeltoWindowThreadCall";
constexpr UINT RUN_WORK = WM_APP + 1;

LRESULT CALLBACK CallWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == RUN_WORK) {
        (*reinterpret_cast<const std::function<void()>*>(lParam))();
        return 1;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

void RegisterCallClass() {
    // The function-local static registers the class once per process. If registration fails,
    // CreateWindowExW fails too and window stays null, so Run falls back to calling the work
    // directly.
    static const bool registered = [] {
        WNDCLASSW windowClass{};
        windowClass.lpfnWndProc = CallWindowProc;
        windowClass.hInstance = GetModuleHandleW(nullptr);
        windowClass.lpszClassName = CLASS_NAME;
        return RegisterClassW(&windowClass) != 0;
    }();
    (void)registered;
}
}  // namespace

WindowThreadCall::~WindowThreadCall() {
    if (window) DestroyWindow(window);
}

void WindowThreadCall::Create() {
    if (window) return;
    RegisterCallClass();
    window = CreateWindowExW(0, CLASS_NAME, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                             GetModuleHandleW(nullptr), nullptr);
}

bool WindowThreadCall::Run(const std::function<void()>& work) {
    if (!window || GetWindowThreadProcessId(window, nullptr) == GetCurrentThreadId()) {
        work();
        return true;
    }
    // Anything other than 1 from the procedure means the work was not run there.
    return SendMessageW(window, RUN_WORK, 0, reinterpret_cast<LPARAM>(&work)) == 1;
}
