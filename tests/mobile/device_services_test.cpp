/*
 * Tests the device services. DeviceSystemParametersInfo answers for the platform type and the work
 * area. The Connection Manager hands out and releases connection handles. The Back-key service
 * deletes in the focused edit. SHHandleWMActivate and SHHandleWMSettingChange put the focus back,
 * and BringToFrontWithDialog raises a window with its dialog. PlatformTypeScope saves the
 * PlatformType value under the device key. When the test ends it writes that value back, or
 * deletes the value when there was none.
 */
#include <doctest/doctest.h>

#include <string>

#include "mobile/connection_manager.h"
#include "mobile/device_platform.h"
#include "mobile/shell_services.h"
#include "mobile/soft_key_bar.h"
#include "mobile/window_fixture.h"

namespace {

constexpr wchar_t DEVICE_KEY[] = L"Software\\Zelto\\Device";

// Puts the device's platform type back as it was when the test ends.
class PlatformTypeScope {
public:
    PlatformTypeScope() {
        DWORD size = sizeof saved_;
        // RRF_RT_REG_SZ reads only a string value, so a stored number counts as no value and the
        // destructor removes it.
        hadValue_ = RegGetValueW(HKEY_LOCAL_MACHINE, DEVICE_KEY, L"PlatformType", RRF_RT_REG_SZ, nullptr, saved_,
                                 &size) == ERROR_SUCCESS;
    }
    ~PlatformTypeScope() {
        if (hadValue_) SetString(saved_);
        else Remove();
    }
    void SetString(const std::wstring& text) {
        // The byte count includes the terminating null: "PocketPC" is 9 characters, 18 bytes.
        RegSetKeyValueW(HKEY_LOCAL_MACHINE, DEVICE_KEY, L"PlatformType", REG_SZ, text.c_str(),
                        static_cast<DWORD>((text.size() + 1) * sizeof(wchar_t)));
    }
    void SetNumber(DWORD number) {
        RegSetKeyValueW(HKEY_LOCAL_MACHINE, DEVICE_KEY, L"PlatformType", REG_DWORD, &number, sizeof number);
    }
    void Remove() { RegDeleteKeyValueW(HKEY_LOCAL_MACHINE, DEVICE_KEY, L"PlatformType"); }

private:
    // Holds the value found when the scope began; restored from here by the destructor.
    wchar_t saved_[256] = {};
    bool hadValue_ = false;
};

CONNMGR_CONNECTIONINFO InternetRequest() {
    CONNMGR_CONNECTIONINFO info = {};
    // The size the device expects; one case below makes it 4 bytes short to see the request
    // refused.
    info.cbSize = CONNMGR_CONNECTIONINFO_DEVICE_SIZE;
    // The flag says guidDestNet is the field to read.
    info.dwParams = CONNMGR_PARAM_GUIDDESTNET;
    info.dwPriority = CONNMGR_PRIORITY_USERINTERACTIVE;
    info.guidDestNet = IID_DestNetInternet;
    return info;
}

// A WM_HOTKEY lParam: modifiers in the low word, the virtual key in the high word.
LPARAM BackKey(WORD modifiers = 0) {
    return MAKELPARAM(modifiers, VK_TBACK);
}

}  // namespace

