/*
 * Runs forms built in memory through RunDialog, with a lambda as the dialog procedure. The cases
 * check full-screen placement and the title bar, and Back with and without the bar's override.
 * They also cover DM_RESETSCROLL, input modes in edits, and Up and Down navigation that scrolls
 * the focused control into view. FamilyScope switches the device family between Pocket PC and
 * Smartphone for a case and switches it back at the end. Several cases post WM_APP or keys from
 * WM_INITDIALOG. The later steps then run inside the dialog manager's loop, in the order they were
 * posted.
 */
#include <doctest/doctest.h>

#include "base/device_layout.h"
#include "mobile/device_platform.h"
#include "mobile/dialog_services.h"
#include "mobile/shell_services.h"
#include "mobile/soft_key_bar.h"
#include "mobile/soft_key_layout.h"
#include "mobile/title_bar.h"
#include "mobile/dialog_fixture.h"
#include "mobile/window_fixture.h"

#include <iterator>
#include <vector>

namespace {

constexpr WORD EDIT_ID = 100;
// Full screen with the OK button in the title bar and the input panel down; some cases pass 0 to
// skip these.
constexpr DWORD FULL_SCREEN = SHIDIF_DONEBUTTON | SHIDIF_SIZEDLGFULLSCREEN | SHIDIF_SIPDOWN;

DialogTemplate FormWithEdit() {
    // A 150 x 120 dialog-unit form with a vertical scroll bar, whose single edit lies at y 100.
    DialogTemplate form(WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_VSCROLL, 150, 120, L"Form");
    form.Control(L"Edit", EDIT_ID, WS_BORDER | ES_AUTOHSCROLL | WS_TABSTOP, 4, 100, 100, 12);
    return form;
}

void InitFullScreen(HWND dialog, DWORD flags = FULL_SCREEN) {
    // SHIDIM_FLAGS says only dwFlags is to be read.
    SHINITDLGINFO init = {SHIDIM_FLAGS, dialog, flags};
    REQUIRE(SHInitDialog(&init));
}

// Returns what the dialog procedure of a form needs to end on IDOK / IDCANCEL.
INT_PTR EndOnOkOrCancel(HWND dialog, UINT message, WPARAM wParam) {
    if (message == WM_COMMAND && (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL)) {
        EndDialog(dialog, LOWORD(wParam));
        return TRUE;
    }
    // FALSE lets the dialog manager's default handling go on for every other message.
    return FALSE;
}

struct FamilyScope {
    // The current family is read before ChooseDevice changes it.
    explicit FamilyScope(bool smartphone) : saved(Device().isSmartphone) { ChooseDevice(smartphone); }
    ~FamilyScope() { ChooseDevice(saved); }
    bool saved;
};

}  // namespace

TEST_CASE("a full-screen dialog fills the work area without frame, its caption and OK button in its title bar") {
    for (bool smartphone : {false, true}) {
        CAPTURE(smartphone);
        FamilyScope family(smartphone);
        RECT placed = {}, client = {}, barPlace = {};
        HWND owner = nullptr, shown = nullptr;
        INT_PTR result = RunDialog(FormWithEdit(), nullptr, [&](HWND dialog, UINT message, WPARAM wParam, LPARAM) -> INT_PTR {
            if (message == WM_INITDIALOG) {
                InitFullScreen(dialog);
                shown = dialog;
                GetWindowRect(dialog, &placed);
                GetClientRect(dialog, &client);
                HWND bar = FindTitleBar(dialog);
                REQUIRE(bar);
                owner = GetWindow(bar, GW_OWNER);
                GetWindowRect(bar, &barPlace);
                // A tap near the right end of the title bar: the OK button on Pocket PC.
                PostMessageW(bar, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(barPlace.right - barPlace.left - 10, 12));
                // Posted after the tap, so it is handled only once the tap's message has been.
                PostMessageW(dialog, WM_APP, 0, 0);
                return TRUE;
            }
            if (message == WM_APP) {
                PostMessageW(dialog, WM_COMMAND, IDCANCEL, 0);  // after the tap, if it did nothing
                return TRUE;
            }
            return EndOnOkOrCancel(dialog, message, wParam);
        });
        RECT work = DeviceWorkArea();
        // The window rectangle equals the work area exactly.
        CHECK(EqualRect(&placed, &work));
        // No frame and no caption: only the form's own scroll bar takes room.
        CHECK(client.right == work.right - work.left - GetSystemMetrics(SM_CXVSCROLL));
        CHECK(client.bottom == work.bottom - work.top);
        CHECK(barPlace.top == 0);
        // The title bar spans from the top of the screen down to where the work area starts.
        CHECK(barPlace.bottom == work.top);
        CHECK(barPlace.right - barPlace.left == work.right - work.left);
        // The title bar is owned by the dialog it serves.
        CHECK(owner == shown);
        // The tap hits OK on Pocket PC; on Smartphone it does nothing and the posted IDCANCEL ends
        // the dialog.
        CHECK(result == (smartphone ? IDCANCEL : IDOK));
    }
}

