/*
 * Tests the soft-key bar from its resource format up to the messages it sends. A table of word
 * arrays checks the layout parser, then bars built from IDR_MAINFRAME_BAR or from SoftKey vectors
 * are driven by keys posted to the owner's edit, by clicks and by bar messages. Each test makes
 * its own OwnerWindow, which records WM_COMMAND, WM_HOTKEY and WM_INITMENUPOPUP, and runs a real
 * message loop with PumpMessages so that posted keys reach the bar. Reactions to an open popup or
 * to Back go through the owner's onMenuPopup and onHotKey handlers.
 */
#include <doctest/doctest.h>

#include "mobile/device_platform.h"
#include "mobile/shell_services.h"
#include "mobile/soft_key_bar.h"
#include "mobile/soft_key_layout.h"
#include "mobile/window_fixture.h"
#include "resource_ids.h"

namespace {

// Chooses the first item of the popup that has just opened.
void ChooseFirstItem(OwnerWindow& owner) {
    // The keys are posted while WM_INITMENUPOPUP is being handled, so they wait in the queue until
    // the open popup's loop reads them. Down selects the first item and Return chooses it, which
    // then reaches the owner as WM_COMMAND.
    owner.onMenuPopup = [&owner](HMENU) {
        PostKey(owner.edit, VK_DOWN);
        PostKey(owner.edit, VK_RETURN);
    };
}

// Returns nullptr when SHCreateMenuBar fails, so tests can REQUIRE the result. The resource is
// looked up in this executable.
HWND CreateMainBar(HWND owner, DWORD flags = 0) {
    SHMENUBARINFO info = {};
    info.cbSize = SHMENUBARINFO_DEVICE_SIZE;
    info.hwndParent = owner;
    info.dwFlags = flags;
    info.nToolBarId = IDR_MAINFRAME_BAR;
    info.hInstRes = GetModuleHandleW(nullptr);
    return SHCreateMenuBar(&info) ? info.hwndMB : nullptr;
}

}  // namespace

TEST_CASE("bar resources are read word by word and malformed ones refused") {
    struct Case {
        const char* name;
        std::vector<WORD> words;
        bool valid;
    };
    // In these cases a layout takes two header words, the second being the key count, then three
    // words per key: two keys need 8 words, one key 5 and none 2. One word short or one word over
    // is refused, and so is a count of three even at the matching 11 words.
    const Case cases[] = {
        {"two keys", {101, 2, 40004, 40003, 0, 40005, 40001, 1}, true},
        {"one hidden key", {0, 1, 0, 40115, SOFTKEY_NO_POPUP}, true},
        {"no keys", {0, 0}, true},
        {"truncated key", {101, 2, 40004, 40003, 0, 40005, 40001}, false},
        {"key left over", {101, 1, 40004, 40003, 0, 40005}, false},
        {"three keys", {0, 3, 1, 1, 0xFFFF, 2, 2, 0xFFFF, 3, 3, 0xFFFF}, false},
        {"no header", {101}, false},
    };
    for (const Case& c : cases) {
        CAPTURE(c.name);
        SoftKeyLayout layout;
        // The parser takes a byte count, so the word count is doubled: eight words go in as 16
        // bytes.
        CHECK(ParseSoftKeyLayout(c.words.data(), c.words.size() * sizeof(WORD), layout) == c.valid);
    }
    SoftKeyLayout layout;
    const WORD odd[] = {0, 1, 0, 40115, SOFTKEY_NO_POPUP};
    REQUIRE(ParseSoftKeyLayout(odd, sizeof odd, layout));
    CHECK(layout.keys[0].hidden);
    // A key marked SOFTKEY_NO_POPUP gets popup -1 and keeps its command.
    CHECK(layout.keys[0].popup == -1);
    CHECK(layout.keys[0].command == 40115);
    // One byte less than the five words gives an odd size, which is refused.
    CHECK_FALSE(ParseSoftKeyLayout(odd, sizeof odd - 1, layout));
}