TEST_CASE("the platform type is the device's setting, Smartphone when missing, refused when unreadable") {
    PlatformTypeScope scope;
    struct Case {
        const char* name;
        std::wstring stored;  // empty: no value
        UINT bufferBytes;
        bool ok;
        std::wstring answer;
    };
    // With its null, 200 characters need 402 bytes, more than the 256-byte buffer given, so the
    // call must fail.
    const std::wstring longName(200, L'x');
    // Missing with an 8-byte buffer also fails: the default "Smartphone" needs 11 characters, 22
    // bytes.
    const Case cases[] = {
        {"pocket pc", L"PocketPC", 256, true, L"PocketPC"},
        {"any letter case", L"smartPHONE", 256, true, L"smartPHONE"},
        {"missing", L"", 256, true, L"Smartphone"},
        {"longer than the buffer", longName, 256, false, L""},
        {"missing, buffer too small", L"", 8, false, L""},
    };
    for (const Case& c : cases) {
        CAPTURE(c.name);
        if (c.stored.empty()) scope.Remove();
        else scope.SetString(c.stored);
        // Only the first character is '?', so a call that claimed success without writing would
        // leave "?" and fail the comparison.
        wchar_t buffer[128] = {L'?'};
        BOOL ok = DeviceSystemParametersInfo(SPI_GETPLATFORMTYPE, c.bufferBytes, buffer, 0);
        // The double negation turns the BOOL into a bool for comparison.
        CHECK(!!ok == c.ok);
        if (c.ok) CHECK(std::wstring(buffer) == c.answer);
    }
    // A number stored under PlatformType is refused, as is a null buffer.
    scope.SetNumber(1);
    wchar_t buffer[128] = {};
    CHECK_FALSE(DeviceSystemParametersInfo(SPI_GETPLATFORMTYPE, sizeof buffer, buffer, 0));
    CHECK_FALSE(DeviceSystemParametersInfo(SPI_GETPLATFORMTYPE, sizeof buffer, nullptr, 0));
}

TEST_CASE("the work area is the 240 x 320 screen between the title bar and the soft-key bar") {
    RECT area = {};
    REQUIRE(DeviceSystemParametersInfo(SPI_GETWORKAREA, 0, &area, 0));
    CHECK(area.left == 0);
    CHECK(area.top == TITLE_BAR_HEIGHT);
    CHECK(area.right == 240);
    // The 320-pixel screen less the soft-key bar at the bottom; the title bar takes the top.
    CHECK(area.bottom == 320 - SOFTKEY_BAR_HEIGHT);
}

TEST_CASE("the Connection Manager connects to the Internet network and releases each handle once") {
    CONNMGR_CONNECTIONINFO request = InternetRequest();
    HANDLE first = nullptr, second = nullptr;
    DWORD status = 0;
    // Each request gets its own handle; releasing one twice returns E_INVALIDARG the second time.
    REQUIRE(ConnMgrEstablishConnectionSync(&request, &first, 20000, &status) == S_OK);
    CHECK(status == CONNMGR_STATUS_CONNECTED);
    CHECK(first != nullptr);
    CHECK(first != INVALID_HANDLE_VALUE);
    REQUIRE(ConnMgrEstablishConnectionSync(&request, &second, 20000, &status) == S_OK);
    CHECK(second != first);
    CHECK(ConnMgrReleaseConnection(first, 1) == S_OK);
    CHECK(ConnMgrReleaseConnection(first, 1) == E_INVALIDARG);
    CHECK(ConnMgrReleaseConnection(second, 1) == S_OK);
    CHECK(ConnMgrReleaseConnection(INVALID_HANDLE_VALUE, 1) == E_INVALIDARG);

    CONNMGR_CONNECTIONINFO elsewhere = InternetRequest();
    // Flipping one bit of the GUID names a network that is not the Internet, which has no path.
    elsewhere.guidDestNet.Data1 ^= 1;
    HANDLE none = nullptr;
    CHECK(ConnMgrEstablishConnectionSync(&elsewhere, &none, 20000, &status) == E_FAIL);
    CHECK(status == CONNMGR_STATUS_NOPATHTODESTINATION);
    // On failure the handle is left untouched.
    CHECK(none == nullptr);

    CONNMGR_CONNECTIONINFO shortRecord = InternetRequest();
    shortRecord.cbSize = CONNMGR_CONNECTIONINFO_DEVICE_SIZE - 4;
    // A record 4 bytes shorter than the device size is refused, as is no record at all.
    CHECK(ConnMgrEstablishConnectionSync(&shortRecord, &none, 20000, &status) == E_INVALIDARG);
    CHECK(ConnMgrEstablishConnectionSync(nullptr, &none, 20000, &status) == E_INVALIDARG);
}

