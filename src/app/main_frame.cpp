/*
 * Runs the main window of the handheld client: it builds the soft key bar, title bar, input line
 * and tab strip with the System tab, then starts the connection control. Window messages are
 * dispatched through MESSAGE_MAP to handlers. IRC events arrive as WM_IRC_EVENT carrying an event
 * pointer, and are completed and presented into the tabs. WM_SIZE places each tab view between the
 * strip and the input line. On destroy the connection is told to stop, the views go, traffic
 * counters are saved and the loop is told to quit.
 */
#include "app/main_frame.h"

#include "app/single_instance.h"
#include "base/device_layout.h"
#include "base/font.h"
#include "base/string_table.h"
#include "irc/core/irc_event.h"
#include "irc/event_delivery.h"
#include "irc/event_hand_over.h"
#include "irc/sign_on_check.h"
#include "mobile/caret_timeout.h"
#include "mobile/soft_key_bar.h"
#include "mobile/title_bar.h"
#include "presentation/event_presenters.h"
#include "presentation/input_line.h"
#include "presentation/line_formatter.h"
#include "resource_ids.h"
#include "settings/traffic_counters.h"

namespace {

// Mask and value both carry SHMBOF_NODEFAULT and SHMBOF_NOTIFY, so the Back key's default action
// is dropped and this window is notified of the key instead.
constexpr LPARAM BACK_KEY_TO_OWNER = MAKELPARAM(SHMBOF_NODEFAULT | SHMBOF_NOTIFY, SHMBOF_NODEFAULT | SHMBOF_NOTIFY);

}  // namespace

const MainFrame::Route MainFrame::MESSAGE_MAP[] = {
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

bool MainFrame::RegisterWindowClass(HINSTANCE) {
    WNDCLASSW windowClass = WindowClass(INSTANCE_GUID);
    // Redrawn whole on any width or height change, on the system window colour, with no class
    // cursor.
    windowClass.style = CS_HREDRAW | CS_VREDRAW;
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
    windowClass.hCursor = nullptr;
    return RegisterClassOnce(windowClass);
}

// A top-level window of the handheld has no frame: the desktop adds a caption
// and border to a plain visible window, and WS_POPUP is how it makes one
// without. The title shows in the device's title bar instead.
HWND MainFrame::CreateMainWindow(HINSTANCE instance, const RECT& area) {
    if (!RegisterWindowClass(instance)) return nullptr;
    return Create(0, INSTANCE_GUID, MAIN_WINDOW_TITLE, WS_POPUP | WS_VISIBLE, area, nullptr);
}

bool MainFrame::PreTranslateMessage(MSG& message) {
    // Before creation, or when the accelerator table failed to load, no message is treated as an
    // accelerator.
    if (!window || !accelerators) return false;
    return TranslateAcceleratorW(window, accelerators, &message) != 0;
}

LRESULT MainFrame::OnCreate(WPARAM, LPARAM) {
    activateInfo = {};
    activateInfo.cbSize = SHACTIVATEINFO_DEVICE_SIZE;
    TrafficCounters::instance().load();
    accelerators = LoadAcceleratorsW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(IDR_ACCELERATORS));
    // Returning -1 from WM_CREATE makes window creation fail.
    if (!CreateSoftKeyBar()) return -1;
    CreateTitleBar(window);

    RECT client = {};
    GetClientRect(window, &client);
    // The client size is read before CreateInputLine, which places the input line from these
    // values.
    clientWidth = client.right;
    clientHeight = client.bottom;
    CreateInputLine();

    // Attached here with the default code page, and again below once the saved settings have
    // loaded.
    connection.Attach(window, WM_IRC_EVENT, preferences.settings.CodePage);
    tabs.CreateStrip(window, STRIP_CONTROL_ID);
    tabs.AddTab(SYSTEM_TAB);
    tabs.SelectTab(0);
    tabs.AppendLine(SYSTEM_TAB, LineFormatter::FormatInfoLine(LoadText(IDS_WELCOME)));
    preferences.settings.load();
    preferences.signOnCheck = [](const ConnectionFields& values) {
        return SignOnProblemText(FindSignOnProblem(values));
    };
    connection.Attach(window, WM_IRC_EVENT, preferences.settings.CodePage);

    // The history starts as SENT_LINES empty strings, so RecallSentLine can index it from the
    // first command.
    sentLines.assign(SENT_LINES, std::wstring());
    UpdateMenus();
    UpdateLastMessagesMenu();
    SetFocus(inputEdit);
    SHHandleWMSettingChange(window, 0, 0, &activateInfo);
    // The connection control starts last, once the tabs, input and event target exist.
    control.Start(window);
    return 0;
}

bool MainFrame::CreateSoftKeyBar() {
    SHMENUBARINFO bar = {};
    bar.cbSize = SHMENUBARINFO_DEVICE_SIZE;
    bar.hwndParent = window;
    bar.nToolBarId = IDR_MAINFRAME_BAR;
    bar.hInstRes = GetModuleHandleW(nullptr);
    if (!SHCreateMenuBar(&bar)) return false;
    if (Device().isSmartphone) SendMessageW(bar.hwndMB, SHCMBM_OVERRIDEKEY, VK_TBACK, BACK_KEY_TO_OWNER);
    return true;
}

