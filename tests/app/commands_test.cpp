// What the menu commands do to the real main window, its tabs and the wire.
#include <doctest/doctest.h>

#include "irc/member_names.h"
#include <windows.h>

#include <string>
#include <vector>

#include "dialogs/dialog_driver.h"
#include "dialog_ids.h"
#include "resources/resource_ids.h"
#include "support/loopback_irc_server.h"
#include "support/registry_fixture.h"
#include "support/running_frame.h"

namespace {

// EM_GETSEL fills only the start of the selection, which is the caret position when nothing is
// selected.
DWORD Caret(HWND edit) {
    DWORD start = 0;
    SendMessageW(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&start), 0);
    return start;
}

// Tabs are added after those already open. With System first, "#a" and "#b" become tabs 1 and 2.
void OpenTabs(RunningFrame& window, std::initializer_list<const wchar_t*> names) {
    for (const wchar_t* name : names) window->tabs.AddTab(name);
}

}  // namespace

TEST_CASE("left and right move the caret when the input holds text, else switch tabs without wrapping") {
    struct Case {
        const wchar_t* input;
        unsigned selected;
        UINT command;
        unsigned selectedAfter;
        DWORD caretAfter;  // the caret starts at the end of the input
    };
    // With empty input, left on tab 0 and right on tab 2 stay where they are, because the three
    // tabs System, #a and #b do not wrap. With "abc", left moves the caret from 3 to 2, right
    // leaves it at 3, and the tab never changes.
    const Case cases[] = {
        {L"", 0, ID_KEY_LEFT, 0, 0},    {L"", 0, ID_KEY_RIGHT, 1, 0},   {L"", 1, ID_KEY_LEFT, 0, 0},
        {L"", 2, ID_KEY_RIGHT, 2, 0},   {L"abc", 1, ID_KEY_LEFT, 1, 2}, {L"abc", 1, ID_KEY_RIGHT, 1, 3},
        {L"abc", 0, ID_KEY_LEFT, 0, 2},
    };
    RunningFrame window;
    OpenTabs(window, {L"#a", L"#b"});
    // Each case selects its own tab and types its own input, as the Input check confirms. So no
    // case depends on where the previous one left off.
    for (const Case& c : cases) {
        CAPTURE(c.selected);
        CAPTURE(c.command);
        window->tabs.SelectTab(c.selected);
        window.Type(c.input);
        window.Command(c.command);
        CHECK(window->tabs.current == c.selectedAfter);
        // The tab is checked by name as well as by index, so the selection and the tab list must
        // agree.
        CHECK(window->tabs.ActiveTabName() == window->tabs.TabName(c.selectedAfter));
        CHECK(Caret(window->inputEdit) == c.caretAfter);
        CHECK(window.Input() == c.input);
    }
}

TEST_CASE("up and down scroll the selected tab's chat by one step") {
    RunningFrame window;
    // Sixty lines are enough to make the chat scroll, which the REQUIRE below checks before going
    // on.
    for (int line = 0; line < 60; ++line) window->tabs.AppendLine(L"System", L"a line<br>");
    window.Pump(0);
    // The scroll position is read from the view's first child window.
    HWND inner = GetWindow(window->tabs.CurrentView(), GW_CHILD);
    // VK_END moves to the bottom so there is room to scroll up.
    SendMessageW(inner, WM_KEYDOWN, VK_END, 0);
    auto position = [inner] {
        SCROLLINFO state = {sizeof(state), SIF_POS};
        SendMessageW(inner, SBM_GETSCROLLINFO, 0, reinterpret_cast<LPARAM>(&state));
        return state.nPos;
    };
    int bottom = position();
    REQUIRE(bottom > 0);
    window.Command(ID_KEY_UP);
    CHECK(position() < bottom);
    window.Command(ID_KEY_DOWN);
    // Down after up must land exactly back at the bottom, so both commands move by the same step.
    CHECK(position() == bottom);
}

