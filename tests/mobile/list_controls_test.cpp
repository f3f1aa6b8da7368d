/*
 * Tests the spinner list, a list box with a zero-sized horizontal up-down control beside it, and
 * press gestures on a list view, each inside a dialog built from a DialogTemplate and run by
 * RunDialog with a lambda as its dialog procedure. At WM_INITDIALOG the lambda prepares the
 * dialog, fills the control and posts keys or mouse messages; a WM_APP posted after them, or a
 * WM_TIMER, is handled once they are done, where results are read and the dialog ended.
 * Expectations are checked after RunDialog returns, from variables the lambda captured.
 */
#include <doctest/doctest.h>

#include "mobile/dialog_fixture.h"
#include "mobile/dialog_services.h"
#include "mobile/gestures.h"
#include "mobile/spinner_list.h"
#include "mobile/window_fixture.h"

namespace {

constexpr WORD LIST_ID = 200, SPIN_ID = 201, NEXT_EDIT_ID = 202, LIST_VIEW_ID = 300;

// Every test calls this first in WM_INITDIALOG, passing the dialog with SHIDIM_FLAGS and no flags
// set.
void Prepare(HWND dialog) {
    SHINITDLGINFO init = {SHIDIM_FLAGS, dialog, 0};
    SHInitDialog(&init);
}

DialogTemplate SpinnerForm() {
    DialogTemplate form(WS_POPUP | WS_CAPTION, 150, 100, L"Spinner");
    form.Control(L"ListBox", LIST_ID, LBS_NOTIFY | LBS_NOINTEGRALHEIGHT | WS_BORDER | WS_TABSTOP | WS_GROUP, 4, 4, 100, 12);
    // Zero size with UDS_AUTOBUDDY: the up-down takes the control before it, the list box, as its
    // buddy and sits at its right; UDS_WRAP gives the wrap-around the first test expects.
    form.Control(UPDOWN_CLASSW, SPIN_ID, UDS_AUTOBUDDY | UDS_HORZ | UDS_ALIGNRIGHT | UDS_ARROWKEYS | UDS_WRAP, 0, 0, 0, 0);
    // The next tab stop after the list, where VK_DOWN is expected to move the focus.
    form.Control(L"Edit", NEXT_EDIT_ID, WS_BORDER | WS_TABSTOP, 4, 30, 100, 12);
    return form;
}

DialogTemplate ListViewForm() {
    DialogTemplate form(WS_POPUP | WS_CAPTION, 150, 100, L"List");
    form.Control(WC_LISTVIEWW, LIST_VIEW_ID, LVS_REPORT | LVS_NOCOLUMNHEADER | LVS_SINGLESEL | LVS_SHOWSELALWAYS, 0, 0, 150, 100);
    return form;
}

void FillListView(HWND listView) {
    LVCOLUMNW column = {};
    column.mask = LVCF_WIDTH;
    // A report view shows item text only in a column, so one 200-unit column is inserted before
    // the three items.
    column.cx = 200;
    SendMessageW(listView, LVM_INSERTCOLUMNW, 0, reinterpret_cast<LPARAM>(&column));
    const wchar_t* texts[] = {L"alpha", L"beta", L"gamma"};
    for (int i = 0; i < 3; ++i) {
        LVITEMW item = {};
        item.mask = LVIF_TEXT;
        item.iItem = i;
        item.pszText = const_cast<wchar_t*>(texts[i]);
        SendMessageW(listView, LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&item));
    }
}

LPARAM CentreOfItem(HWND listView, int index) {
    RECT r = {};
    // LVM_GETITEMRECT reads which part of the item to return from left, here the label.
    r.left = LVIR_LABEL;
    SendMessageW(listView, LVM_GETITEMRECT, index, reinterpret_cast<LPARAM>(&r));
    // Packed as client coordinates in the form mouse messages take in lParam.
    return MAKELPARAM((r.left + r.right) / 2, (r.top + r.bottom) / 2);
}

