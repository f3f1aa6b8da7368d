// The device's file-open picker, driven with real window messages from a
// second thread while it runs modally, on a folder tree made by the test.
#include <doctest/doctest.h>

#include <string>
#include <vector>

#include "base/device_layout.h"
#include "dialogs/dialog_driver.h"
#include "mobile/device_platform.h"
#include "mobile/file_picker.h"
#include "mobile/title_bar.h"

using namespace dialog_driver;

namespace {

// Dialog item ids looked up with GetDlgItem: ENTRIES takes list-box messages, TYPES takes
// combo-box messages, and FOLDER and NAME are read or set as item text.
constexpr int FOLDER = 0x471, ENTRIES = 0x460, TYPES = 0x470, NAME = 0x47C;
// Two filter pairs, each a display text then a pattern, every string null-terminated and the whole
// ended by the literal's own extra null; the picker's nFilterIndex counts pairs from 1, so type
// index 0 in ChooseType is nFilterIndex 1 (*.wav) and index 1 is nFilterIndex 2 (*.*).
const wchar_t FILTER[] = L"(*.wav)\0*.wav\0(*.*)\0*.*\0";

// root\ with sub\ (holding d.wav), a.wav, B.WAV, c.txt and a hidden e.wav.
struct FolderTree {
    // GetTempPathW returns the folder with a trailing backslash, so the fixed folder name is
    // appended directly.
    std::wstring root;
    FolderTree() {
        wchar_t temp[MAX_PATH] = {};
        GetTempPathW(MAX_PATH, temp);
        root = std::wstring(temp) + L"zelto-picker-test";
        // Failures of CreateDirectoryW are ignored, so a tree left by an earlier run is reused;
        // Touch empties any file that is already there.
        CreateDirectoryW(root.c_str(), nullptr);
        CreateDirectoryW((root + L"\\sub").c_str(), nullptr);
        for (const wchar_t* name : {L"a.wav", L"B.WAV", L"c.txt", L"e.wav", L"sub\\d.wav"}) Touch(root + L"\\" + name);
        // The hidden attribute is what keeps e.wav out of every expected listing, though it
        // matches *.wav.
        SetFileAttributesW((root + L"\\e.wav").c_str(), FILE_ATTRIBUTE_HIDDEN);
    }
    ~FolderTree() {
        // The attribute is reset before the files are deleted, putting e.wav back to a plain file
        // first.
        SetFileAttributesW((root + L"\\e.wav").c_str(), FILE_ATTRIBUTE_NORMAL);
        for (const wchar_t* name : {L"a.wav", L"B.WAV", L"c.txt", L"e.wav", L"sub\\d.wav"})
            DeleteFileW((root + L"\\" + name).c_str());
        RemoveDirectoryW((root + L"\\sub").c_str());
        RemoveDirectoryW(root.c_str());
    }
    static void Touch(const std::wstring& path) {
        // CREATE_ALWAYS makes an empty file or truncates an existing one; the handle is only
        // needed for that and is closed at once.
        CloseHandle(CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr));
    }
};

// info points into this object's own file buffer and folder string, so a Request must stay where
// it is while the picker runs; a copy would still point at the original's members.
struct Request {
    std::wstring folder;
    wchar_t file[MAX_PATH] = {};
    OPENFILENAMEW info{};
    // maxFile goes to nMaxFile and may be smaller than the file array: the "buffer too small" case
    // passes 8, so a full path longer than that must be refused even though the array holds
    // MAX_PATH.
    explicit Request(std::wstring initialFolder, DWORD maxFile = MAX_PATH) : folder(std::move(initialFolder)) {
        info.lStructSize = sizeof info;
        info.lpstrFilter = FILTER;
        info.nFilterIndex = 1;
        info.lpstrFile = file;
        info.nMaxFile = maxFile;
        info.lpstrInitialDir = folder.c_str();
        // OFN_FILEMUSTEXIST makes the picker refuse names of files that are not there, which the
        // last test relies on; OFN_NOCHANGEDIR keeps the process's current folder unchanged.
        info.Flags = OFN_FILEMUSTEXIST | OFN_NOCHANGEDIR;
    }
};

