/*
 * Runs the real main window through RunningFrame on both device families. The tests cover the
 * device choice from the registry, the input line's layout on creation and resize, focus and input
 * mode, the Back hotkey, the shutdown order and the single-instance check. PlatformTypeValue saves
 * HKLM "PlatformType" and restores it on destruction, then runs DecideDeviceFamily again so later
 * tests keep the family they started with. The window tests switch family directly through
 * ChooseFamily.
 */
#include <doctest/doctest.h>

#include <windows.h>

#include <string>

#include "base/device_layout.h"
#include "app/main_frame.h"
#include "app/platform_family.h"
#include "presentation/input_line.h"
#include "app/single_instance.h"
#include "mobile/soft_key_bar.h"
#include "mobile/title_bar.h"
#include "support/running_frame.h"

namespace {

// The device family the test prefix was made with is put back afterwards.
class PlatformTypeValue {
public:
    PlatformTypeValue() {
        DWORD bytes = sizeof(saved_);
        // bytes is in and out: it gives the buffer size in bytes on entry. RRF_RT_REG_SZ accepts
        // only string values, so any other outcome counts as no value.
        hadValue_ = RegGetValueW(HKEY_LOCAL_MACHINE, KEY, L"PlatformType", RRF_RT_REG_SZ, nullptr, saved_,
                                 &bytes) == ERROR_SUCCESS;
    }
    ~PlatformTypeValue() {
        if (hadValue_) Set(saved_);
        else Remove();
        // Deciding again after the restore returns the family to what the registry now holds.
        DecideDeviceFamily();
    }
    static void Set(const wchar_t* value) {
        // The size passed includes the terminator.
        RegSetKeyValueW(HKEY_LOCAL_MACHINE, KEY, L"PlatformType", REG_SZ, value,
                        static_cast<DWORD>((wcslen(value) + 1) * sizeof(wchar_t)));
    }
    static void Remove() { RegDeleteKeyValueW(HKEY_LOCAL_MACHINE, KEY, L"PlatformType"); }

private:
    static constexpr const wchar_t* KEY = L"Software\\Zelto\\Device";
    wchar_t saved_[128] = {};
    bool hadValue_ = false;
};

void ChooseFamily(bool smartphone) { ChooseDevice(smartphone); }

RECT ChildRect(HWND child) {
    RECT rect;
    GetWindowRect(child, &rect);
    // Maps both corners from screen coordinates to the parent's client coordinates, so the result
    // compares directly with ClientRect.
    MapWindowPoints(nullptr, GetParent(child), reinterpret_cast<POINT*>(&rect), 2);
    return rect;
}

RECT ClientRect(HWND window) {
    RECT client;
    GetClientRect(window, &client);
    return client;
}

}  // namespace

TEST_CASE("the device family follows the platform type, Smartphone when it is missing") {
    PlatformTypeValue restore;
    struct Case {
        const wchar_t* platformType;  // null: no value
        bool smartphone;
    };
    // The match ignores case but needs the whole word. "Smartphone2" and an empty string give
    // Pocket PC, while a missing value gives Smartphone.
    const Case cases[] = {
        {L"Smartphone", true}, {L"SMARTPHONE", true}, {L"smartPhone", true},
        {L"PocketPC", false},  {L"Smartphone2", false}, {L"", false}, {nullptr, true},
    };
    for (const Case& c : cases) {
        CAPTURE(c.platformType ? c.platformType : L"(missing)");
        if (c.platformType) PlatformTypeValue::Set(c.platformType);
        else PlatformTypeValue::Remove();
        DecideDeviceFamily();
        CHECK(Device().isSmartphone == c.smartphone);
        CHECK(Device().inputHeight == (c.smartphone ? 20 : 24));
    }
}

TEST_CASE("the main window is created with its soft-key bar, title bar, input line and running connection thread") {
    for (bool smartphone : {true, false}) {
        CAPTURE(smartphone);
        ChooseFamily(smartphone);
        RunningFrame open;
        REQUIRE(open->window);
        CHECK(SHFindMenuBar(open->window) != nullptr);
        CHECK(FindTitleBar(open->window) != nullptr);
        // Its client area is the whole window: no frame, no caption.
        RECT frame = {}, inner = ClientRect(open->window);
        GetWindowRect(open->window, &frame);
        CHECK(inner.right == frame.right - frame.left);
        CHECK(inner.bottom == frame.bottom - frame.top);
        REQUIRE(open->inputEdit);
        CHECK(GetFocus() == open->inputEdit);
        CHECK(open->sentLines.size() == SENT_LINES);
        // A zero-time wait that returns WAIT_TIMEOUT means the thread is still running.
        CHECK(WaitForSingleObject(open->control.Thread(), 0) == WAIT_TIMEOUT);

        // Creation puts the line one (Smartphone) or two (Pocket PC) input heights
        // above the bottom; the first resize of a Pocket PC loses one input height.
        RECT client = ClientRect(open->window);
        RECT edit = ChildRect(open->inputEdit);
        // The line sits one input height (20) above the bottom on Smartphone and two heights (2 ×
        // 24 = 48) on Pocket PC.
        CHECK(edit.top == client.bottom - (smartphone ? 20 : 48));
        CHECK(edit.bottom - edit.top == Device().inputHeight);
        CHECK(edit.right == client.right);
        CHECK(open->clientSize().cx == client.right);
        // On Pocket PC the recorded height is one input height (24) less than the client area.
        CHECK(open->clientSize().cy == (smartphone ? client.bottom : client.bottom - 24));

        // Later resizes are taken as reported on both families.
        SendMessageW(open->window, WM_SIZE, 0, MAKELPARAM(200, 250));
        edit = ChildRect(open->inputEdit);
        CHECK(open->clientSize().cx == 200);
        CHECK(open->clientSize().cy == 250);
        CHECK(edit.top == 250 - Device().inputHeight);
        CHECK(edit.right == 200);
    }
}