TEST_CASE("the text commands are inserted at the caret in place of the selection, undoably") {
    const std::pair<UINT, const wchar_t*> words[] = {
        {ID_CMD_JOIN, L"/join "},   {ID_CMD_ME, L"/me "},         {ID_CMD_MODE, L"/mode "},
        {ID_CMD_PART, L"/part "},   {ID_CMD_NOTICE, L"/notice "}, {ID_CMD_NICK, L"/nick "},
        {ID_CMD_TOPIC, L"/topic "}, {ID_CMD_QUERY, L"/query "},   {ID_CMD_VERSION, L"/version "},
    };
    RunningFrame window;
    for (const auto& [command, word] : words) {
        window.Type(L"aXb");
        // Selects the "X" (characters 1 to 2) so the command replaces it.
        SendMessageW(window->inputEdit, EM_SETSEL, 1, 2);
        window.Command(command);
        CHECK(window.Input() == L"a" + std::wstring(word) + L"b");
        // One undo restores "aXb", so each insertion must be a single undoable edit.
        SendMessageW(window->inputEdit, EM_UNDO, 0, 0);
        CHECK(window.Input() == L"aXb");
    }
}

TEST_CASE("Add to Macros takes at most 254 characters of the input, which keeps its text") {
    RunningFrame window;
    size_t before = window->macros.store.macros().size();
    // Empty input adds no macro.
    window.Type(L"");
    window.Command(ID_ADD_TO_MACROS);
    CHECK(window->macros.store.macros().size() == before);

    // 300 characters is more than the 254 kept, so the cut is visible.
    std::wstring text(300, L'm');
    window.Type(text);
    window.Command(ID_ADD_TO_MACROS);
    REQUIRE(window->macros.store.macros().size() == before + 1);
    CHECK(window->macros.store.macros().back() == std::wstring(254, L'm'));
    CHECK(window.Input() == text);
}

TEST_CASE("Close Current Tab") {
    LoopbackIrcServer server;
    // FrameSettings points the window at the loopback server's port.
    RunningFrame window{FrameSettings{server.Port()}};
    REQUIRE(window.ConnectTo(server));
    OpenTabs(window, {L"#chan", L"#kicked", L"bob"});
    // After the close, a MARK line is sent through the same connection. Everything the server
    // reads before MARK is what the close put on the wire, so an empty result means the close sent
    // nothing.
    auto closeAndRead = [&](const wchar_t* name) {
        window->tabs.ActivateTab(name);
        window.Command(ID_CLOSE_TAB);
        window->connection.SendRaw("MARK");
        std::vector<std::string> lines;
        std::string line;
        while (server.ReadLine(line) && line != "MARK") lines.push_back(line);
        return lines;
    };

    SUBCASE("a channel sends PART and stays open until the server confirms it") {
        CHECK(closeAndRead(L"#chan") == std::vector<std::string>{"PART #chan"});
        // The tab stays at index 1, after System, until the server answers the PART.
        CHECK(window->tabs.FindTab(L"#chan") == 1);
        // The server's echo of our own PART is what removes the tab.
        server.Send(":me!u@h PART #chan");
        CHECK(window.PumpUntil([&] { return window->tabs.FindTab(L"#chan") == -1; }));
    }
    SUBCASE("a channel we were kicked from and a query close at once, without a word to the server") {
        // The tab is marked as kicked before it is closed.
        window->tabs.MarkKicked(L"#kicked", true);
        for (const wchar_t* name : {L"#kicked", L"bob"}) {
            CHECK(closeAndRead(name).empty());
            CHECK(window->tabs.FindTab(name) == -1);
            // After each close the selection returns to System.
            CHECK(window->tabs.ActiveTabName() == L"System");
        }
    }
    SUBCASE("System stays") {
        CHECK(closeAndRead(L"System").empty());
        // Four tabs: System and the three opened above.
        CHECK(window->tabs.count == 4);
    }
}

TEST_CASE("without a connection Close removes a channel tab at once") {
    // There is no connection here, so no server can confirm a PART.
    RunningFrame window;
    OpenTabs(window, {L"#chan"});
    window->tabs.ActivateTab(L"#chan");
    window.Command(ID_CLOSE_TAB);
    CHECK(window->tabs.FindTab(L"#chan") == -1);
    CHECK(window->tabs.ActiveTabName() == L"System");
}

