#include "app/main_frame.h"

#include "app/font.h"
#include "app/layout_values.h"
#include "app/single_instance.h"
#include "app/string_table.h"
#include "app/thread_wait.h"
#include "irc/connection_thread.h"
#include "irc/core/irc_event.h"
#include "mobile/caret_timeout.h"
#include "mobile/soft_key_bar.h"
#include "presentation/line_formatter.h"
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

constexpr DWORD CONNECTION_THREAD_STOP_MS = 10000;
constexpr LPARAM BACK_KEY_TO_OWNER = MAKELPARAM(SHMBOF_NODEFAULT | SHMBOF_NOTIFY, SHMBOF_NODEFAULT | SHMBOF_NOTIFY);

}  // namespace

MainFrame::MainFrame() : wakeEvent(CreateEventW(nullptr, TRUE, FALSE, nullptr)) { tabs.owner = this; }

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

void MainFrame::WaitForConnectionThread() {
    if (!connectionThread) return;
    if (!WaitForThreadHandlingSentMessages(connectionThread.get(), CONNECTION_THREAD_STOP_MS))
        TerminateThread(connectionThread.get(), 1);
    connectionThread.reset();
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
    activateInfo = {};
    activateInfo.cbSize = SHACTIVATEINFO_DEVICE_SIZE;
    TrafficCounters::instance().load();
    accelerators = LoadAcceleratorsW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(IDR_ACCELERATORS));
    if (!CreateSoftKeyBar()) return -1;

    RECT client = {};
    GetClientRect(window, &client);
    clientWidth = client.right;
    clientHeight = client.bottom;
    CreateInputLine();

    connection.Attach(window, WM_IRC_EVENT, preferences.settings.CodePage);
    connection.DropEventsWhen(&stopRequested);
    tabs.CreateStrip(window, STRIP_CONTROL_ID);
    tabs.AddTab(SYSTEM_TAB);
    tabs.SelectTab(0);
    tabs.AppendLine(SYSTEM_TAB, LineFormatter::FormatInfoLine(LoadText(IDS_WELCOME)));
    preferences.settings.load();
    connection.Attach(window, WM_IRC_EVENT, preferences.settings.CodePage);

    sentLines.assign(SENT_LINES, std::wstring());
    UpdateMenus();
    UpdateLastMessagesMenu();
    SetFocus(inputEdit);
    SHHandleWMSettingChange(window, 0, 0, &activateInfo);
    StartConnectionThread();
    return 0;
}

bool MainFrame::CreateSoftKeyBar() {
    SHMENUBARINFO bar = {};
    bar.cbSize = SHMENUBARINFO_DEVICE_SIZE;
    bar.hwndParent = window;
    bar.nToolBarId = IDR_MAINFRAME_BAR;
    bar.hInstRes = GetModuleHandleW(nullptr);
    if (!SHCreateMenuBar(&bar)) return false;
    if (isSmartphone) SendMessageW(bar.hwndMB, SHCMBM_OVERRIDEKEY, VK_TBACK, BACK_KEY_TO_OWNER);
    return true;
}

void MainFrame::CreateInputLine() {
    int y = isSmartphone ? clientHeight - inputHeight : clientHeight - 2 * inputHeight;
    inputEdit = CreateWindowExW(0, L"Edit", L"", WS_CHILD | WS_VISIBLE | WS_BORDER | ES_AUTOHSCROLL, 0, y,
                                clientWidth, inputHeight, window, reinterpret_cast<HMENU>(INPUT_EDIT_ID),
                                GetModuleHandleW(nullptr), nullptr);
    AcceptInputModes(inputEdit);
    EnableCaretTimeout(inputEdit);
    inputFont = CreateFaceFont(L"Verdana", -12);
    SendMessageW(inputEdit, WM_SETFONT, reinterpret_cast<WPARAM>(inputFont.get()), TRUE);
}

void MainFrame::StartConnectionThread() {
    connectionThread.reset(CreateThread(nullptr, 0, &ConnectionThread, this, 0, nullptr));
}

LRESULT MainFrame::OnDestroy(WPARAM, LPARAM) {
    stopRequested = 1;
    tabs.DestroyViews();
    connection.Disconnect();
    SetEvent(wakeEvent.get());
    TrafficCounters::instance().save();
    PostQuitMessage(0);
    return 0;
}

LRESULT MainFrame::OnSetFocus(WPARAM wParam, LPARAM lParam) {
    if (isSmartphone)
        SendMessageW(inputEdit, EM_SETINPUTMODE, 0, preferences.settings.T9 ? IM_AMBIG : IM_SPELL);
    else
        SHHandleWMActivate(window, wParam, lParam, &activateInfo, 0);
    SetFocus(inputEdit);
    return 0;
}

LRESULT MainFrame::OnHotKey(WPARAM wParam, LPARAM lParam) {
    SHSendBackToFocusWindow(WM_HOTKEY, wParam, lParam);
    return 1;
}

LRESULT MainFrame::OnTimer(WPARAM wParam, LPARAM) {
    if (wParam == RECONNECT_TIMER) {
        connecting = 1;
        KillTimer(window, RECONNECT_TIMER);
        SetEvent(wakeEvent.get());
        return 0;
    }
    KillTimer(window, SCROLL_TIMER);
    tabs.ScrollActiveTab();
    return 0;
}

LRESULT MainFrame::OnSettingChange(WPARAM wParam, LPARAM lParam) {
    if (!isSmartphone) SHHandleWMSettingChange(window, wParam, lParam, &activateInfo);
    return 0;
}

LRESULT MainFrame::OnSize(WPARAM, LPARAM lParam) {
    int height = HIWORD(lParam);
    if (!isSmartphone && !firstResizeSeen) height -= inputHeight;
    firstResizeSeen = true;
    clientWidth = LOWORD(lParam);
    clientHeight = height;

    HDWP batch = BeginDeferWindowPos(static_cast<int>(tabs.count) + 1);
    if (!batch) return 0;
    for (unsigned i = 0; i < tabs.count && batch; ++i) {
        if (HWND view = tabs.TabView(i))
            batch = DeferWindowPos(batch, view, nullptr, 0, STRIP_HEIGHT, clientWidth,
                                   clientHeight - inputHeight - STRIP_HEIGHT, SWP_NOZORDER | SWP_NOACTIVATE);
    }
    if (batch)
        batch = DeferWindowPos(batch, inputEdit, nullptr, 0, clientHeight - inputHeight, clientWidth, inputHeight,
                           SWP_NOZORDER | SWP_NOACTIVATE | SWP_SHOWWINDOW);
    if (batch) EndDeferWindowPos(batch);
    return 0;
}

LRESULT MainFrame::OnLButtonDown(WPARAM, LPARAM lParam) {
    tabs.StripClick(static_cast<short>(LOWORD(lParam)));
    return 0;
}