TEST_CASE("focus goes to the input line, with the input mode of the T9 setting on Smartphone") {
    for (DWORD t9 : {0u, 1u}) {
        ChooseFamily(true);
        RunningFrame open;
        REQUIRE(open->window);
        // The setting is changed after the window exists, so WM_SETFOCUS must read it at focus
        // time.
        open->preferences.settings.T9 = t9;
        SetFocus(nullptr);
        SendMessageW(open->window, WM_SETFOCUS, 0, 0);
        CHECK(GetFocus() == open->inputEdit);
        CHECK(SendMessageW(open->inputEdit, EM_GETINPUTMODE, 0, 0) == static_cast<LRESULT>(t9));
    }
}

TEST_CASE("the Back key deletes the character before the caret in the input line") {
    ChooseFamily(true);
    RunningFrame open;
    REQUIRE(open->window);
    SetWindowTextW(open->inputEdit, L"abc");
    SendMessageW(open->inputEdit, EM_SETSEL, 3, 3);
    SetFocus(open->inputEdit);
    // The virtual key goes in the high word of lParam. A return of 1 means the window handled the
    // hotkey.
    CHECK(SendMessageW(open->window, WM_HOTKEY, 0, MAKELPARAM(0, VK_TBACK)) == 1);
    wchar_t text[16] = {};
    GetWindowTextW(open->inputEdit, text, 16);
    CHECK(std::wstring(text) == L"ab");
}

TEST_CASE("closing the window stops everything in order and ends the loop") {
    ChooseFamily(true);
    RunningFrame open;
    REQUIRE(open->window);
    DestroyWindow(open->window);
    CHECK(open->window == nullptr);
    CHECK(open->flags().stopRequested == 1);
    CHECK(open->tabs.count == 0);
    MSG quit;
    // PM_REMOVE takes the WM_QUIT off this thread's queue so it cannot end a later message loop.
    CHECK(PeekMessageW(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
    CHECK(quit.wParam == 0);
    // The woken thread sees the stop and ends without being forced.
    DWORD ended = WaitForSingleObject(open->control.Thread(), 5000);
    CHECK(ended == WAIT_OBJECT_0);
    DWORD exitCode = STILL_ACTIVE;
    GetExitCodeThread(open->control.Thread(), &exitCode);
    CHECK(exitCode == 0);
}

TEST_CASE("a running copy is found by its mutex and window; without its window the start gives up") {
    // The same string serves as the mutex name and as the window class name.
    const wchar_t* name = L"{D7C0E5B2-1F55-4B49-9F8A-0E2F7A1C3B64}";
    WNDCLASSW windowClass = {};
    windowClass.lpfnWndProc = DefWindowProcW;
    windowClass.hInstance = GetModuleHandleW(nullptr);
    windowClass.lpszClassName = name;
    RegisterClassW(&windowClass);

    // The first start creates the mutex and keeps it.
    InstanceCheck first = FindRunningInstance(name, L"Zelto");
    CHECK(first.succeeded);
    CHECK_FALSE(first.foundRunning);

    HWND running = CreateWindowExW(0, name, L"Zelto", WS_OVERLAPPED, 0, 0, 50, 50, nullptr, nullptr,
                                   GetModuleHandleW(nullptr), nullptr);
    ULONGLONG start = GetTickCount64();
    // With the mutex held and a window of that class and title open, the running copy must be
    // found in under a second.
    InstanceCheck second = FindRunningInstance(name, L"Zelto");
    CHECK(second.succeeded);
    CHECK(second.foundRunning);
    CHECK(GetTickCount64() - start < 1000);
    DestroyWindow(running);

    start = GetTickCount64();
    // With the mutex still held but no window, the check keeps looking and gives up. The test
    // requires it to take between 2400 and 4000 ms.
    InstanceCheck windowless = FindRunningInstance(name, L"Zelto");
    ULONGLONG waited = GetTickCount64() - start;
    CHECK_FALSE(windowless.succeeded);
    CHECK_FALSE(windowless.foundRunning);
    CHECK(waited >= 2400);
    CHECK(waited < 4000);
}