TEST_CASE("Users List shows who the server named on the selected channel; the chosen nick goes into the input") {
    LoopbackIrcServer server;
    RunningFrame window{FrameSettings{server.Port()}};
    REQUIRE(window.ConnectTo(server));
    server.Send(":me!u@127.0.0.1 JOIN #chan");
    // 353 and 366 are the IRC names reply and end-of-names numerics. The @ and + prefixes mark
    // channel status and do not appear in the list shown.
    server.Send(":server 353 me = #chan :me @bob +carol");
    server.Send(":server 366 me #chan :End of NAMES list");
    // 65001 is the UTF-8 code page.
    REQUIRE(window.PumpUntil([&] { return MembersOfChannel(window->connection, "#chan", 65001).size() == 3; }));
    window->tabs.ActivateTab(L"#chan");
    // The input already holds "hi ", so the chosen nick is appended after it.
    window.Type(L"hi ");

    std::vector<std::wstring> shown;
    dialog_driver::Outcome outcome = dialog_driver::Drive(
        [&] {
            window.Command(ID_USERS_LIST);
            return INT_PTR{0};
        },
        [&](HWND dialog) {
            HWND list = GetDlgItem(dialog, IDC_USERS);
            // The list is read in display order. The expected order is alphabetical, with prefixes
            // dropped.
            for (int item = 0; item < SendMessageW(list, LB_GETCOUNT, 0, 0); ++item) {
                wchar_t name[64] = {};
                SendMessageW(list, LB_GETTEXT, item, reinterpret_cast<LPARAM>(name));
                shown.push_back(name);
            }
            // Selecting the first entry, bob, and pasting closes the dialog and puts the nick into
            // the input.
            SendMessageW(list, LB_SETCURSEL, 0, 0);
            dialog_driver::Command(dialog, ID_PASTE);
        });
    CHECK(outcome.closedByItself);
    CHECK(shown == std::vector<std::wstring>{L"bob", L"carol", L"me"});
    CHECK(window.Input() == L"hi bob");
}

TEST_CASE("Quit while connected says goodbye before the socket closes, then ends the thread and the window") {
    LoopbackIrcServer server;
    RunningFrame window{FrameSettings{server.Port()}};
    REQUIRE(window.ConnectTo(server));
    window.Command(ID_QUIT);
    std::vector<std::string> lines;
    REQUIRE(server.ReadUntilClosed(lines));
    // QUIT must be the only line the server reads before the socket closes.
    CHECK(lines == std::vector<std::string>{"QUIT :Zelto - bye bye!"});
    CHECK(window->window == nullptr);
    CHECK_FALSE(window->control.Thread());
}

namespace {

// Keeps the trailing backslash: "C:\a\b.exe" gives "C:\a\". With no backslash, npos + 1 wraps to 0
// and the result is empty.
std::wstring Folder(const std::wstring& path) { return path.substr(0, path.find_last_of(L'\\') + 1); }

std::wstring OwnPath() {
    // The buffer is sized for the longest path Windows allows. The string is then cut to the
    // length actually returned.
    std::wstring path(32768, L'\0');
    path.resize(GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size())));
    return path;
}

// The default value of a key of the classes root; "" when there is none.
std::wstring DefaultValue(const std::wstring& subKey) {
    wchar_t value[512] = {};
    // RegQueryValueW takes the buffer size in bytes, as a LONG. Any failure yields an empty
    // string.
    LONG size = sizeof value;
    return RegQueryValueW(HKEY_CLASSES_ROOT, subKey.c_str(), value, &size) == ERROR_SUCCESS ? value : L"";
}

void SetDefaultValue(const std::wstring& subKey, const std::wstring& value) {
    RegSetValueW(HKEY_CLASSES_ROOT, subKey.c_str(), REG_SZ, value.c_str(), static_cast<DWORD>(value.size() * sizeof(wchar_t)));
}

