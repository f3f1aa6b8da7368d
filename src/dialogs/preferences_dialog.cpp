#include "dialogs/preferences_dialog.h"

#include <algorithm>

#include "base/device_layout.h"
#include "base/string_table.h"
#include "dialog_ids.h"
#include "mobile/dialog_services.h"
#include "mobile/file_picker.h"
#include "resource_ids.h"

namespace {

constexpr int SOUND_FILE_CHARACTERS = 259;
constexpr int FILE_NAME_CHARACTERS = 520;

std::wstring ControlText(HWND control, int limit = -1) {
    int length = GetWindowTextLengthW(control);
    if (limit >= 0 && length > limit) length = limit;
    std::wstring text(static_cast<size_t>(length) + 1, L'\0');
    length = GetWindowTextW(control, text.data(), length + 1);
    text.resize(static_cast<size_t>(length));
    return text;
}

// A control whose value cannot be taken: the device beeps and the focus goes there.
void Refuse(HWND control) {
    MessageBeep(MB_OK);
    SetFocus(control);
}

void AddListEntry(HWND list, const std::wstring& text, LPARAM data) {
    LRESULT index = SendMessageW(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str()));
    if (index >= 0) SendMessageW(list, LB_SETITEMDATA, index, data);
}

void CheckFromField(HWND dialog, int id, uint32_t& field) {
    if (field > BST_INDETERMINATE) field = 0;
    CheckDlgButton(dialog, id, field);
}

uint32_t FieldFromCheck(HWND dialog, int id) {
    return IsDlgButtonChecked(dialog, id) == BST_CHECKED ? 1 : 0;
}

}  // namespace

const PreferencesDialog::Route PreferencesDialog::MESSAGE_MAP[] = {
    {WM_INITDIALOG, &PreferencesDialog::OnInitDialog},
    {WM_SIZE, &PreferencesDialog::OnSize},
    {WM_VSCROLL, &PreferencesDialog::OnVScroll},
    {WM_COMMAND, &PreferencesDialog::OnCommand},
    {DM_RESETSCROLL, &PreferencesDialog::OnResetScroll},  // never the desktop's DM_REPOSITION
    {WM_DESTROY, &PreferencesDialog::OnDestroy},
};

INT_PTR PreferencesDialog::Run(HWND owner) {
    return RunModal(owner, IDD_PREFERENCES_SP, IDD_PREFERENCES_PPC);
}

LRESULT PreferencesDialog::OnInitDialog(WPARAM, LPARAM) {
    scroller.Start(window);
    TakeSnapshot();
    if (!PrepareForDevice(IDR_OK_CANCEL_BAR, IDR_EMPTY_BAR, BackKey::ToFocusedControl)) return TRUE;
    if (Device().isSmartphone) SendMessageW(window, DM_RESETSCROLL, 1, 1);
    boldLabels.Apply(window);
    FillLists();
    SetDlgItemTextW(window, IDC_SOUND_FILE, settings.SndFile.c_str());
    ExchangeIntoControls();
    return TRUE;
}

LRESULT PreferencesDialog::OnSize(WPARAM, LPARAM lParam) {
    scroller.OnSize(HIWORD(lParam));
    return 0;
}

LRESULT PreferencesDialog::OnVScroll(WPARAM wParam, LPARAM) {
    scroller.OnScroll(LOWORD(wParam), HIWORD(wParam));
    return 0;
}

LRESULT PreferencesDialog::OnResetScroll(WPARAM, LPARAM) {
    scroller.Reset();
    return 0;
}

LRESULT PreferencesDialog::OnDestroy(WPARAM, LPARAM) {
    boldLabels.Free();
    return 0;
}

LRESULT PreferencesDialog::OnCommand(WPARAM wParam, LPARAM) {
    switch (LOWORD(wParam)) {
    case IDOK: OnOk(); break;
    case IDCANCEL: OnCancel(); break;
    case IDC_SERVER_LIST: OnServerListChange(); break;
    case IDC_BROWSE: OnBrowse(); break;
    }
    return 0;
}