TEST_CASE("the main window's bar stands at the bottom of the screen and answers with its menu") {
    OwnerWindow owner;
    HWND bar = CreateMainBar(owner.window);
    REQUIRE(bar);
    CHECK(SHFindMenuBar(owner.window) == bar);
    CHECK(GetWindow(bar, GW_OWNER) == owner.window);

    // The bar spans the full screen width and sits on its bottom edge, SOFTKEY_BAR_HEIGHT tall.
    // The work area ends where the bar begins.
    RECT screen = DeviceScreenRect(), place = {};
    GetWindowRect(bar, &place);
    CHECK(place.left == screen.left);
    CHECK(place.right == screen.right);
    CHECK(place.bottom == screen.bottom);
    CHECK(place.top == screen.bottom - SOFTKEY_BAR_HEIGHT);
    RECT work = DeviceWorkArea();
    CHECK(work.bottom == place.top);

    auto menu = reinterpret_cast<HMENU>(SendMessageW(bar, SHCMBM_GETMENU, 0, 0));
    REQUIRE(menu);
    CHECK(GetMenuItemID(GetSubMenu(menu, 0), 0) == ID_USERS_LIST);
    CHECK(GetMenuItemID(GetSubMenu(menu, 1), 0) == ID_ABOUT);
    // Looking a popup up by ID_MENU_RIGHT gives the same handle as the menu's second submenu.
    CHECK(reinterpret_cast<HMENU>(SendMessageW(bar, SHCMBM_GETSUBMENU, 0, ID_MENU_RIGHT)) == GetSubMenu(menu, 1));
    CHECK(SendMessageW(bar, SHCMBM_OVERRIDEKEY, VK_TBACK, MAKELPARAM(SHMBOF_NODEFAULT | SHMBOF_NOTIFY,
                                                                     SHMBOF_NODEFAULT | SHMBOF_NOTIFY)));
    // A letter key cannot be overridden.
    CHECK_FALSE(SendMessageW(bar, SHCMBM_OVERRIDEKEY, 'A', 0x00030003));

    // The bar is owned by the window, so destroying the owner takes the bar with it.
    DestroyWindow(owner.window);
    CHECK_FALSE(IsWindow(bar));
}

TEST_CASE("a bar is refused without owner, with a short record or without its resource") {
    OwnerWindow owner;
    SHMENUBARINFO info = {};
    info.cbSize = SHMENUBARINFO_DEVICE_SIZE;
    info.hwndParent = owner.window;
    info.nToolBarId = 9999;
    // Each call breaks one thing in turn: an unknown resource, a cbSize of 12, no parent, then no
    // record at all.
    CHECK_FALSE(SHCreateMenuBar(&info));
    info.nToolBarId = IDR_MAINFRAME_BAR;
    info.cbSize = 12;
    CHECK_FALSE(SHCreateMenuBar(&info));
    info.cbSize = SHMENUBARINFO_DEVICE_SIZE;
    info.hwndParent = nullptr;
    CHECK_FALSE(SHCreateMenuBar(&info));
    CHECK_FALSE(SHCreateMenuBar(nullptr));
    CHECK(SHFindMenuBar(owner.window) == nullptr);
    // A vector of three keys is refused, as a three-key layout is refused by the parser.
    CHECK(CreateSoftKeyBar(owner.window, std::vector<SoftKey>(3), nullptr, true) == nullptr);
}

TEST_CASE("F1 and F2 typed into the owner's edit open the popups; the chosen item reaches the owner") {
    OwnerWindow owner;
    HWND bar = CreateMainBar(owner.window);
    REQUIRE(bar);
    auto menu = reinterpret_cast<HMENU>(SendMessageW(bar, SHCMBM_GETMENU, 0, 0));
    // F1 opens the first submenu and F2 the second. ChooseFirstItem picks the first item each
    // time, which gives 40031 and then 40066.
    ChooseFirstItem(owner);

    PostKey(owner.edit, VK_F1);
    PumpMessages(300);
    REQUIRE(owner.Received(WM_INITMENUPOPUP).size() >= 1);
    CHECK(reinterpret_cast<HMENU>(owner.Received(WM_INITMENUPOPUP)[0].wParam) == GetSubMenu(menu, 0));
    CHECK(owner.Commands() == "40031");

    owner.received.clear();
    PostKey(owner.edit, VK_F2);
    PumpMessages(300);
    CHECK(owner.Commands() == "40066");
    // The function keys leave no text in the edit.
    CHECK(WindowText(owner.edit).empty());
}

TEST_CASE("a soft key pressed again while its popup is open closes it") {
    OwnerWindow owner;
    REQUIRE(CreateMainBar(owner.window));
    int opened = 0;
    owner.onMenuPopup = [&](HMENU) {
        // Only the first popup posts a second F1. If that key reopened the popup instead of
        // closing it, opened would reach 2.
        if (++opened == 1) PostKey(owner.edit, VK_F1);
    };
    PostKey(owner.edit, VK_F1);
    PumpMessages(400);
    CHECK(opened == 1);
    CHECK(owner.Commands().empty());
}

