/*
 * Shows a full-screen file-open form built from an in-memory dialog template, and fills in an
 * OPENFILENAMEW request from the user's choice. DeviceGetOpenFileName checks the request and runs
 * a FilePicker modally. On WM_INITDIALOG the picker lays out its controls, fills the type list
 * from the parsed filter, picks the start folder and lists it. ShowFolder keeps entries_ in step
 * with the list box rows, so each selection is read back by index through SelectedEntry. A pick
 * from the list, a typed name or a soft key ends in ShowFolder for a folder or in Accept for a
 * file, which writes the path back and closes the dialog with 1.
 */
#include "mobile/file_picker.h"

#include <shlwapi.h>

#include <algorithm>
#include <string>
#include <vector>

#include "base/base_window.h"
#include "base/dialog_template.h"
#include "mobile/dialog_services.h"

namespace {

// The desktop picker's control numbers (its folder box, file list, type list
// and name box), so that what drives that picker drives this one.
constexpr WORD FOLDER_ID = 0x471, ENTRIES_ID = 0x460, TYPES_ID = 0x470, NAME_ID = 0x47C;
// Ids of the three labels that stand to the left of the folder, type and name fields.
constexpr WORD FOLDER_LABEL_ID = 0x443, TYPE_LABEL_ID = 0x441, NAME_LABEL_ID = 0x442;
// Pixel sizes used by Layout. DROP_HEIGHT is the type box's height including its dropped-down
// list.
constexpr int GAP = 3, LABEL_WIDTH = 38, ROW_HEIGHT = 20, DROP_HEIGHT = 120;
const wchar_t PARENT_ENTRY[] = L"[..]";

// One type from the request's filter: the text shown in the type box and the patterns matched
// against file names.
struct FileType {
    std::wstring label;
    std::wstring patterns;  // "*.wav" or "*.wav;*.mp3"
};

// One row of the file list. parent marks the "[..]" row, which also has folder set and holds ".."
// as its name.
struct Entry {
    std::wstring name;
    bool folder = false;
    bool parent = false;
};

// The filter's label/pattern pairs; "*.*" when it has none.
std::vector<FileType> ReadFilter(const wchar_t* filter) {
    // The filter is a run of null-terminated label and pattern strings, ended by an empty string.
    // A label with no pattern after it stops the reading. For L"Sounds\0*.wav;*.mp3\0\0" this
    // yields one type whose patterns are "*.wav;*.mp3".
    std::vector<FileType> types;
    while (filter && *filter) {
        FileType type{filter, L""};
        filter += type.label.size() + 1;
        if (!*filter) break;
        type.patterns = filter;
        filter += type.patterns.size() + 1;
        types.push_back(std::move(type));
    }
    // A null or empty filter still leaves one type, so types_ is never empty and index 0 is always
    // valid in ReadFolder.
    if (types.empty()) types.push_back(FileType{L"(*.*)", L"*.*"});
    return types;
}

// False also when the path does not exist or its attributes cannot be read.
bool IsFolder(const std::wstring& path) {
    DWORD attributes = GetFileAttributesW(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

bool IsFile(const std::wstring& path) {
    DWORD attributes = GetFileAttributesW(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

// The full form of a path (relative to `folder` when it is relative).
std::wstring FullPath(const std::wstring& folder, const std::wstring& name) {
    std::wstring joined = PathIsRelativeW(name.c_str()) ? folder + L"\\" + name : name;
    // The first call reports the size needed, including the terminator. The second call returns
    // the length written without it, which trims the string. If the size query fails, the joined
    // text is returned unchanged. GetFullPathNameW also folds ".." segments, so C:\Music plus ".."
    // gives C:\.
    DWORD length = GetFullPathNameW(joined.c_str(), 0, nullptr, nullptr);
    if (length == 0) return joined;
    std::wstring full(length, L'\0');
    full.resize(GetFullPathNameW(joined.c_str(), length, full.data(), nullptr));
    return full;
}

std::wstring WithoutTrailingSlash(std::wstring path) {
    while (path.size() > 3 && (path.back() == L'\\' || path.back() == L'/')) path.pop_back();
    return path;
}

std::wstring CurrentFolder() {
    // As in FullPath, the size query includes the terminator and the second call's return trims it
    // off.
    DWORD length = GetCurrentDirectoryW(0, nullptr);
    std::wstring folder(length, L'\0');
    folder.resize(GetCurrentDirectoryW(length, folder.data()));
    return WithoutTrailingSlash(folder);
}

bool NameLess(const Entry& a, const Entry& b) {
    // Ordinal comparison with case ignored, so "b.txt" sorts between "A.txt" and "C.txt".
    return CompareStringOrdinal(a.name.c_str(), -1, b.name.c_str(), -1, TRUE) == CSTR_LESS_THAN;
}

// Holds the request by reference, so the caller's OPENFILENAMEW must outlive Run. Only Accept
// writes the results into it.
class FilePicker : public BaseDialog<FilePicker> {
public:
    explicit FilePicker(OPENFILENAMEW& request) : request_(request), types_(ReadFilter(request.lpstrFilter)) {}

    INT_PTR Run();

    static const Route MESSAGE_MAP[];

private:
    LRESULT OnInitDialog(WPARAM, LPARAM);
    LRESULT OnSize(WPARAM, LPARAM lParam);
    LRESULT OnCommand(WPARAM wParam, LPARAM);

    void StartIn();
    void Layout(int width, int height);
    void FillTypes();
    void ShowFolder(const std::wstring& folder);
    std::vector<Entry> ReadFolder() const;
    const Entry* SelectedEntry() const;
    void OnEntryChosen();
    void OnOpen();
    void Open(const Entry& entry);
    bool Accept(const std::wstring& path);
    void Refuse(int control);
    HWND Item(int id) const { return GetDlgItem(window, id); }

    OPENFILENAMEW& request_;
    std::vector<FileType> types_;
    // The folder shown, kept without a trailing slash except at a drive's root.
    std::wstring folder_;
    // File name taken from lpstrFile by StartIn and placed in the name box when the dialog opens.
    std::wstring startName_;
    // Matches the list box rows index for index. The list has no LBS_SORT, so LB_ADDSTRING keeps
    // this order.
    std::vector<Entry> entries_;
};

const FilePicker::Route FilePicker::MESSAGE_MAP[] = {
    {WM_INITDIALOG, &FilePicker::OnInitDialog},
    {WM_SIZE, &FilePicker::OnSize},
    {WM_COMMAND, &FilePicker::OnCommand},
};

INT_PTR FilePicker::Run() {
    const wchar_t* title = request_.lpstrTitle && *request_.lpstrTitle ? request_.lpstrTitle : L"Open";
    // Every control starts at a placeholder size. Layout moves each one to its real pixel place
    // once the dialog exists.
    DialogTemplate layout(WS_POPUP | WS_CAPTION, 160, 200, title);
    // LBS_NOTIFY makes the list send the LBN_SELCHANGE and LBN_DBLCLK that OnCommand acts on.
    // LBS_NOINTEGRALHEIGHT lets the list take exactly the height Layout gives it.
    const DWORD list = LBS_NOTIFY | LBS_NOINTEGRALHEIGHT | WS_VSCROLL | WS_BORDER | WS_TABSTOP;
    layout.Control(L"Static", FOLDER_LABEL_ID, SS_LEFT, 0, 0, 10, 10, L"Folder:")
        .Control(L"Edit", FOLDER_ID, ES_READONLY | ES_AUTOHSCROLL | WS_BORDER, 0, 0, 10, 10)
        .Control(L"ListBox", ENTRIES_ID, list, 0, 0, 10, 10)
        .Control(L"Static", TYPE_LABEL_ID, SS_LEFT, 0, 0, 10, 10, L"Type:")
        .Control(L"ComboBox", TYPES_ID, CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP, 0, 0, 10, 60)
        .Control(L"Static", NAME_LABEL_ID, SS_LEFT, 0, 0, 10, 10, L"Name:")
        .Control(L"Edit", NAME_ID, ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP, 0, 0, 10, 10);
    // Returns the value given to EndDialog: 1 from Accept, 0 from Cancel.
    return RunModal(request_.hwndOwner, layout.get());
}

LRESULT FilePicker::OnInitDialog(WPARAM, LPARAM) {
    InitDeviceDialog(window, {CommandKey(L"Open", IDOK), CommandKey(L"Cancel", IDCANCEL)});
    RECT client = {};
    GetClientRect(window, &client);
    Layout(client.right, client.bottom);
    // FillTypes must run before StartIn, because ShowFolder's ReadFolder reads the chosen type
    // from the combo box.
    FillTypes();
    StartIn();
    SetDlgItemTextW(window, NAME_ID, startName_.c_str());
    SetFocus(Item(ENTRIES_ID));
    // Returning FALSE stops the dialog manager from moving the focus to its first tab stop
    // afterwards.
    return FALSE;  // the focus is set
}

// The folder to start in: the initial one asked for, else that of the file
// named in the request, else the current directory.
void FilePicker::StartIn() {
    // The file's folder is used only when it exists. lpstrInitialDir, checked afterwards, replaces
    // it when it names an existing folder, and startName_ is kept either way. Example: lpstrFile
    // "notes.txt" with current folder C:\Docs gives C:\Docs and the name "notes.txt".
    std::wstring folder = CurrentFolder();
    std::wstring start = request_.lpstrFile ? request_.lpstrFile : L"";
    if (!start.empty()) {
        std::wstring full = FullPath(folder, start);
        size_t slash = full.find_last_of(L'\\');
        if (slash != std::wstring::npos && IsFolder(full.substr(0, slash))) {
            folder = WithoutTrailingSlash(full.substr(0, slash + 1));
            startName_ = full.substr(slash + 1);
        }
    }
    if (request_.lpstrInitialDir && *request_.lpstrInitialDir && IsFolder(request_.lpstrInitialDir))
        folder = WithoutTrailingSlash(FullPath(folder, request_.lpstrInitialDir));
    ShowFolder(folder);
}

// Folder on top, the list below it, type and name at the bottom, all as wide as the screen.
void FilePicker::Layout(int width, int height) {
    // Example: a 240 by 268 client area gives fields 196 wide starting at x 41. The type row sits
    // at y 222 and the name row at y 245. The list runs from y 26 with a height of 193.
    int fieldLeft = GAP + LABEL_WIDTH, fieldWidth = width - fieldLeft - GAP;
    int typeTop = height - 2 * (ROW_HEIGHT + GAP), nameTop = height - (ROW_HEIGHT + GAP);
    int listTop = GAP + ROW_HEIGHT + GAP;
    struct Place {
        int id, x, y, width, height;
    };
    // Each label sits 3 pixels lower and is 3 pixels shorter than its field, so its text lines up
    // with the field's text.
    const Place places[] = {
        {FOLDER_LABEL_ID, GAP, GAP + 3, LABEL_WIDTH, ROW_HEIGHT - 3},
        {FOLDER_ID, fieldLeft, GAP, fieldWidth, ROW_HEIGHT},
        {ENTRIES_ID, GAP, listTop, width - 2 * GAP, typeTop - GAP - listTop},
        {TYPE_LABEL_ID, GAP, typeTop + 3, LABEL_WIDTH, ROW_HEIGHT - 3},
        {TYPES_ID, fieldLeft, typeTop, fieldWidth, DROP_HEIGHT},
        {NAME_LABEL_ID, GAP, nameTop + 3, LABEL_WIDTH, ROW_HEIGHT - 3},
        {NAME_ID, fieldLeft, nameTop, fieldWidth, ROW_HEIGHT},
    };
    for (const Place& place : places)
        MoveWindow(Item(place.id), place.x, place.y, place.width, place.height, TRUE);
}

LRESULT FilePicker::OnSize(WPARAM, LPARAM lParam) {
    // WM_SIZE carries the new client width and height in the low and high words.
    Layout(LOWORD(lParam), HIWORD(lParam));
    return 0;
}

void FilePicker::FillTypes() {
    HWND list = Item(TYPES_ID);
    for (const FileType& type : types_) SendMessageW(list, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(type.label.c_str()));
    // nFilterIndex is 1-based. Zero or a value past the last type falls back to the first type, so
    // 3 with two types selects type 1.
    DWORD chosen = request_.nFilterIndex >= 1 && request_.nFilterIndex <= types_.size() ? request_.nFilterIndex : 1;
    SendMessageW(list, CB_SETCURSEL, chosen - 1, 0);
}

void FilePicker::ShowFolder(const std::wstring& folder) {
    folder_ = folder;
    SetDlgItemTextW(window, FOLDER_ID, folder_.c_str());
    entries_ = ReadFolder();
    HWND list = Item(ENTRIES_ID);
    // Redraw is off while the list is emptied and refilled, so it is not repainted row by row.
    SendMessageW(list, WM_SETREDRAW, FALSE, 0);
    SendMessageW(list, LB_RESETCONTENT, 0, 0);
    for (const Entry& entry : entries_) {
        std::wstring shown = entry.parent ? PARENT_ENTRY : entry.folder ? L"[" + entry.name + L"]" : entry.name;
        SendMessageW(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(shown.c_str()));
    }
    // The first row is always selected: "[..]" when present, otherwise the first folder or file.
    SendMessageW(list, LB_SETCURSEL, 0, 0);
    SendMessageW(list, WM_SETREDRAW, TRUE, 0);
    // Turning redraw back on does not repaint by itself, so the list is invalidated.
    InvalidateRect(list, nullptr, TRUE);
}

// The folder's subfolders, then its files of the chosen type, each by name
// without regard to case; "[..]" first unless the folder is a drive's root.
std::vector<Entry> FilePicker::ReadFolder() const {
    // CB_ERR (-1) or an index past types_ falls back to type 0.
    LRESULT type = SendMessageW(Item(TYPES_ID), CB_GETCURSEL, 0, 0);
    const std::wstring& patterns = types_[type >= 0 && static_cast<size_t>(type) < types_.size() ? type : 0].patterns;
    std::vector<Entry> folders, files;
    WIN32_FIND_DATAW found;
    HANDLE search = FindFirstFileW((folder_ + L"\\*").c_str(), &found);
    // When the search finds nothing or the folder cannot be read, the loop never runs, and the
    // list holds at most the "[..]" row.
    for (bool more = search != INVALID_HANDLE_VALUE; more; more = FindNextFileW(search, &found)) {
        std::wstring name = found.cFileName;
        // Skips the "." and ".." entries the search returns, along with hidden entries. The parent
        // row is added separately below.
        if (name == L"." || name == L".." || (found.dwFileAttributes & FILE_ATTRIBUTE_HIDDEN)) continue;
        // Folders are listed whatever the chosen type; only files must match its patterns.
        if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) folders.push_back(Entry{name, true});
        else if (PathMatchSpecW(name.c_str(), patterns.c_str())) files.push_back(Entry{name, false});
    }
    if (search != INVALID_HANDLE_VALUE) FindClose(search);
    std::sort(folders.begin(), folders.end(), NameLess);
    std::sort(files.begin(), files.end(), NameLess);
    std::vector<Entry> entries;
    // PathIsRootW sees whether folder_ is a drive's root, where there is nothing above to go to.
    if (!PathIsRootW((folder_ + L"\\").c_str())) entries.push_back(Entry{L"..", true, true});
    entries.insert(entries.end(), folders.begin(), folders.end());
    entries.insert(entries.end(), files.begin(), files.end());
    return entries;
}

const Entry* FilePicker::SelectedEntry() const {
    LRESULT selected = SendMessageW(Item(ENTRIES_ID), LB_GETCURSEL, 0, 0);
    // LB_ERR (-1), or a row past entries_, gives null.
    return selected >= 0 && static_cast<size_t>(selected) < entries_.size() ? &entries_[selected] : nullptr;
}

LRESULT FilePicker::OnCommand(WPARAM wParam, LPARAM) {
    switch (LOWORD(wParam)) {
    case IDOK: OnOpen(); break;
    // EndDialog with 0 makes DeviceGetOpenFileName return FALSE.
    case IDCANCEL: EndDialog(window, 0); break;
    case ENTRIES_ID:
        if (HIWORD(wParam) == LBN_SELCHANGE) OnEntryChosen();
        else if (HIWORD(wParam) == LBN_DBLCLK && SelectedEntry()) Open(*SelectedEntry());
        break;
    case TYPES_ID:
        // A new type re-reads the same folder under the new patterns, which also resets the
        // selection to the first row.
        if (HIWORD(wParam) == CBN_SELCHANGE) ShowFolder(folder_);
        break;
    }
    return 0;
}

// The entry chosen in the list is the name to open: a file's name, or none
// for a folder (which "Open" then opens).
void FilePicker::OnEntryChosen() {
    const Entry* entry = SelectedEntry();
    // Choosing a folder clears the name, so a later "Open" falls through to opening the selected
    // folder.
    if (entry) SetDlgItemTextW(window, NAME_ID, entry->folder ? L"" : entry->name.c_str());
}

// "Open": the name (a folder opens, a file is taken), or without a name the
// folder chosen in the list.
void FilePicker::OnOpen() {
    // One extra character of room for the terminator GetDlgItemTextW writes. The resize keeps only
    // the characters actually copied.
    std::wstring name(static_cast<size_t>(GetWindowTextLengthW(Item(NAME_ID))) + 1, L'\0');
    name.resize(static_cast<size_t>(GetDlgItemTextW(window, NAME_ID, name.data(), static_cast<int>(name.size()))));
    // With no name, only a selected folder (including "[..]") can be opened. A selected file is
    // refused here, because its name would already be in the box.
    if (name.empty()) {
        const Entry* entry = SelectedEntry();
        if (entry && entry->folder) Open(*entry);
        else Refuse(NAME_ID);
        return;
    }
    std::wstring path = FullPath(folder_, name);
    // A typed name that is a folder, relative or absolute, is shown instead of taken, and the name
    // box is cleared.
    if (IsFolder(path)) {
        ShowFolder(WithoutTrailingSlash(path));
        SetDlgItemTextW(window, NAME_ID, L"");
        return;
    }
    bool mustExist = (request_.Flags & OFN_FILEMUSTEXIST) != 0;
    size_t slash = path.find_last_of(L'\\');
    bool placeable = slash != std::wstring::npos && IsFolder(path.substr(0, slash + 1));
    // A file is taken only when its containing folder exists, the file itself exists if
    // OFN_FILEMUSTEXIST is set, and its path fits into lpstrFile. Otherwise the picker beeps and
    // returns the focus to the name box.
    if ((mustExist && !IsFile(path)) || !placeable || !Accept(path)) Refuse(NAME_ID);
}

void FilePicker::Open(const Entry& entry) {
    if (!entry.folder) {
        // A file from the list is always joined to the folder shown.
        if (!Accept(folder_ + L"\\" + entry.name)) Refuse(ENTRIES_ID);
        return;
    }
    std::wstring left = folder_;
    // FullPath folds "..", so leaving C:\Music\Jazz shows C:\Music.
    ShowFolder(entry.parent ? WithoutTrailingSlash(FullPath(folder_, L"..")) : folder_ + L"\\" + entry.name);
    // Going up, the folder just left is the one selected.
    if (entry.parent) {
        // Leaving C:\Music\Jazz gives leftName "Jazz", and its row in the new listing becomes the
        // selection.
        std::wstring leftName = left.substr(left.find_last_of(L'\\') + 1);
        for (size_t i = 0; i < entries_.size(); ++i)
            if (entries_[i].folder && entries_[i].name == leftName) SendMessageW(Item(ENTRIES_ID), LB_SETCURSEL, i, 0);
    }
}

// Writes the path into the request and closes; false when it does not fit.
bool FilePicker::Accept(const std::wstring& path) {
    // The path needs room for its terminator, so a path exactly nMaxFile characters long is
    // refused.
    if (!request_.lpstrFile || path.size() >= request_.nMaxFile) return false;
    path.copy(request_.lpstrFile, path.size());
    request_.lpstrFile[path.size()] = L'\0';
    size_t slash = path.find_last_of(L'\\');
    size_t dot = path.find_last_of(L'.');
    // Example: for C:\Music\a.wav, nFileOffset is 9 and nFileExtension is 12. Without a dot after
    // the last slash, nFileExtension points at the terminator.
    request_.nFileOffset = static_cast<WORD>(slash + 1);
    request_.nFileExtension = static_cast<WORD>(dot != std::wstring::npos && dot > slash ? dot + 1 : path.size());
    LRESULT type = SendMessageW(Item(TYPES_ID), CB_GETCURSEL, 0, 0);
    // Writes back the chosen type as a 1-based index, as FillTypes reads it.
    if (type >= 0) request_.nFilterIndex = static_cast<DWORD>(type) + 1;
    EndDialog(window, 1);
    return true;
}

void FilePicker::Refuse(int control) {
    // Refusals close nothing; they beep and move the focus to the control whose value was refused.
    MessageBeep(MB_OK);
    SetFocus(Item(control));
}

}  // namespace

BOOL DeviceGetOpenFileName(OPENFILENAMEW* request) {
    // Refuses a null request, a structure smaller than the version-4.00 size, or a missing or
    // zero-length file buffer, before any window is made.
    if (!request || request->lStructSize < OPENFILENAME_SIZE_VERSION_400W || !request->lpstrFile ||
        request->nMaxFile == 0)
        return FALSE;
    FilePicker picker(*request);
    // TRUE only when Accept ended the dialog with 1.
    return picker.Run() == 1;
}
