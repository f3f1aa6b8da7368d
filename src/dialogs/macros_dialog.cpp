/*
 * Runs the macros list dialog. The macros that store loaded fill a one-column list view, where the
 * user can add, edit in place, delete, or paste into pasteTarget through soft keys, a context menu
 * or commands. Every close goes through StoreAndClose, which writes the list back only when
 * storeOnClose is set. The editing and storeOnClose flags are shared between the command and
 * notify handlers to decide what OK does. Paste and OK post IDCANCEL so that they close by that
 * same path.
 */
#include "dialogs/macros_dialog.h"

#include <commctrl.h>

#include "base/device_layout.h"
#include "base/scoped_handles.h"
#include "dialog_ids.h"
#include "mobile/gestures.h"
#include "resource_ids.h"
#include "settings/list_view_macro_items.h"

namespace {

// Pasted text is cut to this many characters; the buffer below has one more for the terminator.
constexpr int PASTE_CHARACTERS = 254;

using ScopedMenu = UniqueHandle<PointerHandleTraits<HMENU, &DestroyMenu>>;

// Appends after the last item. The returned index is where the control actually put it, or -1 on
// failure.
int InsertItem(HWND list, const std::wstring& text) {
    LVITEMW item{};
    item.mask = LVIF_TEXT;
    item.iItem = static_cast<int>(SendMessageW(list, LVM_GETITEMCOUNT, 0, 0));
    item.pszText = const_cast<wchar_t*>(text.c_str());
    return static_cast<int>(SendMessageW(list, LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&item)));
}

std::wstring ItemText(HWND list, int index) {
    // Texts are read up to MACRO_STORE_CHARACTERS minus one characters; longer ones are cut.
    wchar_t text[MACRO_STORE_CHARACTERS] = {};
    LVITEMW request{};
    request.pszText = text;
    request.cchTextMax = MACRO_STORE_CHARACTERS;
    SendMessageW(list, LVM_GETITEMTEXTW, index, reinterpret_cast<LPARAM>(&request));
    return text;
}

// The order the control keeps at insertion (case-insensitive by text).
int CALLBACK CompareItemTexts(LPARAM first, LPARAM second, LPARAM list) {
    // LVM_SORTITEMSEX passes item indices, so each comparison reads both texts back from the
    // control.
    HWND control = reinterpret_cast<HWND>(list);
    return lstrcmpiW(ItemText(control, static_cast<int>(first)).c_str(),
                     ItemText(control, static_cast<int>(second)).c_str());
}

// Sets an item's new text and moves it to its place in the sorted order,
// which the control itself keeps only when items are inserted.
void RenameSorted(HWND list, int index, const wchar_t* text) {
    LVITEMW item{};
    item.pszText = const_cast<wchar_t*>(text);
    SendMessageW(list, LVM_SETITEMTEXTW, index, reinterpret_cast<LPARAM>(&item));
    // The list's own handle goes as the comparison's third argument, so CompareItemTexts can read
    // the texts.
    SendMessageW(list, LVM_SORTITEMSEX, reinterpret_cast<WPARAM>(list), reinterpret_cast<LPARAM>(CompareItemTexts));
}

}  // namespace

const MacrosDialog::Route MacrosDialog::MESSAGE_MAP[] = {
    {WM_INITDIALOG, &MacrosDialog::OnInitDialog},
    {WM_COMMAND, &MacrosDialog::OnCommand},
    {WM_NOTIFY, &MacrosDialog::OnNotify},
};

INT_PTR MacrosDialog::Run(HWND owner) {
    // Cleared on each run so that an edit left open in an earlier run cannot block OK.
    editing = false;
    return RunModal(owner, IDD_MACROS_SP, IDD_MACROS_PPC);
}

HWND MacrosDialog::List() const {
    return Item(IDC_MACROS);
}

// Without its soft-key bar the list is still filled: closing must never
// take an empty list for the user's choice.
LRESULT MacrosDialog::OnInitDialog(WPARAM, LPARAM) {
    // When the bar cannot be created, storeOnClose stays false, so only OK stores.
    storeOnClose = PrepareForDevice(IDR_MACROS_BAR, IDR_EMPTY_BAR, BackKey::ToFocusedControl);
    HWND list = List();
    FillClient(list);
    RECT client;
    GetClientRect(window, &client);
    LVCOLUMNW column{};
    column.mask = LVCF_FMT | LVCF_WIDTH | LVCF_TEXT;
    column.fmt = LVCFMT_LEFT;
    // The single column spans the whole client width.
    column.cx = client.right;
    column.pszText = const_cast<wchar_t*>(L"");
    SendMessageW(list, LVM_INSERTCOLUMNW, 0, reinterpret_cast<LPARAM>(&column));
    for (const std::wstring& macro : store.macros()) InsertItem(list, macro);
    LVITEMW state{};
    state.stateMask = state.state = LVIS_SELECTED | LVIS_FOCUSED;
    // Item 0 starts selected and focused, so Paste, Edit and Delete have a target at once.
    SendMessageW(list, LVM_SETITEMSTATE, 0, reinterpret_cast<LPARAM>(&state));
    SetFocus(list);
    return FALSE;  // the focus is set
}