TEST_CASE("the Back-key service deletes in the focused edit on key-down only") {
    OwnerWindow owner;
    SetWindowTextW(owner.edit, L"hello");
    // The caret sits after the fifth character, at the end of "hello".
    SendMessageW(owner.edit, EM_SETSEL, 5, 5);
    REQUIRE(GetFocus() == owner.edit);

    CHECK(SHSendBackToFocusWindow(WM_HOTKEY, 0, BackKey()));
    CHECK(WindowText(owner.edit) == "hell");
    // A key-up Back, a Back arriving as WM_KEYDOWN, and a hotkey for another key are each declined
    // and delete nothing.
    CHECK_FALSE(SHSendBackToFocusWindow(WM_HOTKEY, 0, BackKey(MOD_KEYUP)));
    CHECK_FALSE(SHSendBackToFocusWindow(WM_KEYDOWN, 0, BackKey()));
    CHECK_FALSE(SHSendBackToFocusWindow(WM_HOTKEY, 0, MAKELPARAM(0, 'A')));
    CHECK(WindowText(owner.edit) == "hell");

    SendMessageW(owner.edit, EM_SETSEL, 1, 3);  // "el" selected
    // With "el" selected, Back removes the selection instead of one character: "hell" becomes
    // "hl".
    SHSendBackToFocusWindow(WM_HOTKEY, 0, BackKey());
    CHECK(WindowText(owner.edit) == "hl");

    SetFocus(owner.window);  // not an edit: nothing happens
    // Still reports the message handled, though the focus is on a window that is not an edit.
    CHECK(SHSendBackToFocusWindow(WM_HOTKEY, 0, BackKey()));
    CHECK(WindowText(owner.edit) == "hl");
}

TEST_CASE("activation keeps the focus on the child that had it; a bad record is refused") {
    OwnerWindow owner;
    HWND other = CreateWindowExW(0, L"Button", L"b", WS_CHILD | WS_VISIBLE, 0, 0, 40, 20, owner.window, nullptr,
                                 GetModuleHandleW(nullptr), nullptr);
    SHACTIVATEINFO info = {};
    // With cbSize still zero, both calls refuse the record.
    CHECK_FALSE(SHHandleWMActivate(owner.window, WA_ACTIVE, 0, &info, 0));
    CHECK_FALSE(SHHandleWMSettingChange(owner.window, 0, 0, &info));
    info.cbSize = SHACTIVATEINFO_DEVICE_SIZE;

    SetFocus(owner.edit);
    // Deactivation records the focused child in hwndLastFocus.
    CHECK(SHHandleWMActivate(owner.window, WA_INACTIVE, 0, &info, 0));
    CHECK(info.hwndLastFocus == owner.edit);
    SetFocus(other);
    // Activation moves the focus back to the remembered edit, away from the button that held it.
    CHECK(SHHandleWMActivate(owner.window, WA_ACTIVE, 0, &info, 0));
    CHECK(GetFocus() == owner.edit);

    SetFocus(nullptr);
    // A setting change restores the remembered focus the same way.
    CHECK(SHHandleWMSettingChange(owner.window, 0, 0, &info));
    CHECK(GetFocus() == owner.edit);

    DestroyWindow(owner.edit);  // a remembered window that is gone is left alone
    SetFocus(other);
    CHECK(SHHandleWMActivate(owner.window, WA_ACTIVE, 0, &info, 0));
    CHECK(GetFocus() == other);
}

TEST_CASE("a running window comes to the front with its enabled dialog") {
    OwnerWindow running;
    HWND dialog = CreateWindowExW(0, L"Static", L"dialog", WS_POPUP | WS_VISIBLE | WS_CAPTION, 20, 20, 100, 100,
                                  running.window, nullptr, GetModuleHandleW(nullptr), nullptr);
    SetActiveWindow(dialog);
    OwnerWindow other;
    // The second window, made later, holds the foreground.
    REQUIRE(GetForegroundWindow() == other.window);

    BringToFrontWithDialog(running.window);
    // The running window's enabled dialog is what comes to the front.
    CHECK(GetForegroundWindow() == dialog);

    SetForegroundWindow(other.window);
    EnableWindow(dialog, FALSE);
    BringToFrontWithDialog(running.window);
    // With its dialog disabled, the window itself comes to the front.
    CHECK(GetForegroundWindow() == running.window);
}