TEST_CASE("Back in a dialog deletes in its edit when the bar overrides it, else it cancels the dialog") {
    FamilyScope family(true);
    for (bool overridden : {true, false}) {
        CAPTURE(overridden);
        std::string textAtEnd;
        INT_PTR result = RunDialog(FormWithEdit(), nullptr, [&](HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) -> INT_PTR {
            HWND edit = GetDlgItem(dialog, EDIT_ID);
            switch (message) {
            case WM_INITDIALOG: {
                InitFullScreen(dialog);
                HWND bar = CreateOkCancelBar(dialog);
                // Escape, posted below, stands in for the Back key. With the override it deletes
                // the last character and the F1 key then gives OK; without it the dialog cancels
                // before F1 arrives.
                if (overridden) SendMessageW(bar, SHCMBM_OVERRIDEKEY, VK_TBACK, 0x00030003);
                SetWindowTextW(edit, L"xyz");
                SetFocus(edit);
                SendMessageW(edit, EM_SETSEL, 3, 3);
                PostKey(edit, VK_ESCAPE);
                PostKey(edit, VK_F1);  // OK
                // FALSE because the focus was set by hand; TRUE would let the dialog manager move
                // it.
                return FALSE;
            }
            case WM_HOTKEY:
                // The overridden Back key arrives here and goes to the focused edit.
                SHSendBackToFocusWindow(message, wParam, lParam);
                return TRUE;
            case WM_COMMAND:
                // Records the edit's text at the moment OK or Cancel arrives.
                textAtEnd = WindowText(edit);
                return EndOnOkOrCancel(dialog, message, wParam);
            }
            return FALSE;
        });
        CHECK(result == (overridden ? IDOK : IDCANCEL));
        CHECK(textAtEnd == (overridden ? "xy" : "xyz"));
    }
}

TEST_CASE("DM_RESETSCROLL goes to the dialog first, else brings the contents back to the top; it never moves the dialog") {
    for (bool dialogHandlesIt : {false, true}) {
        CAPTURE(dialogHandlesIt);
        RECT before = {}, after = {};
        int editTopBefore = 0, editTopAfter = 0, position = -1, seenByDialog = 0;
        RunDialog(FormWithEdit(), nullptr, [&](HWND dialog, UINT message, WPARAM, LPARAM) -> INT_PTR {
            if (message == DM_RESETSCROLL) {
                ++seenByDialog;
                // TRUE claims the message, so the default reset must not happen.
                return dialogHandlesIt;
            }
            if (message == WM_INITDIALOG) {
                InitFullScreen(dialog, 0);
                // Partly below the screen, where DM_REPOSITION would not leave it.
                SetWindowPos(dialog, nullptr, 0, 200, 240, 200, SWP_NOZORDER);
                ShowWindow(dialog, SW_SHOW);  // hidden windows do not scroll
                PostMessageW(dialog, WM_APP, 0, 0);
                return TRUE;
            }
            if (message != WM_APP) return FALSE;
            HWND edit = GetDlgItem(dialog, EDIT_ID);
            auto editTop = [&] {
                RECT r;
                GetWindowRect(edit, &r);
                return r.top;
            };
            editTopBefore = editTop();
            SetScrollRange(dialog, SB_VERT, 0, 100, FALSE);
            SetScrollPos(dialog, SB_VERT, 40, TRUE);
            // Leaves the form as if scrolled: position 40 and the children moved up 40 pixels.
            ScrollWindowEx(dialog, 0, -40, nullptr, nullptr, nullptr, nullptr, SW_SCROLLCHILDREN);
            GetWindowRect(dialog, &before);
            SendMessageW(dialog, DM_RESETSCROLL, 1, 1);
            GetWindowRect(dialog, &after);
            editTopAfter = editTop();
            position = GetScrollPos(dialog, SB_VERT);
            EndDialog(dialog, IDCANCEL);
            return TRUE;
        });
        // The dialog procedure sees the message exactly once in both cases.
        CHECK(seenByDialog == 1);
        CHECK(EqualRect(&before, &after));
        // A claimed message leaves position 40; otherwise the reset brings it to 0.
        CHECK(position == (dialogHandlesIt ? 40 : 0));
        // The edit returns to its earlier top only when the default reset ran.
        CHECK((editTopAfter == editTopBefore) == !dialogHandlesIt);
    }
}