void MainFrame::CreateInputLine() {
    const DeviceLayout& device = Device();
    // With clientHeight 294 and input height 20, Smartphone places the input at 274; Pocket PC
    // sits one input height higher, at 294 - 2 × 24 = 246 with a 24-pixel input.
    int y = device.isSmartphone ? clientHeight - device.inputHeight : clientHeight - 2 * device.inputHeight;
    inputEdit = CreateWindowExW(0, L"Edit", L"", WS_CHILD | WS_VISIBLE | WS_BORDER | ES_AUTOHSCROLL, 0, y,
                                clientWidth, device.inputHeight, window, reinterpret_cast<HMENU>(INPUT_EDIT_ID),
                                GetModuleHandleW(nullptr), nullptr);
    AcceptInputModes(inputEdit);
    EnableCaretTimeout(inputEdit);
    inputFont = CreateFaceFont(L"Verdana", -12);
    SendMessageW(inputEdit, WM_SETFONT, reinterpret_cast<WPARAM>(inputFont.get()), TRUE);
}

void MainFrame::FocusInput() {
    if (inputEdit) SetFocus(inputEdit);
}

// The connection thread is told to stop before the views go, so nothing more
// is presented; it is not waited for here.
LRESULT MainFrame::OnDestroy(WPARAM, LPARAM) {
    control.Stop();
    tabs.DestroyViews();
    TrafficCounters::instance().save();
    PostQuitMessage(0);
    return 0;
}

LRESULT MainFrame::OnSetFocus(WPARAM wParam, LPARAM lParam) {
    if (Device().isSmartphone)
        SendMessageW(inputEdit, EM_SETINPUTMODE, 0, preferences.settings.T9 ? IM_AMBIG : IM_SPELL);
    else
        SHHandleWMActivate(window, wParam, lParam, &activateInfo, 0);
    // Focus always moves on to the input line, whatever the device.
    SetFocus(inputEdit);
    return 0;
}

LRESULT MainFrame::OnHotKey(WPARAM wParam, LPARAM lParam) {
    SHSendBackToFocusWindow(WM_HOTKEY, wParam, lParam);
    return 1;
}

LRESULT MainFrame::OnTimer(WPARAM wParam, LPARAM lParam) {
    // Timers other than the reconnect timer get the default handling.
    if (wParam != RECONNECT_TIMER) return DefaultHandling(WM_TIMER, wParam, lParam);
    control.ReconnectTimerFired();
    UpdateMenus();
    return 0;
}

LRESULT MainFrame::OnSettingChange(WPARAM wParam, LPARAM lParam) {
    if (!Device().isSmartphone) SHHandleWMSettingChange(window, wParam, lParam, &activateInfo);
    return 0;
}

LRESULT MainFrame::OnSize(WPARAM, LPARAM lParam) {
    const DeviceLayout& device = Device();
    int height = HIWORD(lParam);
    // Only the first WM_SIZE on Pocket PC is shortened by one input height: a height of 294
    // becomes 270 with a 24-pixel input; later sizes are taken as given.
    if (!device.isSmartphone && !firstResizeSeen) height -= device.inputHeight;
    firstResizeSeen = true;
    clientWidth = LOWORD(lParam);
    clientHeight = height;

    // One slot per tab view plus one for the input line; a null result from any step stops the
    // batch, and the windows keep their old places.
    HDWP batch = BeginDeferWindowPos(static_cast<int>(tabs.count) + 1);
    if (!batch) return 0;
    for (unsigned i = 0; i < tabs.count && batch; ++i) {
        // Views stand below the strip and above the input: with clientHeight 294, input 20 and a
        // strip 19 high, a view is 255 pixels tall.
        if (HWND view = tabs.TabView(i))
            batch = DeferWindowPos(batch, view, nullptr, 0, STRIP_HEIGHT, clientWidth,
                                   clientHeight - device.inputHeight - STRIP_HEIGHT, SWP_NOZORDER | SWP_NOACTIVATE);
    }
    if (batch)
        batch = DeferWindowPos(batch, inputEdit, nullptr, 0, clientHeight - device.inputHeight, clientWidth,
                               device.inputHeight,
                           SWP_NOZORDER | SWP_NOACTIVATE | SWP_SHOWWINDOW);
    if (batch) EndDeferWindowPos(batch);
    return 0;
}

LRESULT MainFrame::OnLButtonDown(WPARAM, LPARAM lParam) {
    // Only the x coordinate matters; the cast to short keeps a negative position negative.
    tabs.StripClick(static_cast<short>(LOWORD(lParam)));
    return 0;
}

LRESULT MainFrame::OnIrcEvent(WPARAM, LPARAM lParam) {
    auto* event = reinterpret_cast<IrcEvent*>(lParam);
    // A message without an event pointer is ignored.
    if (!event) return 0;
    if (CompleteEvent(*event, preferences.settings.CodePage)) PresentEvent(context, *event);
    // An own nick the server confirmed while Preferences is open is the one
    // the form keeps unless the user typed another.
    if (event->kind == IrcEventKind::NickChange) preferences.FollowOwnNick();
    // Called after each event this handler receives.
    ServeHandedEvents();
    return 0;
}