std::vector<std::wstring> Entries(HWND picker) {
    HWND list = GetDlgItem(picker, ENTRIES);
    std::vector<std::wstring> entries;
    auto count = static_cast<int>(SendMessageW(list, LB_GETCOUNT, 0, 0));
    for (int i = 0; i < count; ++i) {
        wchar_t text[MAX_PATH] = {};
        SendMessageW(list, LB_GETTEXT, i, reinterpret_cast<LPARAM>(text));
        entries.push_back(text);
    }
    return entries;
}

// Chooses an entry of the list as a tap does (twice: a double tap).
void ChooseEntry(HWND picker, int index, bool doubleTap = false) {
    HWND list = GetDlgItem(picker, ENTRIES);
    SendMessageW(list, LB_SETCURSEL, index, 0);
    SendMessageW(picker, WM_COMMAND, MAKEWPARAM(ENTRIES, doubleTap ? LBN_DBLCLK : LBN_SELCHANGE),
                 reinterpret_cast<LPARAM>(list));
}

void ChooseType(HWND picker, int index) {
    HWND types = GetDlgItem(picker, TYPES);
    // CB_SETCURSEL likewise sends no CBN_SELCHANGE, so the picker is told of the new type by the
    // WM_COMMAND below.
    SendMessageW(types, CB_SETCURSEL, index, 0);
    SendMessageW(picker, WM_COMMAND, MAKEWPARAM(TYPES, CBN_SELCHANGE), reinterpret_cast<LPARAM>(types));
}

// result is written from inside the function that Drive runs, so it holds DeviceGetOpenFileName's
// return once Drive is back; closed, when given, receives outcome.closedByItself.
BOOL Pick(Request& request, const std::function<void(HWND)>& script, bool* closed = nullptr) {
    BOOL result = FALSE;
    Outcome outcome = Drive([&] { return static_cast<INT_PTR>(result = DeviceGetOpenFileName(&request.info)); },
                            script);
    if (closed) *closed = outcome.closedByItself;
    CHECK(outcome.appeared);
    return result;
}

}  // namespace

TEST_CASE("the picker fills the screen in both families, its caption in the title bar") {
    FolderTree tree;
    for (bool smartphone : {true, false}) {
        CAPTURE(smartphone);
        // Each pass picks a device family before the picker is built, so the layout checks run
        // once for each.
        ChooseDevice(smartphone);
        Request request(tree.root);
        RECT place = {}, client = {};
        std::vector<RECT> controls;
        std::wstring title;
        bool titleBar = false;
        Pick(request, [&](HWND picker) {
            GetWindowRect(picker, &place);
            GetClientRect(picker, &client);
            title = Text(picker);
            titleBar = FindTitleBar(picker) != nullptr;
            // The rectangles are taken inside the script because the picker window is gone once
            // Pick returns.
            for (int id : {FOLDER, ENTRIES, TYPES, NAME}) {
                RECT control = {};
                GetWindowRect(GetDlgItem(picker, id), &control);
                controls.push_back(control);
            }
            // Cancel ends the modal run, so Pick can return and the checks below can run.
            Command(picker, IDCANCEL);
        });
        RECT work = DeviceWorkArea();
        CHECK(EqualRect(&place, &work));
        // The client area is as wide as the work area, so the picker has no side frame.
        CHECK(client.right == work.right - work.left);
        CHECK(title == L"Open");
        CHECK(titleBar);
        for (const RECT& control : controls) {
            CHECK(control.left >= work.left);
            CHECK(control.right <= work.right);
            CHECK(control.top >= work.top);
            CHECK(control.bottom <= work.bottom);
        }
    }
    // Leaves the smartphone family chosen after the loop, whose last pass chose the other one.
    ChooseDevice(true);
}