int MacrosDialog::SelectedItem() const {
    // Searching from -1 finds the first selected item. The result is -1 when nothing is selected,
    // and the handlers below then do nothing.
    return static_cast<int>(SendMessageW(List(), LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED));
}

LRESULT MacrosDialog::OnCommand(WPARAM wParam, LPARAM) {
    int item = SelectedItem();
    switch (LOWORD(wParam)) {
    case ID_PASTE: OnPaste(item); break;
    case ID_ADD: OnAdd(); break;
    case ID_EDIT: OnEdit(item); break;
    case ID_DELETE: OnDelete(item); break;
    case ID_CLOSE:
    // Close and Cancel both end through StoreAndClose, which decides from storeOnClose whether to
    // store.
    case IDCANCEL: StoreAndClose(); break;
    case IDOK: OnOk(); break;
    }
    return 0;
}

void MacrosDialog::OnPaste(int item) {
    if (item < 0) return;
    // With the terminator, the pasted text is at most 254 characters.
    wchar_t text[PASTE_CHARACTERS + 1] = {};
    LVITEMW request{};
    request.pszText = text;
    request.cchTextMax = PASTE_CHARACTERS + 1;
    SendMessageW(List(), LVM_GETITEMTEXTW, item, reinterpret_cast<LPARAM>(&request));
    SendMessageW(pasteTarget, EM_REPLACESEL, FALSE, reinterpret_cast<LPARAM>(text));
    // Posted rather than sent, so the close comes after this command returns and takes the same
    // IDCANCEL path that decides about storing.
    PostMessageW(window, WM_COMMAND, IDCANCEL, 0);
}

// The new item's editing does not count as "Edit": OK still closes.
void MacrosDialog::OnAdd() {
    HWND list = List();
    SetFocus(list);
    // The new item starts with a placeholder text and opens straight into label editing. editing
    // stays false here, so OK during this edit still closes.
    int item = InsertItem(list, L"default");
    if (item >= 0) SendMessageW(list, LVM_EDITLABELW, item, 0);
}

void MacrosDialog::OnEdit(int item) {
    if (item < 0) return;
    SetFocus(List());
    // While this is set, OK is ignored; LVN_ENDLABELEDITW clears it.
    editing = true;
    SendMessageW(List(), LVM_EDITLABELW, item, 0);
}

void MacrosDialog::OnDelete(int item) {
    if (item >= 0) SendMessageW(List(), LVM_DELETEITEM, item, 0);
}

void MacrosDialog::OnOk() {
    if (editing) return;
    // OK stores even when the soft keys could not be shown.
    storeOnClose = true;
    PostMessageW(window, WM_COMMAND, IDCANCEL, 0);
}

void MacrosDialog::StoreAndClose() {
    // The store takes the list's items in the order they now stand.
    if (storeOnClose) store.store(ListViewMacroItems(List()));
    Close();
}

LRESULT MacrosDialog::OnNotify(WPARAM, LPARAM lParam) {
    const NMHDR& header = *reinterpret_cast<const NMHDR*>(lParam);
    // Only notifications from the macros list are handled.
    if (header.idFrom != IDC_MACROS) return 0;
    switch (header.code) {
    case GN_CONTEXTMENU:
        // The gesture's notification is an NMRGINFO; ptAction is the point where it happened.
        ShowPopupMenu(reinterpret_cast<const NMRGINFO&>(header).ptAction);
        return 0;
    case LVN_ENDLABELEDITW: {
        editing = false;
        const LVITEMW& item = reinterpret_cast<const NMLVDISPINFOW&>(header).item;
        // An empty text keeps the item's previous one; a new one is set here
        // (so the control is told not to set it again).
        if (item.pszText && *item.pszText) RenameSorted(List(), item.iItem, item.pszText);
        return FALSE;
    }
    }
    return 0;
}

void MacrosDialog::ShowPopupMenu(POINT screenPoint) {
    ScopedMenu menu(LoadMenuW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(IDR_MACROS_POPUP)));
    // If the menu resource cannot be loaded, no menu is shown.
    if (!menu) return;
    // The chosen item reaches the dialog as WM_COMMAND and so goes to OnCommand. The ScopedMenu
    // destroys the loaded menu on return.
    TrackPopupMenu(GetSubMenu(menu.get(), 0), TPM_LEFTALIGN | TPM_TOPALIGN, screenPoint.x, screenPoint.y, 0,
                   window, nullptr);
}
