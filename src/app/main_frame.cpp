#include "app/main_frame.h"

#include "app/layout_values.h"
#include "app/single_instance.h"
#include "app/thread_wait.h"
#include "irc/connection_thread.h"
#include "irc/core/irc_event.h"
#include "resource_ids.h"
#include "settings/traffic_counters.h"

namespace {

using Handler = LRESULT (MainFrame::*)(WPARAM, LPARAM);

struct MessageRoute {
    UINT message;
    Handler handler;
};

// Every message the main window handles; all others go to DefWindowProc.
const MessageRoute MESSAGE_MAP[] = {
    {WM_DESTROY, &MainFrame::OnDestroy},
    {WM_CREATE, &MainFrame::OnCreate},
    {WM_COMMAND, &MainFrame::OnCommand},
    {WM_SETFOCUS, &MainFrame::OnSetFocus},
    {WM_IRC_EVENT, &MainFrame::OnIrcEvent},
    {WM_HOTKEY, &MainFrame::OnHotKey},
    {WM_TIMER, &MainFrame::OnTimer},
    {WM_INITMENUPOPUP, &MainFrame::OnInitMenuPopup},
    {WM_SETTINGCHANGE, &MainFrame::OnSettingChange},
    {WM_SIZE, &MainFrame::OnSize},
    {WM_LBUTTONDOWN, &MainFrame::OnLButtonDown},
};

constexpr int SENT_LINES = 10;
constexpr DWORD CONNECTION_THREAD_STOP_MS = 10000;

}  // namespace

MainFrame::MainFrame() : wakeEvent(CreateEventW(nullptr, TRUE, FALSE, nullptr)) {}

MainFrame::~MainFrame() {
    wakeEvent.reset();
    connectionThread.reset();
}

bool MainFrame::RegisterWindowClass(HINSTANCE instance) {
    WNDCLASSW windowClass = {};
    windowClass.style = CS_HREDRAW | CS_VREDRAW;
    windowClass.lpfnWndProc = &MainFrame::WindowProcedure;
    windowClass.hInstance = instance;
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
    windowClass.lpszClassName = INSTANCE_GUID;
    return RegisterClassW(&windowClass) != 0 || GetLastError() == ERROR_CLASS_ALREADY_EXISTS;
}

HWND MainFrame::CreateMainWindow(HINSTANCE instance, const RECT& area) {
    if (!RegisterWindowClass(instance)) return nullptr;
    return CreateWindowExW(0, INSTANCE_GUID, MAIN_WINDOW_TITLE, WS_VISIBLE, area.left, area.top,
                           area.right - area.left, area.bottom - area.top, nullptr, nullptr, instance, this);
}

bool MainFrame::PreTranslateMessage(MSG& message) {
    if (!window || !accelerators) return false;
    return TranslateAcceleratorW(window, accelerators, &message) != 0;
}

LRESULT CALLBACK MainFrame::WindowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NCCREATE) {
        auto* create = reinterpret_cast<CREATESTRUCTW*>(lParam);
        auto* frame = static_cast<MainFrame*>(create->lpCreateParams);
        frame->window = window;
        SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(frame));
    }
    auto* frame = reinterpret_cast<MainFrame*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    if (!frame) return DefWindowProcW(window, message, wParam, lParam);
    if (message == WM_NCDESTROY) {
        SetWindowLongPtrW(window, GWLP_USERDATA, 0);
        frame->window = nullptr;
        return DefWindowProcW(window, message, wParam, lParam);
    }
    bool handled = false;
    LRESULT result = frame->HandleMessage(message, wParam, lParam, handled);
    return handled ? result : DefWindowProcW(window, message, wParam, lParam);
}

LRESULT MainFrame::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam, bool& handled) {
    for (const MessageRoute& route : MESSAGE_MAP) {
        if (route.message == message) {
            handled = true;
            return (this->*route.handler)(wParam, lParam);
        }
    }
    return 0;
}

LRESULT MainFrame::OnCreate(WPARAM, LPARAM) {
    TrafficCounters::instance().load();
    HINSTANCE instance = GetModuleHandleW(nullptr);
    accelerators = LoadAcceleratorsW(instance, MAKEINTRESOURCEW(IDR_ACCELERATORS));

    RECT client = {};
    GetClientRect(window, &client);
    clientWidth = client.right;
    clientHeight = client.bottom;

    CreateInputLine();
    preferences.settings.load();
    sentLines.assign(SENT_LINES, std::wstring());
    UpdateMenus();
    UpdateLastMessagesMenu();
    SetFocus(inputEdit);
    StartConnectionThread();
    return 0;
}

void MainFrame::CreateInputLine() {
    int y = isSmartphone ? clientHeight - inputHeight : clientHeight - 2 * inputHeight;
    inputEdit = CreateWindowExW(0, L"Edit", L"", WS_CHILD | WS_VISIBLE | WS_BORDER | ES_AUTOHSCROLL, 0, y,
                                clientWidth, inputHeight, window, reinterpret_cast<HMENU>(INPUT_EDIT_ID),
                                GetModuleHandleW(nullptr), nullptr);
    LOGFONTW font = {};
    font.lfHeight = -12;
    font.lfWeight = FW_NORMAL;
    font.lfCharSet = DEFAULT_CHARSET;
    wcscpy_s(font.lfFaceName, L"Verdana");
    inputFont.reset(CreateFontIndirectW(&font));
    SendMessageW(inputEdit, WM_SETFONT, reinterpret_cast<WPARAM>(inputFont.get()), TRUE);
}

void MainFrame::StartConnectionThread() {
    connectionThread.reset(CreateThread(nullptr, 0, &ConnectionThread, this, 0, nullptr));
}

LRESULT MainFrame::OnDestroy(WPARAM, LPARAM) {
    stopRequested = 1;
    SetEvent(wakeEvent.get());
    TrafficCounters::instance().save();
    PostQuitMessage(0);
    return 0;
}

LRESULT MainFrame::OnSetFocus(WPARAM, LPARAM) {
    SetFocus(inputEdit);
    return 0;
}

LRESULT MainFrame::OnHotKey(WPARAM, LPARAM) {
    return 1;
}

LRESULT MainFrame::OnTimer(WPARAM wParam, LPARAM) {
    KillTimer(window, wParam);
    if (wParam == RECONNECT_TIMER) {
        connecting = 1;
        SetEvent(wakeEvent.get());
    }
    return 0;
}

LRESULT MainFrame::OnSettingChange(WPARAM, LPARAM) {
    return 0;
}

LRESULT MainFrame::OnSize(WPARAM, LPARAM lParam) {
    int height = HIWORD(lParam);
    if (!isSmartphone && !firstResizeSeen) height -= inputHeight;
    firstResizeSeen = true;
    clientWidth = LOWORD(lParam);
    clientHeight = height;
    HDWP batch = BeginDeferWindowPos(1);
    if (!batch) return 0;
    batch = DeferWindowPos(batch, inputEdit, nullptr, 0, clientHeight - inputHeight, clientWidth, inputHeight,
                           SWP_NOZORDER | SWP_NOACTIVATE | SWP_SHOWWINDOW);
    if (batch) EndDeferWindowPos(batch);
    return 0;
}

LRESULT MainFrame::OnLButtonDown(WPARAM, LPARAM) {
    return 0;
}

void MainFrame::WaitForConnectionThread() {
    if (!connectionThread) return;
    if (!WaitForThreadHandlingSentMessages(connectionThread.get(), CONNECTION_THREAD_STOP_MS))
        TerminateThread(connectionThread.get(), 1);
    connectionThread.reset();
}
