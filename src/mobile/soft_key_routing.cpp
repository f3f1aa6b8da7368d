#include "mobile/soft_key_routing.h"

#include "mobile/soft_key_bar.h"

// The bar's keys are taken from every message loop of the thread (the main
// loop, modal dialog loops, message boxes) as messages are retrieved, before
// accelerators or the dialog manager see them: a WH_GETMESSAGE hook sees
// posted key messages as well as typed ones.
namespace {

struct Routing {
    HHOOK hook = nullptr;
    int bars = 0;
    bool popupOpen = false;
};
thread_local Routing routing;

constexpr LPARAM KEY_WAS_DOWN = 0x40000000;

bool IsSoftKey(WPARAM key) {
    return key == VK_TSOFT1 || key == VK_TSOFT2;
}

HWND ActiveBarFor(HWND target) {
    if (!target) return nullptr;
    HWND bar = SHFindMenuBar(GetAncestor(target, GA_ROOT));
    return bar && IsWindowVisible(bar) ? bar : nullptr;
}

// Returns true when the key was taken (the message is then dropped).
bool RouteKeyDown(const MSG& message) {
    WPARAM key = message.wParam;
    if (!IsSoftKey(key) && key != VK_TBACK) return false;
    if (routing.popupOpen) {
        if (!IsSoftKey(key)) return false;  // Esc closes the popup
        EndMenu();
        return true;
    }
    HWND bar = ActiveBarFor(message.hwnd);
    if (!bar) return false;
    bool repeat = (message.lParam & KEY_WAS_DOWN) != 0;
    if (IsSoftKey(key)) {
        if (!repeat) PostMessageW(bar, BAR_PRESS_KEY, key == VK_TSOFT1 ? PRESS_LEFT : PRESS_RIGHT, 0);
        return true;
    }
    LRESULT options = SendMessageW(bar, BAR_BACK_OPTIONS, 0, 0);
    if (options & SHMBOF_NOTIFY) PostMessageW(bar, BAR_PRESS_KEY, PRESS_BACK, 0);
    return (options & SHMBOF_NODEFAULT) != 0;
}

LRESULT CALLBACK GetMessageHook(int code, WPARAM removal, LPARAM lParam) {
    if (code == HC_ACTION && removal == PM_REMOVE) {
        MSG& message = *reinterpret_cast<MSG*>(lParam);
        if (message.message == WM_KEYDOWN && RouteKeyDown(message)) {
            message.message = WM_NULL;
            message.wParam = 0;
            message.lParam = 0;
        }
    }
    return CallNextHookEx(nullptr, code, removal, lParam);
}

}  // namespace

void RetainKeyRouting() {
    if (routing.bars++ == 0)
        routing.hook = SetWindowsHookExW(WH_GETMESSAGE, GetMessageHook, nullptr, GetCurrentThreadId());
}

void ReleaseKeyRouting() {
    if (routing.bars == 0 || --routing.bars > 0) return;
    if (routing.hook) UnhookWindowsHookEx(routing.hook);
    routing.hook = nullptr;
}

void SetPopupOpen(bool open) {
    routing.popupOpen = open;
}