void PreferencesDialog::FillLists() {
    HWND codePages = Item(IDC_CODEPAGE_LIST);
    for (size_t row = 0; row < CodePageChoices::COUNT; ++row)
        AddListEntry(codePages, CodePageChoices::label(row), CodePageChoices::row(row).codePage);
    SelectCodePageRow();

    HWND connections = Item(IDC_CONNECTION_LIST);
    AddListEntry(connections, L"Default Internet Connection", 0);
    SendMessageW(connections, LB_SETCURSEL, 0, 0);

    HWND servers = Item(IDC_SERVER_LIST);
    for (size_t i = 0; i < SERVER_PRESET_COUNT; ++i) AddListEntry(servers, settings.presets[i].Server, i);
    shownPreset = settings.aserv < SERVER_PRESET_COUNT ? settings.aserv : 0;
    SendMessageW(servers, LB_SETCURSEL, shownPreset, 0);
}

void PreferencesDialog::ExchangeIntoControls() {
    SetDlgItemTextW(window, IDC_FULL_NAME, settings.FullName.c_str());
    SetDlgItemTextW(window, IDC_EMAIL, settings.Email.c_str());
    SetDlgItemTextW(window, IDC_NICK, settings.Nick.c_str());
    SetDlgItemTextW(window, IDC_USER, settings.User.c_str());
    SetDlgItemTextW(window, IDC_ADDRESS, settings.Server.c_str());
    SetDlgItemInt(window, IDC_PORT, settings.Port, FALSE);
    SetDlgItemTextW(window, IDC_PASSWORD, settings.pwd.c_str());
    CheckFromField(window, IDC_T9, settings.T9);
    CheckFromField(window, IDC_NEW_MSG_SOUND, settings.NewMsgSound);
}

// Takes the fields in their order; a Port that is no number stores 0 and
// stops the exchange there, with the focus on the Port field.
void PreferencesDialog::ExchangeOutOfControls() {
    std::wstring fullName = ControlText(Item(IDC_FULL_NAME));
    std::wstring email = ControlText(Item(IDC_EMAIL));
    std::wstring nick = ControlText(Item(IDC_NICK));
    std::wstring user = ControlText(Item(IDC_USER));
    std::wstring server = ControlText(Item(IDC_ADDRESS));
    BOOL portRead = FALSE;
    UINT port = GetDlgItemInt(window, IDC_PORT, &portRead, FALSE);
    std::wstring password = ControlText(Item(IDC_PASSWORD));
    {
        auto lock = settings.lockConnectionFields();
        settings.FullName = fullName;
        settings.Email = email;
        settings.Nick = nick;
        settings.User = user;
        settings.Server = server;
        settings.Port = portRead ? port : 0;
        if (portRead) settings.pwd = password;
    }
    if (!portRead) {
        Refuse(Item(IDC_PORT));
        return;
    }
    settings.T9 = FieldFromCheck(window, IDC_T9);
    settings.NewMsgSound = FieldFromCheck(window, IDC_NEW_MSG_SOUND);
}

int PreferencesDialog::SelectedServer() const {
    LRESULT selected = SendMessageW(Item(IDC_SERVER_LIST), LB_GETCURSEL, 0, 0);
    return selected == LB_ERR ? -1 : static_cast<int>(selected);
}

// CodePage := the code page of the selected row; false (and CodePage kept)
// when no row is selected.
bool PreferencesDialog::TakeSelectedCodePage() {
    HWND list = Item(IDC_CODEPAGE_LIST);
    LRESULT row = SendMessageW(list, LB_GETCURSEL, 0, 0);
    if (row == LB_ERR) return false;
    auto lock = settings.lockConnectionFields();
    settings.CodePage = static_cast<uint32_t>(SendMessageW(list, LB_GETITEMDATA, row, 0));
    return true;
}

// Selects the first row holding CodePage; without one the selection stays.
void PreferencesDialog::SelectCodePageRow() {
    int row = CodePageChoices::rowOf(settings.CodePage);
    if (row >= 0) SendMessageW(Item(IDC_CODEPAGE_LIST), LB_SETCURSEL, row, 0);
}