int SelectedItem(HWND listView) {
    // Searching from -1 returns the first selected item, or -1 if none.
    return static_cast<int>(SendMessageW(listView, LVM_GETNEXTITEM, -1, LVNI_SELECTED));
}

}  // namespace

TEST_CASE("the spinner list steps with wrap-around on left, right and spinner clicks, reporting each change") {
    std::vector<int> reported;
    HWND focusAfterDown = nullptr, nextControl = nullptr;
    RunDialog(SpinnerForm(), nullptr, [&](HWND dialog, UINT message, WPARAM wParam, LPARAM) -> INT_PTR {
        HWND list = GetDlgItem(dialog, LIST_ID);
        if (message == WM_INITDIALOG) {
            Prepare(dialog);
            for (const wchar_t* text : {L"first", L"second", L"third"})
                SendMessageW(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text));
            SendMessageW(list, LB_SETCURSEL, 0, 0);
            SetFocus(list);
            // right, right, right (wraps to 0), left (wraps to 2), then the spinner's halves
            for (WPARAM key : {VK_RIGHT, VK_RIGHT, VK_RIGHT, VK_LEFT}) PostKey(list, key);
            HWND spin = GetDlgItem(dialog, SPIN_ID);
            RECT area;
            GetClientRect(spin, &area);
            // x = 1 and x = right - 1 at half height press the two halves of the horizontal
            // spinner.
            PostMessageW(spin, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(1, area.bottom / 2));
            PostMessageW(spin, WM_LBUTTONUP, 0, MAKELPARAM(1, area.bottom / 2));
            PostMessageW(spin, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(area.right - 1, area.bottom / 2));
            PostMessageW(spin, WM_LBUTTONUP, 0, MAKELPARAM(area.right - 1, area.bottom / 2));
            PostKey(list, VK_DOWN);  // leaves the list for the next control
            // Posted last, so it is handled after every key and click above.
            PostMessageW(dialog, WM_APP, 0, 0);
            // FALSE keeps the dialog manager from moving the focus that SetFocus just gave the
            // list.
            return FALSE;
        }
        if (message == WM_COMMAND && LOWORD(wParam) == LIST_ID && HIWORD(wParam) == LBN_SELCHANGE)
            reported.push_back(static_cast<int>(SendMessageW(list, LB_GETCURSEL, 0, 0)));
        if (message == WM_APP) {
            focusAfterDown = GetFocus();
            nextControl = GetDlgItem(dialog, NEXT_EDIT_ID);
            EndDialog(dialog, IDOK);
        }
        return FALSE;
    });
    CHECK(reported == std::vector<int>{1, 2, 0, 2, 1, 2});
    CHECK(focusAfterDown == nextControl);
}

TEST_CASE("a spinner list shows its entry highlighted only while it has the focus") {
    COLORREF unfocused = 0, focused = 0;
    RunDialog(SpinnerForm(), nullptr, [&](HWND dialog, UINT message, WPARAM, LPARAM) -> INT_PTR {
        HWND list = GetDlgItem(dialog, LIST_ID);
        auto background = [&] {
            // Paints now so that GetPixel reads what the list draws in its current focus state.
            UpdateWindow(list);
            RECT area;
            GetClientRect(list, &area);
            HDC dc = GetDC(list);
            COLORREF colour = GetPixel(dc, area.right - 2, area.bottom / 2);  // beside the text
            ReleaseDC(list, dc);
            return colour;
        };
        if (message == WM_INITDIALOG) {
            Prepare(dialog);
            SendMessageW(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(L"x"));
            SendMessageW(list, LB_SETCURSEL, 0, 0);
            // The focus starts on the edit, so the first reading is of the list without the focus.
            SetFocus(GetDlgItem(dialog, NEXT_EDIT_ID));
            PostMessageW(dialog, WM_APP, 0, 0);
            return FALSE;
        }
        if (message == WM_APP) {
            ShowWindow(dialog, SW_SHOW);  // hidden windows paint nothing
            unfocused = background();
            SetFocus(list);
            focused = background();
            EndDialog(dialog, IDOK);
        }
        return FALSE;
    });
    CHECK(unfocused == GetSysColor(COLOR_WINDOW));
    CHECK(focused == GetSysColor(COLOR_HIGHLIGHT));
}