TEST_CASE("a dialog's edits accept and remember the input mode; other edits do not") {
    OwnerWindow plain;
    // An edit outside any dialog answers 0 until AcceptInputModes is called for it.
    CHECK(SendMessageW(plain.edit, EM_SETINPUTMODE, 0, IM_AMBIG) == 0);
    AcceptInputModes(plain.edit);
    CHECK(SendMessageW(plain.edit, EM_SETINPUTMODE, 0, IM_AMBIG) == TRUE);
    CHECK(SendMessageW(plain.edit, EM_GETINPUTMODE, 0, 0) == IM_AMBIG);

    LRESULT mode = -1;
    RunDialog(FormWithEdit(), nullptr, [&](HWND dialog, UINT message, WPARAM, LPARAM) -> INT_PTR {
        if (message != WM_INITDIALOG) return FALSE;
        InitFullScreen(dialog);
        HWND edit = GetDlgItem(dialog, EDIT_ID);
        // The dialog's edit accepts the mode with no AcceptInputModes call here.
        SendMessageW(edit, EM_SETINPUTMODE, 0, IM_NUMBERS);
        mode = SendMessageW(edit, EM_GETINPUTMODE, 0, 0);
        EndDialog(dialog, IDOK);
        return TRUE;
    });
    CHECK(mode == IM_NUMBERS);
}

TEST_CASE("Up and Down move between a form's controls on Smartphone; a control that gets the focus is scrolled into view") {
    constexpr WORD A = 101, B = 102, C = 103, D = 104;
    DialogTemplate form(WS_POPUP | WS_CAPTION | WS_VSCROLL, 150, 100, L"Form");
    // The labels use id 0xFFFF and have no tab stop, so Up and Down pass over them.
    form.Control(L"Static", 0xFFFF, 0, 4, 4, 100, 10, L"A:")
        .Control(L"Edit", A, WS_BORDER | ES_AUTOHSCROLL | WS_TABSTOP, 4, 14, 100, 12)
        .Control(L"Static", 0xFFFF, 0, 4, 30, 100, 10, L"B:")
        .Control(L"Edit", B, WS_BORDER | ES_AUTOHSCROLL | WS_TABSTOP, 4, 40, 100, 12)
        .Control(L"Button", C, BS_AUTOCHECKBOX | WS_TABSTOP, 4, 56, 100, 12, L"C")
        .Control(L"Edit", D, WS_BORDER | ES_AUTOHSCROLL | WS_TABSTOP, 4, 160, 100, 12);  // below the dialog
    const WPARAM keys[] = {VK_DOWN, VK_DOWN, VK_DOWN, VK_UP};
    struct Case {
        bool smartphone;
        std::vector<int> focus;  // after each key
    } cases[] = {{true, {B, C, D, C}}, {false, {A, A, A, A}}};
    for (const Case& c : cases) {
        CAPTURE(c.smartphone);
        FamilyScope family(c.smartphone);
        std::vector<int> focus, scrolledTo;
        int expectedScroll = 0;
        RunDialog(form, nullptr, [&](HWND dialog, UINT message, WPARAM wParam, LPARAM) -> INT_PTR {
            if (message == WM_INITDIALOG) {
                InitFullScreen(dialog, 0);
                RECT area, box;
                GetClientRect(dialog, &area);
                GetWindowRect(GetDlgItem(dialog, D), &box);
                MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&box), 2);
                // How many pixels D's bottom lies below the client area, which is how far the form
                // must scroll to show D whole.
                expectedScroll = box.bottom - area.bottom;
                SetFocus(GetDlgItem(dialog, A));
                PostMessageW(dialog, WM_APP, 0, 0);
                return FALSE;
            }
            // Records each scroll position set through SB_THUMBPOSITION.
            if (message == WM_VSCROLL && LOWORD(wParam) == SB_THUMBPOSITION) scrolledTo.push_back(HIWORD(wParam));
            if (message != WM_APP) return FALSE;
            // wParam counts the steps; step 0 comes before any key, so focus is recorded after
            // each of the four keys.
            if (wParam > 0) focus.push_back(GetDlgCtrlID(GetFocus()));
            if (wParam < std::size(keys)) {
                // The key is posted before the next WM_APP, so it is handled before that step
                // reads the focus.
                PostKey(GetFocus(), keys[wParam]);
                PostMessageW(dialog, WM_APP, wParam + 1, 0);
            } else {
                if (!c.smartphone) SetFocus(GetDlgItem(dialog, D));  // as a tap or the Tab key does
                EndDialog(dialog, IDOK);
            }
            return TRUE;
        });
        CHECK(focus == c.focus);
        CHECK(expectedScroll > 0);
        // Exactly one scroll, to the computed position, in both families.
        CHECK(scrolledTo == std::vector<int>{expectedScroll});
    }
}
