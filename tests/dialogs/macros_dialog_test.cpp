/*
 * Runs the macros dialog in its modal loop and drives it with a scripted callback that receives
 * the dialog and its list view. Each fixture clears the product key, preloads the dialog's store
 * and points Paste at the host's input. Drive then runs dialog.Run and hands the script the
 * IDC_MACROS list. The helpers read the list's rows, select one, and finish an in-place label edit
 * by posting Enter and polling until the edit control is gone. The checks compare the dialog's
 * in-memory store with a freshly loaded MacroStore, so they test what is persisted and not only
 * what is cached.
 */
#include <doctest/doctest.h>

#include "base/device_layout.h"

#include <vector>

#include "dialog_fixture.h"
#include "dialog_ids.h"
#include "dialogs/macros_dialog.h"
#include "resource_ids.h"
#include "support/registry_fixture.h"

using namespace dialog_driver;

namespace {

// Reads the first column of each row (iSubItem stays 0) through a 512-character buffer, so any
// longer text comes back cut to 511 characters.
std::vector<std::wstring> Items(HWND list) {
    std::vector<std::wstring> items;
    int count = static_cast<int>(SendMessageW(list, LVM_GETITEMCOUNT, 0, 0));
    for (int i = 0; i < count; ++i) {
        wchar_t text[512] = {};
        LVITEMW item{};
        item.pszText = text;
        item.cchTextMax = 512;
        SendMessageW(list, LVM_GETITEMTEXTW, i, reinterpret_cast<LPARAM>(&item));
        items.push_back(text);
    }
    return items;
}

// LVM_GETEDITCONTROL yields null when no label edit is open, so the helpers below also use it as
// an "is editing" test.
HWND EditControl(HWND list) {
    return reinterpret_cast<HWND>(SendMessageW(list, LVM_GETEDITCONTROL, 0, 0));
}

// Types text into the item being edited and presses Enter.
bool FinishEditing(HWND list, const std::wstring& text) {
    HWND edit = EditControl(list);
    if (!edit) return false;
    SendMessageW(edit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()));
    // The Enter key is posted, so it reaches the edit through its owner's message queue; the loop
    // below then polls up to 200 times at 10 ms each (about 2 s) for the edit to close.
    PostMessageW(edit, WM_KEYDOWN, VK_RETURN, 0);
    for (int i = 0; i < 200 && EditControl(list); ++i) Sleep(10);
    // True only if editing ended within that wait; a label edit still open counts as a failure.
    return !EditControl(list);
}

void Select(HWND list, int index) {
    LVITEMW state{};
    // With stateMask equal to state, both the selected and focused bits are set and no other state
    // bits are touched.
    state.stateMask = state.state = LVIS_SELECTED | LVIS_FOCUSED;
    SendMessageW(list, LVM_SETITEMSTATE, index, reinterpret_cast<LPARAM>(&state));
}

// The macros as the next start would load them.
std::vector<std::wstring> StoredMacros() {
    // A separate MacroStore loaded from storage, so the checks see what was written rather than
    // the dialog's own copy.
    MacroStore stored;
    stored.load();
    return stored.macros();
}

// Members are built in declaration order, so the product key is cleared before the host and dialog
// exist, and it is torn down only after them.
struct MacrosFixture {
    CleanProductKey clean;
    DialogHost host;
    MacrosDialog dialog;

    explicit MacrosFixture(const std::vector<std::wstring>& macros) {
        // Preloads the store before Run; the order given here is not sorted, which lets the tests
        // see the dialog sort it for display.
        dialog.store.store(macros);
        // Paste writes into the host's input field, which lets the Paste tests read the result
        // back through InputText.
        dialog.pasteTarget = host.input;
    }

    // The script is handed the IDC_MACROS list view as well as the dialog window, so no test has
    // to look it up.
    Outcome Drive(const std::function<void(HWND dialog, HWND list)>& script) {
        return dialog_driver::Drive([&] { return dialog.Run(host.owner); },
                                    [&](HWND window) { script(window, GetDlgItem(window, IDC_MACROS)); });
    }
};

}  // namespace

