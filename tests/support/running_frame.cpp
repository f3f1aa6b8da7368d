#include "support/running_frame.h"

#include "mobile/html_viewer.h"
#include "mobile/soft_key_bar.h"
#include "support/loopback_irc_server.h"
#include "support/registry_fixture.h"

namespace {

// Each of the five numbered presets and the unnumbered current values get the same loopback
// server, port and code page, with aserv set to 0.
void StorePresets(const FrameSettings& settings) {
    DeleteProductKey();
    for (int index = 0; index < 5; ++index) {
        std::wstring suffix = std::to_wstring(index);
        StoreText((L"Server" + suffix).c_str(), L"127.0.0.1");
        StoreNumber((L"Port" + suffix).c_str(), static_cast<DWORD>(settings.port));
        StoreNumber((L"CodePage" + suffix).c_str(), settings.codePage);
    }
    StoreText(L"Server", L"127.0.0.1");
    StoreNumber(L"Port", static_cast<DWORD>(settings.port));
    StoreNumber(L"CodePage", settings.codePage);
    StoreNumber(L"aserv", 0);
    StoreText(L"Nick", settings.nick);
}

HMENU SoftKeyMenu(HWND window) {
    HWND bar = SHFindMenuBar(window);
    return bar ? reinterpret_cast<HMENU>(SendMessageW(bar, SHCMBM_GETMENU, 0, 0)) : nullptr;
}

}  // namespace

// probe binds to *frame, so frame must be declared, and therefore built, before probe.
RunningFrame::RunningFrame(const FrameSettings& settings) : frame(std::make_unique<MainFrame>()), probe(*frame) {
    // The pacing of outgoing lines has tests of its own; here lines go at once.
    SetSendPacingForTesting({5, std::chrono::seconds(0)});
    StorePresets(settings);
    InitHTMLControl(GetModuleHandleW(nullptr));
    RECT area = {0, 0, 240, 320};
    frame->CreateMainWindow(GetModuleHandleW(nullptr), area);
    Pump(0);
}

RunningFrame::~RunningFrame() {
    if (probe.window) DestroyWindow(probe.window);
    // Pumping here lets messages posted during destruction run before the connection thread is
    // joined.
    Pump(0);
    frame->WaitForConnectionThread();
    DeleteProductKey();
    SetSendPacingForTesting({});
}

void RunningFrame::Command(UINT command) { SendMessageW(probe.window, WM_COMMAND, command, 0); }

void RunningFrame::Type(const std::wstring& text) {
    SetWindowTextW(probe.inputEdit, text.c_str());
    SendMessageW(probe.inputEdit, EM_SETSEL, text.size(), text.size());
}

std::wstring RunningFrame::Input() const {
    std::wstring text(GetWindowTextLengthW(probe.inputEdit) + 1, L'\0');
    text.resize(GetWindowTextW(probe.inputEdit, text.data(), static_cast<int>(text.size())));
    return text;
}

void RunningFrame::Pump(int milliseconds) {
    PumpUntil([] { return false; }, milliseconds);
}

bool RunningFrame::PumpUntil(const std::function<bool()>& condition, int timeoutMs) {
    ULONGLONG deadline = GetTickCount64() + timeoutMs;
    for (;;) {
        MSG message;
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
            // WM_QUIT is dropped, so one quit message cannot end the pumping that later checks
            // need.
            if (message.message == WM_QUIT) continue;
            if (frame->PreTranslateMessage(message)) continue;
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
        if (condition()) return true;
        ULONGLONG now = GetTickCount64();
        if (now >= deadline) return false;
        // Waits 10 ms at most, or less when the deadline is nearer, and wakes early on any input,
        // so socket conditions, which post no messages, are still checked often.
        MsgWaitForMultipleObjects(0, nullptr, FALSE, static_cast<DWORD>(deadline - now < 10 ? deadline - now : 10),
                                  QS_ALLINPUT);
    }
}

bool RunningFrame::ConnectTo(LoopbackIrcServer& server) {
    Command(40020);
    // The connection thread asks the window for the settings and reports its
    // attempt: the window keeps taking messages meanwhile.
    if (!PumpUntil([&] { return server.Accept(0); })) return false;
    std::string line;
    // A time of 0 makes each ReadLine look only once, so the window keeps pumping between checks;
    // any line other than NICK is consumed and skipped.
    if (!PumpUntil([&] { return server.ReadLine(line, 0) && line.rfind("NICK ", 0) == 0; })) return false;
    std::string nick = line.substr(5);
    if (!PumpUntil([&] { return server.ReadLine(line, 0) && line.rfind("USER ", 0) == 0; })) return false;
    server.Welcome(nick);
    return PumpUntil([this] { return probe.control.IsConnected(); });
}

std::wstring RunningFrame::TabText(const std::wstring& name) {
    int index = probe.tabs.FindTab(name);
    if (index < 0) return L"";
    HWND view = probe.tabs.TabView(static_cast<unsigned>(index));
    // The extra character leaves room for the NUL that WM_GETTEXT writes, and the resize keeps
    // only the characters it copied.
    std::wstring text(SendMessageW(view, WM_GETTEXTLENGTH, 0, 0) + 1, L'\0');
    text.resize(SendMessageW(view, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(text.data())));
    return text;
}

std::wstring RunningFrame::MenuText(UINT command) {
    wchar_t text[64] = {};
    // If the item is missing, the zeroed buffer makes the result empty.
    GetMenuStringW(SoftKeyMenu(probe.window), command, text, 64, MF_BYCOMMAND);
    return text;
}

UINT RunningFrame::MenuState(UINT command) { return GetMenuState(SoftKeyMenu(probe.window), command, MF_BYCOMMAND); }
