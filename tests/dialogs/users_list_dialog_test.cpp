/*
 * Drives the users-list dialog through the shared fixture. Each test runs the dialog, works its
 * list from the callback that gets the dialog window, ends it with a command or key, then checks
 * the outcome and the owner's input text. The dialog gets the member names and the owner's input
 * control, and only Paste or OK puts the chosen name into that input. DarkPixels renders the list
 * off screen to show that it paints text.
 */
#include <doctest/doctest.h>

#include <vector>

#include "dialog_fixture.h"
#include "dialog_ids.h"
#include "dialogs/users_list_dialog.h"
#include "resource_ids.h"

using namespace dialog_driver;

namespace {

// Reads every entry of a list box in index order, assuming each entry is shorter than the
// 256-character buffer.
std::vector<std::wstring> ListEntries(HWND list) {
    std::vector<std::wstring> entries;
    int count = static_cast<int>(SendMessageW(list, LB_GETCOUNT, 0, 0));
    for (int i = 0; i < count; ++i) {
        wchar_t text[256] = {};
        SendMessageW(list, LB_GETTEXT, i, reinterpret_cast<LPARAM>(text));
        entries.push_back(text);
    }
    return entries;
}

}  // namespace

TEST_CASE("names arrive in member order and show sorted; the chosen one replaces the input's selection") {
    // The names are given unsorted and in mixed case; the list orders them without regard to case,
    // so "Bob" falls between "alice" and "carol".
    const std::vector<std::wstring> members = {L"zed", L"alice", L"Bob", L"carol"};
    // In the first case, characters 6 to 11 ("WORLD") are replaced with sorted index 1 ("Bob"). In
    // the third case, "zed" goes in at caret 1 with no space added, giving "hzedi ".
    const struct {
        const wchar_t* input;
        int selectionStart, selectionEnd;
        int chosen;  // position in the sorted list
        int command;
        const wchar_t* afterwards;
    } cases[] = {
        {L"hello WORLD!", 6, 11, 1, ID_PASTE, L"hello Bob!"},   // selection replaced
        {L"hi ", 3, 3, 0, IDOK, L"hi alice"},                  // OK pastes too, at the caret
        {L"hi ", 1, 1, 3, ID_PASTE, L"hzedi "},                // caret inside the text
        {L"hi ", 0, 3, 2, ID_CLOSE, L"hi "},                    // Close pastes nothing
        {L"hi ", 0, 3, 2, IDCANCEL, L"hi "},
    };
    DialogHost host;
    ForEachFamily([&](bool smartphone) {
        for (const auto& c : cases) {
            CAPTURE(smartphone);
            CAPTURE(c.command);
            // The input is reset each round, so every case starts from its own text and selection.
            host.SetInput(c.input, c.selectionStart, c.selectionEnd);
            UsersListDialog dialog;
            std::vector<std::wstring> shown;
            Outcome outcome = Drive([&] { return dialog.Run(host.owner, members, host.input); },
                                    [&](HWND window) {
                                        HWND list = GetDlgItem(window, IDC_USERS);
                                        shown = ListEntries(list);
                                        // The index picks from the sorted order shown, not from
                                        // the order of members.
                                        SendMessageW(list, LB_SETCURSEL, c.chosen, 0);
                                        Command(window, c.command);
                                    });
            CHECK(outcome.closedByItself);
            // Every command ends the dialog with result 0, whether it pasted or not.
            CHECK(outcome.result == 0);
            CHECK(shown == std::vector<std::wstring>{L"alice", L"Bob", L"carol", L"zed"});
            CHECK(host.InputText() == c.afterwards);
        }
    });
}

TEST_CASE("an empty list opens, and Paste inserts nothing and closes") {
    DialogHost host;
    // The whole text is selected, so any paste would have replaced it; with no entries it must
    // stay "text" while Paste still closes the dialog.
    host.SetInput(L"text", 0, 4);
    UsersListDialog dialog;
    std::vector<std::wstring> none;
    LRESULT count = -1;
    Outcome outcome = Drive([&] { return dialog.Run(host.owner, none, host.input); },
                            [&](HWND window) {
                                count = SendDlgItemMessageW(window, IDC_USERS, LB_GETCOUNT, 0, 0);
                                Command(window, ID_PASTE);
                            });
    CHECK(outcome.closedByItself);
    CHECK(count == 0);
    CHECK(host.InputText() == L"text");
}