TEST_CASE("the macros show sorted with the first selected, and every way of closing stores the list") {
    // Three closers times both device families gives six runs, and each run must store the same
    // edited list.
    for (int closer : {ID_CLOSE, IDCANCEL, IDOK}) {
        ForEachFamily([&](bool smartphone) {
            CAPTURE(smartphone);
            CAPTURE(closer);
            MacrosFixture fixture({L"zz", L"aa", L"mm", L"bb"});
            std::vector<std::wstring> shown;
            int selected = -1;
            HWND focus = nullptr, list = nullptr;
            Outcome outcome = fixture.Drive([&](HWND window, HWND listView) {
                list = listView;
                shown = Items(list);
                selected = static_cast<int>(SendMessageW(list, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED));
                focus = FocusOf(window);
                // Index 1 refers to the sorted order aa, bb, mm, zz, so this selects "bb" rather
                // than the second stored entry "aa".
                Select(list, 1);
                Command(window, ID_DELETE);  // "bb"
                Command(window, closer);
            });
            CHECK(outcome.closedByItself);
            // Every closer, IDOK included, ends the dialog with result 0.
            CHECK(outcome.result == 0);
            CHECK(shown == std::vector<std::wstring>{L"aa", L"bb", L"mm", L"zz"});
            CHECK(selected == 0);
            CHECK(focus == list);
            const std::vector<std::wstring> kept = {L"aa", L"mm", L"zz"};
            CHECK(fixture.dialog.store.macros() == kept);
            CHECK(StoredMacros() == kept);
        });
    }
}

TEST_CASE("without its soft keys the list is still filled; only OK stores it") {
    ForEachFamily([&](bool smartphone) {
        CAPTURE(smartphone);
        for (int closer : {IDCANCEL, IDOK}) {
            CAPTURE(closer);
            MacrosFixture fixture({L"aa", L"bb"});
            // While this object lives the soft key bars are refused; unlike the test above, Cancel
            // then leaves storage untouched.
            RefusedSoftKeyBars refused;
            std::vector<std::wstring> shown;
            Outcome outcome = fixture.Drive([&](HWND window, HWND list) {
                shown = Items(list);
                Select(list, 0);
                Command(window, ID_DELETE);  // "aa"
                Command(window, closer);
            });
            CHECK(outcome.closedByItself);
            CHECK(shown == std::vector<std::wstring>{L"aa", L"bb"});
            const std::vector<std::wstring> expected =
                closer == IDOK ? std::vector<std::wstring>{L"bb"} : std::vector<std::wstring>{L"aa", L"bb"};
            CHECK(fixture.dialog.store.macros() == expected);
            CHECK(StoredMacros() == expected);
        }
    });
}

TEST_CASE("Paste inserts at most 254 characters at the caret, then closes and stores") {
    // "x" sorts before "zz", so the 300-character macro is first and is the one selected when the
    // dialog opens.
    MacrosFixture fixture({std::wstring(300, L'x'), L"zz"});
    // A caret at 1..1 sits between "<" and ">", so the pasted text lands inside the brackets.
    fixture.host.SetInput(L"<>", 1, 1);
    Outcome outcome = fixture.Drive([&](HWND window, HWND) { Command(window, ID_PASTE); });
    CHECK(outcome.closedByItself);
    CHECK(fixture.host.InputText() == L"<" + std::wstring(254, L'x') + L">");
    // Only the pasted text is cut to 254 characters; both entries are still stored.
    CHECK(StoredMacros().size() == 2);
}