void PreferencesDialog::StoreActiveIntoShownPreset() {
    ServerPreset& preset = settings.presets[shownPreset];
    preset.Server = settings.Server;
    preset.pwd = settings.pwd;
    preset.CodePage = settings.CodePage;
    preset.Port = static_cast<uint16_t>(settings.Port);
}

void PreferencesDialog::OnServerListChange() {
    int next = SelectedServer();
    if (next < 0 || static_cast<size_t>(next) == shownPreset) return;
    ExchangeOutOfControls();
    if (settings.presets[shownPreset].Server != settings.Server) {
        // The list shows the edited address of the preset being left.
        HWND list = Item(IDC_SERVER_LIST);
        SendMessageW(list, LB_DELETESTRING, shownPreset, 0);
        SendMessageW(list, LB_INSERTSTRING, shownPreset, reinterpret_cast<LPARAM>(settings.Server.c_str()));
        SendMessageW(list, LB_SETITEMDATA, shownPreset, shownPreset);
        SendMessageW(list, LB_SETCURSEL, next, 0);
    }
    TakeSelectedCodePage();
    StoreActiveIntoShownPreset();
    {
        auto lock = settings.lockConnectionFields();
        const ServerPreset& preset = settings.presets[next];
        settings.Server = preset.Server;
        settings.pwd = preset.pwd;
        settings.CodePage = preset.CodePage;
        settings.Port = preset.Port;
    }
    SelectCodePageRow();
    shownPreset = static_cast<size_t>(next);
    ExchangeIntoControls();
}

void PreferencesDialog::OnOk() {
    TakeSelectedCodePage();
    int selected = SelectedServer();
    if (selected >= 0) settings.aserv = static_cast<uint32_t>(selected);
    ExchangeOutOfControls();
    StoreActiveIntoShownPreset();
    settings.SndFile = ControlText(Item(IDC_SOUND_FILE), SOUND_FILE_CHARACTERS);
    settings.save(true);
    boldLabels.Free();
    Close();
}

void PreferencesDialog::OnCancel() {
    boldLabels.Free();
    RestoreSnapshot();
    Close();
}

void PreferencesDialog::TakeSnapshot() {
    snapshot = Snapshot{settings.presets, settings.aserv, settings.FullName, settings.Email,
                        settings.Nick,    settings.User,  settings.Server,   settings.pwd,
                        settings.Port,    settings.CodePage};
}

void PreferencesDialog::RestoreSnapshot() {
    auto lock = settings.lockConnectionFields();
    settings.presets = snapshot.presets;
    settings.aserv = snapshot.aserv;
    settings.FullName = snapshot.FullName;
    settings.Email = snapshot.Email;
    settings.Nick = snapshot.Nick;
    settings.User = snapshot.User;
    settings.Server = snapshot.Server;
    settings.pwd = snapshot.pwd;
    settings.Port = snapshot.Port;
    settings.CodePage = snapshot.CodePage;
}

void PreferencesDialog::OnBrowse() {
    // "(*.wav)#*.wav#(*.*)#*.*##": each "#" ends a part of the filter list.
    std::wstring filter = LoadText(IDS_WAV_FILTER);
    std::replace(filter.begin(), filter.end(), L'#', L'\0');
    wchar_t file[FILE_NAME_CHARACTERS] = {};
    OPENFILENAMEW request{};
    request.lStructSize = sizeof request;
    request.hwndOwner = window;
    request.lpstrFilter = filter.c_str();
    request.nFilterIndex = 1;
    request.lpstrFile = file;
    request.nMaxFile = FILE_NAME_CHARACTERS;
    request.lpstrInitialDir = L"";
    request.Flags = OFN_FILEMUSTEXIST | OFN_NOCHANGEDIR;
    if (DeviceGetOpenFileName(&request)) SetDlgItemTextW(window, IDC_SOUND_FILE, file);
}