TEST_CASE("the list covers the dialog's client area and has the focus with the first name selected") {
    DialogHost host;
    UsersListDialog dialog;
    // The names are given out of order, so index 0 being selected means the name that sorts first,
    // "a", is selected.
    std::vector<std::wstring> names = {L"b", L"a"};
    RECT client{}, list{};
    LRESULT selected = -1;
    HWND focus = nullptr, listWindow = nullptr;
    Drive([&] { return dialog.Run(host.owner, names, host.input); },
          [&](HWND window) {
              listWindow = GetDlgItem(window, IDC_USERS);
              GetClientRect(window, &client);
              GetWindowRect(listWindow, &list);
              // The list's window rectangle is in screen coordinates. Mapping both corners into
              // the dialog's client coordinates lets them be compared with GetClientRect, whose
              // origin is 0,0.
              MapWindowPoints(nullptr, window, reinterpret_cast<POINT*>(&list), 2);
              selected = SendMessageW(listWindow, LB_GETCURSEL, 0, 0);
              focus = FocusOf(window);
              Command(window, IDCANCEL);
          });
    CHECK(list.left == 0);
    CHECK(list.top == 0);
    CHECK(list.right == client.right);
    CHECK(list.bottom == client.bottom);
    CHECK(selected == 0);
    CHECK(focus == listWindow);
}

TEST_CASE("Smartphone: Back closes the list, which does not take the key") {
    DialogHost host;
    host.SetInput(L"text", 4, 4);
    UsersListDialog dialog;
    std::vector<std::wstring> names = {L"bob"};
    Outcome outcome = Drive([&] { return dialog.Run(host.owner, names, host.input); },
                            [&](HWND window) { PressKey(GetDlgItem(window, IDC_USERS), VK_ESCAPE); });
    CHECK(outcome.closedByItself);
    CHECK(host.InputText() == L"text");
}

namespace {

// Dark pixels of the list as it paints itself now (text, not background).
int DarkPixels(HWND list) {
    RECT client{};
    GetClientRect(list, &client);
    HDC screen = GetDC(nullptr);
    HDC dc = CreateCompatibleDC(screen);
    // The bitmap is made compatible with the screen, not with the memory DC. A new memory DC holds
    // a one-pixel monochrome bitmap, so a bitmap made from it would have no colour.
    HBITMAP bitmap = CreateCompatibleBitmap(screen, client.right, client.bottom);
    HGDIOBJ old = SelectObject(dc, bitmap);
    // The area is filled white first, so only what the list draws counts; a pixel counts as dark
    // when its red channel is below 96.
    FillRect(dc, &client, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    // WM_PRINTCLIENT asks the list to paint its client area into the given DC.
    SendMessageW(list, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(dc), PRF_CLIENT);
    int dark = 0;
    for (int y = 0; y < client.bottom; ++y)
        for (int x = 0; x < client.right; ++x)
            if (GetRValue(GetPixel(dc, x, y)) < 96) ++dark;
    // The old bitmap goes back into the DC before the bitmap is deleted, because a bitmap still
    // selected into a DC cannot be deleted.
    SelectObject(dc, old);
    DeleteObject(bitmap);
    DeleteDC(dc);
    ReleaseDC(nullptr, screen);
    return dark;
}

}  // namespace

TEST_CASE("a long list opens drawing its names") {
    DialogHost host;
    UsersListDialog dialog;
    std::vector<std::wstring> names;
    // 7 shares no factor with 3000, so (i * 7) % 3000 hits each value from 0 to 2999 exactly once.
    // That gives 3000 distinct names in scrambled order; for example, i = 1 gives nick7.
    for (int i = 0; i < 3000; ++i) names.push_back(L"nick" + std::to_wstring((i * 7) % 3000));
    LRESULT count = 0;
    int dark = 0;
    Drive([&] { return dialog.Run(host.owner, names, host.input); },
          [&](HWND window) {
              HWND list = GetDlgItem(window, IDC_USERS);
              count = SendMessageW(list, LB_GETCOUNT, 0, 0);
              dark = DarkPixels(list);
              Command(window, IDCANCEL);
          });
    CHECK(count == 3000);
    // Any dark pixel shows the list still drew text when filled with this many names.
    CHECK(dark > 0);
}