TEST_CASE("Add starts editing a \"default\" item, which an empty text leaves as it is") {
    const struct { const wchar_t* typed; const wchar_t* kept; } cases[] = {
        {L"", L"default"},
        {L"hello", L"hello"},
    };
    for (const auto& c : cases) {
        // Converts by widening each wchar_t to a char, which is enough for these ASCII cases.
        CAPTURE(std::string(c.typed, c.typed + wcslen(c.typed)));
        MacrosFixture fixture({L"zz"});
        bool finished = false;
        Outcome outcome = fixture.Drive([&](HWND window, HWND list) {
            Command(window, ID_ADD);
            // FinishEditing's result is kept, so a label edit that never closed cannot pass as an
            // unchanged "default".
            finished = FinishEditing(list, c.typed);
            Command(window, ID_CLOSE);
        });
        CHECK(outcome.closedByItself);
        CHECK(finished);
        // Both kept texts sort before "zz", so the stored order is {kept, "zz"}.
        CHECK(StoredMacros() == std::vector<std::wstring>{c.kept, L"zz"});
    }
}

TEST_CASE("Edit changes the selected macro's text") {
    MacrosFixture fixture({L"aa", L"bb"});
    Outcome outcome = fixture.Drive([&](HWND window, HWND list) {
        Select(list, 0);
        Command(window, ID_EDIT);
        // Replacing "aa" with "cc" changes the sort order, so the stored list becomes bb, cc.
        FinishEditing(list, L"cc");
        Command(window, ID_CLOSE);
    });
    CHECK(outcome.closedByItself);
    CHECK(StoredMacros() == std::vector<std::wstring>{L"bb", L"cc"});
}

TEST_CASE("Paste, Edit and Delete on an empty list do nothing") {
    MacrosFixture fixture({});
    fixture.host.SetInput(L"kept", 0, 4);
    bool stillOpen = false;
    HWND edit = nullptr;
    Outcome outcome = fixture.Drive([&](HWND window, HWND list) {
        // With no items there is nothing to paste, edit or delete.
        for (int command : {ID_PASTE, ID_EDIT, ID_DELETE}) Command(window, command);
        // Waits 100 ms before checking that the dialog is still shown and that no label edit was
        // opened.
        Sleep(100);
        stillOpen = IsWindowVisible(window);
        edit = EditControl(list);
        Command(window, ID_CLOSE);
    });
    CHECK(stillOpen);
    CHECK(edit == nullptr);
    CHECK(outcome.closedByItself);
    CHECK(fixture.host.InputText() == L"kept");
    CHECK(StoredMacros().empty());
}

TEST_CASE("OK while editing after Edit is ignored; after Add it closes") {
    SUBCASE("Edit") {
        MacrosFixture fixture({L"aa"});
        bool stillOpen = false;
        Outcome outcome = fixture.Drive([&](HWND window, HWND list) {
            Command(window, ID_EDIT);
            Command(window, IDOK);
            Sleep(100);
            stillOpen = IsWindowVisible(window);
            FinishEditing(list, L"bb");
            // The first IDOK was swallowed while editing; once the edit is committed, this one
            // closes the dialog.
            Command(window, IDOK);  // editing has ended: OK closes now
        });
        CHECK(stillOpen);
        CHECK(outcome.closedByItself);
        CHECK(StoredMacros() == std::vector<std::wstring>{L"bb"});
    }
    SUBCASE("Add") {
        MacrosFixture fixture({L"aa"});
        HWND edit = nullptr;
        Outcome outcome = fixture.Drive([&](HWND window, HWND list) {
            Command(window, ID_ADD);
            edit = EditControl(list);
            Command(window, IDOK);
        });
        CHECK(edit != nullptr);
        CHECK(outcome.closedByItself);
        // The new "default" item stays, and it sorts after "aa".
        CHECK(StoredMacros() == std::vector<std::wstring>{L"aa", L"default"});
    }
}

TEST_CASE("closing with 21 items keeps the first 20 in sorted order") {
    std::vector<std::wstring> macros;
    // Builds m120 down to m100, 21 entries in descending order.
    for (int i = 20; i >= 0; --i) macros.push_back(L"m" + std::to_wstring(100 + i));
    MacrosFixture fixture({});
    fixture.dialog.store.store(std::vector<std::wstring>{});
    // Goes through add() one macro at a time instead of store(), so the limit is applied by the
    // dialog on close.
    for (const auto& macro : macros) fixture.dialog.store.add(macro);
    Outcome outcome = fixture.Drive([&](HWND window, HWND) { Command(window, ID_CLOSE); });
    CHECK(outcome.closedByItself);
    std::vector<std::wstring> first20;
    // Sorted ascending, m100..m119 are kept and m120 is the one dropped.
    for (int i = 0; i < 20; ++i) first20.push_back(L"m" + std::to_wstring(100 + i));
    CHECK(fixture.dialog.store.macros() == first20);
    CHECK(StoredMacros() == first20);
}