std::string ReadFileText(const std::wstring& path) {
    HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0,
                              nullptr);
    // A missing file reads as empty, which the polling below treats as "not yet".
    if (file == INVALID_HANDLE_VALUE) return "";
    char buffer[4096];
    DWORD read = 0;
    // Only the first 4096 bytes are read, which is room for one recorded path.
    ReadFile(file, buffer, sizeof buffer, &read, nullptr);
    CloseHandle(file);
    return std::string(buffer, read);
}

}  // namespace

TEST_CASE("Quick Help hands the shell the help file beside the program") {
    // .htm opens with a recorder of ours instead of a browser.
    std::wstring tests = Folder(OwnPath());
    // The tools folder is expected as a sibling of the folder holding this test program.
    std::wstring tools = tests + L"..\\tools\\";
    // The previous .htm association is saved so the end of the test can restore it, or delete the
    // key if there was none.
    std::wstring previousType = DefaultValue(L".htm");
    SetDefaultValue(L".htm", L"ZeltoTest.htmfile");
    // The shell passes the opened file as %1. The check below expects the recorder to write that
    // path to open_recorder.txt.
    SetDefaultValue(L"ZeltoTest.htmfile\\shell\\open\\command", L"\"" + tools + L"open_recorder.exe\" \"%1\"");
    auto recorded = [&] { return ReadFileText(tools + L"open_recorder.txt"); };
    // Narrows each wchar_t to one byte, which matches only for paths made of ASCII characters.
    auto asBytes = [](const std::wstring& text) { return std::string(text.begin(), text.end()); };

    // The help file stands beside the program; this test program stands in for it.
    CopyFileW((tests + L"..\\zelto-help.htm").c_str(), (tests + L"zelto-help.htm").c_str(), FALSE);
    // The record is deleted first so a file from an earlier run cannot satisfy the check.
    DeleteFileW((tools + L"open_recorder.txt").c_str());
    RunningFrame window;
    window.Command(ID_QUICK_HELP);
    // Waits up to 10000 ms for the shell to start the recorder.
    CHECK(window.PumpUntil([&] { return !recorded().empty(); }, 10000));
    // The recorded path must be the copy beside the test program, followed by a newline.
    CHECK(recorded() == asBytes(tests + L"zelto-help.htm\n"));
    RegDeleteTreeW(HKEY_CLASSES_ROOT, L"ZeltoTest.htmfile");
    if (previousType.empty())
        RegDeleteTreeW(HKEY_CLASSES_ROOT, L".htm");
    else
        SetDefaultValue(L".htm", previousType);
}

TEST_CASE("Quick Help without a program for .htm shows the help page in the device's own viewer") {
    std::wstring tests = Folder(OwnPath());
    std::wstring previousType = DefaultValue(L".htm");
    // With no .htm key the shell has no program for the file, so the window must show the page in
    // its own viewer.
    RegDeleteTreeW(HKEY_CLASSES_ROOT, L".htm");
    CopyFileW((tests + L"..\\zelto-help.htm").c_str(), (tests + L"zelto-help.htm").c_str(), FALSE);
    RunningFrame window;
    std::wstring title, text;
    dialog_driver::Outcome outcome = dialog_driver::Drive(
        [&] {
            window.Command(ID_QUICK_HELP);
            return INT_PTR{0};
        },
        [&](HWND page) {
            title = dialog_driver::Text(page);
            // The page text is read from the child window of class DISPLAYCLASS.
            text = dialog_driver::Text(FindWindowExW(page, nullptr, L"DISPLAYCLASS", nullptr));
            dialog_driver::PressKey(page, VK_ESCAPE);
        });
    CHECK(outcome.appeared);
    CHECK(outcome.closedByItself);
    CHECK(title == L"Zelto Quick Help");
    CHECK(text.find(L"First steps") != std::wstring::npos);
    // A value is written back only if there was one. A missing key was already the state before
    // the test.
    if (!previousType.empty()) SetDefaultValue(L".htm", previousType);
}