TEST_CASE("the picker lists subfolders, then the files of the chosen type, and opens a file from a subfolder") {
    FolderTree tree;
    Request request(tree.root);
    std::vector<std::wstring> wavs, everything, inSub;
    std::wstring folder;
    BOOL picked = Pick(request, [&](HWND picker) {
        // With type 0 (*.wav): folders first, bracketed, then matching files; B.WAV is listed, so
        // matching ignores case, while c.txt and the hidden e.wav are not.
        wavs = Entries(picker);
        ChooseType(picker, 1);
        everything = Entries(picker);
        ChooseType(picker, 0);
        // Index 1, because [..] always comes first at index 0.
        ChooseEntry(picker, 1);  // [sub]
        Command(picker, IDOK);   // without a name, Open opens the chosen folder
        inSub = Entries(picker);
        folder = ItemText(picker, FOLDER);
        ChooseEntry(picker, 1, true);  // d.wav, double tap
    });
    CHECK(wavs == std::vector<std::wstring>{L"[..]", L"[sub]", L"a.wav", L"B.WAV"});
    CHECK(everything == std::vector<std::wstring>{L"[..]", L"[sub]", L"a.wav", L"B.WAV", L"c.txt"});
    CHECK(inSub == std::vector<std::wstring>{L"[..]", L"d.wav"});
    CHECK(folder == tree.root + L"\\sub");
    REQUIRE(picked);
    std::wstring path = request.file;
    CHECK(path == tree.root + L"\\sub\\d.wav");
    // nFileOffset indexes the first character after the last backslash and nFileExtension the
    // first after the dot: for ...\sub\d.wav they give "d.wav" and "wav".
    CHECK(path.substr(request.info.nFileOffset) == L"d.wav");
    CHECK(path.substr(request.info.nFileExtension) == L"wav");
    CHECK(request.info.nFilterIndex == 1);
}

TEST_CASE("[..] leads up with the folder left chosen; a typed name is taken, of another type too") {
    FolderTree tree;
    // No initial folder: the starting folder comes from the path already in the file buffer.
    Request request(L"");
    std::wstring start = tree.root + L"\\sub\\d.wav";  // the file named in the request is where it starts
    // copy writes no terminator; the zero-filled buffer supplies one, provided the path is shorter
    // than MAX_PATH.
    start.copy(request.file, start.size());
    std::wstring startFolder, startName, chosen;
    BOOL picked = Pick(request, [&](HWND picker) {
        startFolder = ItemText(picker, FOLDER);
        startName = ItemText(picker, NAME);
        ChooseEntry(picker, 0, true);  // [..]
        HWND list = GetDlgItem(picker, ENTRIES);
        wchar_t text[MAX_PATH] = {};
        // Reads back whichever entry is selected after going up, which must be the folder just
        // left.
        SendMessageW(list, LB_GETTEXT, SendMessageW(list, LB_GETCURSEL, 0, 0), reinterpret_cast<LPARAM>(text));
        chosen = text;
        // Type 1 (*.*) is chosen before the typed name, so the result reports nFilterIndex 2.
        ChooseType(picker, 1);
        SetItemText(picker, NAME, L"c.txt");
        Command(picker, IDOK);
    });
    CHECK(startFolder == tree.root + L"\\sub");
    CHECK(startName == L"d.wav");
    CHECK(chosen == L"[sub]");
    REQUIRE(picked);
    CHECK(std::wstring(request.file) == tree.root + L"\\c.txt");
    CHECK(request.info.nFilterIndex == 2);
}

TEST_CASE("the picker refuses a name of no file and a path too long for the buffer; Cancel chooses nothing") {
    FolderTree tree;
    struct Case {
        const char* what;
        const wchar_t* name;
        DWORD maxFile;
    };
    // "buffer too small": a.wav exists, but root\a.wav with its terminator needs more than the 8
    // characters nMaxFile allows.
    const Case cases[] = {
        {"no such file", L"nothing.wav", MAX_PATH},
        {"no such folder", L"nowhere\\a.wav", MAX_PATH},
        {"buffer too small", L"a.wav", 8},
    };
    for (const Case& c : cases) {
        CAPTURE(c.what);
        Request request(tree.root, c.maxFile);
        bool stayedOpen = false, closed = false;
        BOOL picked = Pick(
            request,
            [&](HWND picker) {
                SetItemText(picker, NAME, c.name);
                Command(picker, IDOK);
                // Still visible after OK means the name was refused and the picker stayed open.
                stayedOpen = IsWindowVisible(picker) != FALSE;
                PressKey(GetDlgItem(picker, NAME), VK_ESCAPE);  // Back cancels
            },
            &closed);
        CHECK(stayedOpen);
        CHECK(closed);
        CHECK_FALSE(picked);
        // A refused name is never written into the buffer, which stays empty.
        CHECK(request.file[0] == L'\0');
    }
}