TEST_CASE("an empty spinner list ignores the keys") {
    std::vector<int> reported;
    RunDialog(SpinnerForm(), nullptr, [&](HWND dialog, UINT message, WPARAM wParam, LPARAM) -> INT_PTR {
        HWND list = GetDlgItem(dialog, LIST_ID);
        if (message == WM_INITDIALOG) {
            Prepare(dialog);
            SetFocus(list);
            // With no entries there is nothing to step to, so no LBN_SELCHANGE may come.
            PostKey(list, VK_RIGHT);
            PostKey(list, VK_LEFT);
            PostMessageW(dialog, WM_APP, 0, 0);
            return FALSE;
        }
        if (message == WM_COMMAND && LOWORD(wParam) == LIST_ID && HIWORD(wParam) == LBN_SELCHANGE)
            reported.push_back(1);
        if (message == WM_APP) EndDialog(dialog, IDOK);
        return FALSE;
    });
    CHECK(reported.empty());
}

TEST_CASE("tap-and-hold and right click on a list view select the item and notify GN_CONTEXTMENU; a tap does not") {
    struct Case {
        const char* name;
        int item;
        std::vector<UINT> presses;  // mouse messages posted at the item's centre
        bool notified;
    };
    const Case cases[] = {
        {"right click", 1, {WM_RBUTTONDOWN, WM_RBUTTONUP}, true},
        {"long press", 2, {WM_LBUTTONDOWN}, true},
        {"tap", 1, {WM_LBUTTONDOWN, WM_LBUTTONUP}, false},
    };
    for (const Case& c : cases) {
        CAPTURE(c.name);
        std::vector<NMRGINFO> gestures;
        int selected = -1;
        HWND listViewSeen = nullptr;
        RunDialog(ListViewForm(), nullptr, [&](HWND dialog, UINT message, WPARAM, LPARAM lParam) -> INT_PTR {
            HWND listView = GetDlgItem(dialog, LIST_VIEW_ID);
            if (message == WM_INITDIALOG) {
                Prepare(dialog);
                FillListView(listView);
                listViewSeen = listView;
                // Each case's messages go to the centre of its item; a long press posts only the
                // down, so the button stays held.
                for (UINT press : c.presses) PostMessageW(listView, press, press == WM_LBUTTONDOWN || press == WM_RBUTTONDOWN ? MK_LBUTTON : 0, CentreOfItem(listView, c.item));
                // Fires TAP_AND_HOLD_MS plus 300 ms later, time enough for a hold to be recognised
                // before the selection is read.
                SetTimer(dialog, 1, TAP_AND_HOLD_MS + 300, nullptr);
                // TRUE lets the dialog manager set the default focus.
                return TRUE;
            }
            if (message == WM_NOTIFY && reinterpret_cast<NMHDR*>(lParam)->code == GN_CONTEXTMENU)
                gestures.push_back(*reinterpret_cast<NMRGINFO*>(lParam));
            if (message == WM_TIMER) {
                selected = SelectedItem(listView);
                EndDialog(dialog, IDOK);
            }
            return FALSE;
        });
        // Every case selects its item, the tap included; only the notification tells them apart.
        CHECK(selected == c.item);
        REQUIRE(gestures.size() == (c.notified ? 1u : 0u));
        if (c.notified) {
            CHECK(gestures[0].hdr.hwndFrom == listViewSeen);
            CHECK(gestures[0].hdr.idFrom == LIST_VIEW_ID);
            CHECK(gestures[0].dwItemSpec == static_cast<DWORD>(c.item));
        }
    }
}