TEST_CASE("the menus reach the commands: Pocket PC tap-and-hold on an item, Smartphone's \"Menu\" key") {
    SUBCASE("Pocket PC: holding an item opens the pop-up menu; its last entry deletes that item") {
        // Switches to the Pocket PC layout for this subcase; it is switched back right after the
        // run.
        ChooseDevice(false);
        MacrosFixture fixture({L"aa", L"bb", L"cc"});
        bool menuShown = false;
        Outcome outcome = fixture.Drive([&](HWND window, HWND list) {
            RECT item{};
            // LVM_GETITEMRECT takes the LVIR_ code in rect.left on input.
            item.left = LVIR_BOUNDS;
            SendMessageW(list, LVM_GETITEMRECT, 1, reinterpret_cast<LPARAM>(&item));
            // A point 5 px right of and 3 px below the top-left corner of row 1 ("bb").
            LPARAM at = MAKELPARAM(item.left + 5, item.top + 3);
            PostMessageW(list, WM_RBUTTONDOWN, MK_RBUTTON, at);
            PostMessageW(list, WM_RBUTTONUP, 0, at);
            HWND menu = WaitForPopupMenu(GetWindowThreadProcessId(window, nullptr));
            menuShown = menu != nullptr;
            if (menu) {
                PressKey(menu, VK_UP);  // from no selection to the last entry, "Delete"
                PressKey(menu, VK_RETURN);
                WaitUntilGone(menu);
            }
            Sleep(100);
            Command(window, IDOK);
        });
        ChooseDevice(true);
        CHECK(menuShown);
        CHECK(outcome.closedByItself);
        CHECK(StoredMacros() == std::vector<std::wstring>{L"aa", L"cc"});
    }
    SUBCASE("Smartphone: the right key's menu ends with \"Close\", which stores and closes") {
        MacrosFixture fixture({L"aa"});
        bool menuShown = false;
        Outcome outcome = fixture.Drive([&](HWND window, HWND list) {
            Select(list, 0);
            Command(window, ID_DELETE);
            // VK_F2 opens the right soft key's menu on Smartphone.
            PressKey(list, VK_F2);
            HWND menu = WaitForPopupMenu(GetWindowThreadProcessId(window, nullptr));
            menuShown = menu != nullptr;
            if (!menu) return;
            // With nothing highlighted, Up wraps to the last entry, "Close", which stores the
            // already emptied list.
            PressKey(menu, VK_UP);
            PressKey(menu, VK_RETURN);
        });
        CHECK(menuShown);
        CHECK(outcome.closedByItself);
        CHECK(StoredMacros().empty());
    }
}

TEST_CASE("Smartphone: Back deletes in the item being edited instead of closing the list") {
    MacrosFixture fixture({L"abc"});
    std::wstring edited;
    bool stillOpen = false;
    Outcome outcome = fixture.Drive([&](HWND window, HWND list) {
        Command(window, ID_EDIT);
        HWND edit = EditControl(list);
        if (!edit) return;
        // Puts the caret after "abc", so the Back key removes the trailing "c".
        SendMessageW(edit, EM_SETSEL, 3, 3);
        PressKey(edit, VK_ESCAPE);
        Sleep(200);
        edited = Text(edit);
        stillOpen = IsWindowVisible(window);
        // Commits the text the edit already holds, so "ab" is what gets stored.
        FinishEditing(list, edited);
        Command(window, ID_CLOSE);
    });
    CHECK(stillOpen);
    CHECK(edited == L"ab");
    CHECK(outcome.closedByItself);
    CHECK(StoredMacros() == std::vector<std::wstring>{L"ab"});
}