TEST_CASE("keys without popup send their command; hidden keys and a bar's absence do nothing") {
    OwnerWindow owner;
    HWND bar = CreateOkCancelBar(owner.window);
    REQUIRE(bar);
    PostKey(owner.edit, VK_F2);
    PostKey(owner.edit, VK_F1);
    PumpMessages(200);
    // F2 acts on the right key and F1 on the left, so Cancel (IDCANCEL, 2) comes first and OK
    // (IDOK, 1) second.
    CHECK(owner.Commands() == "2 1");

    // A click on the right half does what F2 does.
    owner.received.clear();
    PostMessageW(bar, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(200, 10));
    PumpMessages(200);
    CHECK(owner.Commands() == "2");

    DestroyWindow(bar);
    owner.received.clear();
    // With the bar gone, F1 typed into the edit sends nothing.
    PostKey(owner.edit, VK_F1);
    PumpMessages(100);
    CHECK(owner.Commands().empty());

    std::vector<SoftKey> hidden(1);
    hidden[0].command = 40115;
    hidden[0].hidden = true;
    // A hidden key answers neither F1 nor F2. A bar of a single key is accepted.
    REQUIRE(CreateSoftKeyBar(owner.window, hidden, nullptr, true));
    PostKey(owner.edit, VK_F1);
    PostKey(owner.edit, VK_F2);
    PumpMessages(100);
    CHECK(owner.Commands().empty());
}

TEST_CASE("Back reaches the owner as WM_HOTKEY only when overridden, and then deletes in the edit") {
    OwnerWindow owner;
    HWND bar = CreateMainBar(owner.window);
    REQUIRE(bar);
    owner.onHotKey = [](WPARAM wParam, LPARAM lParam) { SHSendBackToFocusWindow(WM_HOTKEY, wParam, lParam); };
    SetWindowTextW(owner.edit, L"abc");
    // The caret goes to the end, so each forwarded Back deletes from the end of abc.
    SendMessageW(owner.edit, EM_SETSEL, 3, 3);

    // Without an override the posted Back neither reaches the owner nor changes the edit.
    PostKey(owner.edit, VK_ESCAPE);
    PumpMessages(100);
    CHECK(owner.Received(WM_HOTKEY).empty());
    CHECK(WindowText(owner.edit) == "abc");

    SendMessageW(bar, SHCMBM_OVERRIDEKEY, VK_TBACK, 0x00030003);
    PostKey(owner.edit, VK_ESCAPE);
    PostKey(owner.edit, VK_ESCAPE);
    PumpMessages(100);
    // Two presses give two WM_HOTKEY messages. onHotKey sends each one back to the focused edit,
    // which deletes one character for each, so abc becomes a.
    REQUIRE(owner.Received(WM_HOTKEY).size() == 2);
    CHECK(HIWORD(owner.Received(WM_HOTKEY)[0].lParam) == VK_TBACK);
    CHECK(WindowText(owner.edit) == "a");
}

// Driven from outside by soft_keys_typed_test.sh, which types real keys with
// xdotool; skipped unless ZELTO_TYPED_KEYS names the file to report to.
TEST_CASE("typed keys: Back, then F1 and a chosen item") {
    const char* reportPath = getenv("ZELTO_TYPED_KEYS");
    // Without the variable the test returns at once and passes, so ordinary runs skip it.
    if (!reportPath) return;
    OwnerWindow owner;
    HWND bar = CreateMainBar(owner.window);
    REQUIRE(bar);
    SendMessageW(bar, SHCMBM_OVERRIDEKEY, VK_TBACK, 0x00030003);
    owner.onHotKey = [](WPARAM wParam, LPARAM lParam) { SHSendBackToFocusWindow(WM_HOTKEY, wParam, lParam); };
    RECT edit;
    GetWindowRect(owner.edit, &edit);
    FILE* report = fopen(reportPath, "w");
    REQUIRE(report);
    // Reports the edit's centre in screen coordinates, so the outside script knows where to type.
    // For example, an edit from x 10 to 210 gives 110.
    fprintf(report, "%ld %ld\n", (edit.left + edit.right) / 2, (edit.top + edit.bottom) / 2);
    fclose(report);
    // Waits for at most 300 rounds of 100 ms, about 30 seconds, and stops as soon as any command
    // arrives.
    for (int i = 0; i < 300 && owner.Commands().empty(); ++i) PumpMessages(100);
    CHECK(WindowText(owner.edit) == "ab");
    CHECK(owner.Commands() == "40031");
}
