/*
 * Runs the Preferences form over a Settings record, which it edits in place. Run takes a snapshot,
 * and OnInitDialog fills the controls. Switching the server list moves the server values between
 * the fields and the presets. OK takes every field and saves, while Cancel puts the snapshot back.
 * Identity and options stay only in their controls until OK, but server values enter the record at
 * each preset switch, which is why Cancel must restore them. Writes to connection fields hold the
 * lock from lockConnectionFields.
 */
#include "dialogs/preferences_dialog.h"

#include <algorithm>

#include "base/device_layout.h"
#include "base/string_table.h"
#include "dialog_ids.h"
#include "mobile/dialog_services.h"
#include "mobile/file_picker.h"
#include "resource_ids.h"
#include "settings/certificate_pin.h"

namespace {

constexpr int SOUND_FILE_CHARACTERS = 259;
constexpr int FILE_NAME_CHARACTERS = 520;
constexpr UINT PLAIN_IRC_PORT = 6667;
constexpr UINT TLS_IRC_PORT = 6697;

// A non-negative limit cuts the text to that many characters, and -1 takes it whole. The string is
// resized to what GetWindowTextW actually copied, for example 0 on failure.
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
    // Item data is set only when the string was added.
    if (index >= 0) SendMessageW(list, LB_SETITEMDATA, index, data);
}

void CheckFromField(HWND dialog, int id, uint32_t& field) {
    // A value above BST_INDETERMINATE is shown unchecked, and through the reference the settings
    // field itself becomes 0.
    if (field > BST_INDETERMINATE) field = 0;
    CheckDlgButton(dialog, id, field);
}

uint32_t FieldFromCheck(HWND dialog, int id) {
    // Only a checked box gives 1; both unchecked and indeterminate give 0.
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
    // Taken before showing, so that Cancel restores what the record held when the dialog opened.
    TakeSnapshot();
    return RunModal(owner, IDD_PREFERENCES_SP, IDD_PREFERENCES_PPC);
}

// Without its soft-key bar the form is still filled: the title-bar OK (or
// Back) must never take empty fields for the user's choice.
LRESULT PreferencesDialog::OnInitDialog(WPARAM, LPARAM) {
    // Started before PrepareForDevice makes the dialog full screen, so the recorded height is the
    // whole form.
    scroller.Start(window);
    // Its result is ignored because the form is filled either way.
    PrepareForDevice(IDR_OK_CANCEL_BAR, IDR_EMPTY_BAR, BackKey::ToFocusedControl);
    // On Smartphone the form starts scrolled to the top, through OnResetScroll.
    if (Device().isSmartphone) SendMessageW(window, DM_RESETSCROLL, 1, 1);
    boldLabels.Apply(window);
    FillLists();
    // The sound file is set only here; ExchangeIntoControls does not carry it.
    SetDlgItemTextW(window, IDC_SOUND_FILE, settings.SndFile.c_str());
    ExchangeIntoControls();
    return TRUE;
}

LRESULT PreferencesDialog::OnSize(WPARAM, LPARAM lParam) {
    // The high word of WM_SIZE's lParam is the new client height.
    scroller.OnSize(HIWORD(lParam));
    return 0;
}

LRESULT PreferencesDialog::OnVScroll(WPARAM wParam, LPARAM) {
    // The low word is the scroll request, and the high word is the thumb position for
    // SB_THUMBPOSITION.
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
    case IDC_USE_TLS: OnUseTls(); break;
    // This only empties the field. The pin is taken at OK or at a preset switch.
    case IDC_CLEAR_PIN: SetDlgItemTextW(window, IDC_TLS_PIN, L""); break;
    }
    return 0;
}

void PreferencesDialog::FollowOwnNick() {
    // window is set only while the dialog is shown, so a closed dialog, or a nick that is already
    // known, does nothing.
    if (!window || settings.Nick == snapshot.Nick) return;
    // The field follows only while it still shows the old own nick, meaning the user has not typed
    // another.
    if (ControlText(Item(IDC_NICK)) == snapshot.Nick) SetDlgItemTextW(window, IDC_NICK, settings.Nick.c_str());
    // The snapshot takes the new nick so that Cancel keeps it.
    snapshot.Nick = settings.Nick;
    // The save after the nick change took the server values that preset
    // switches moved but OK has not confirmed: the registry gets the confirmed ones.
    Settings confirmed = settings;
    RestoreSnapshot(confirmed);
    confirmed.save(false);
}

void PreferencesDialog::FillLists() {
    HWND codePages = Item(IDC_CODEPAGE_LIST);
    for (size_t row = 0; row < CodePageChoices::COUNT; ++row)
        AddListEntry(codePages, CodePageChoices::label(row), CodePageChoices::row(row).codePage);
    SelectCodePageRow();

    HWND connections = Item(IDC_CONNECTION_LIST);
    // A single fixed entry, selected from the start.
    AddListEntry(connections, L"Default Internet Connection", 0);
    SendMessageW(connections, LB_SETCURSEL, 0, 0);

    HWND servers = Item(IDC_SERVER_LIST);
    // Each server row's item data is its preset index.
    for (size_t i = 0; i < SERVER_PRESET_COUNT; ++i) AddListEntry(servers, settings.presets[i].Server, i);
    // An aserv out of range shows the first preset.
    shownPreset = settings.aserv < SERVER_PRESET_COUNT ? settings.aserv : 0;
    SendMessageW(servers, LB_SETCURSEL, shownPreset, 0);
}

void PreferencesDialog::ExchangeIntoControls() {
    SetDlgItemTextW(window, IDC_FULL_NAME, settings.FullName.c_str());
    SetDlgItemTextW(window, IDC_EMAIL, settings.Email.c_str());
    SetDlgItemTextW(window, IDC_NICK, settings.Nick.c_str());
    SetDlgItemTextW(window, IDC_USER, settings.User.c_str());
    ShowServerValues();
    CheckFromField(window, IDC_T9, settings.T9);
    CheckFromField(window, IDC_NEW_MSG_SOUND, settings.NewMsgSound);
}

void PreferencesDialog::ShowServerValues() {
    SetDlgItemTextW(window, IDC_ADDRESS, settings.Server.c_str());
    SetDlgItemInt(window, IDC_PORT, settings.Port, FALSE);
    SetDlgItemTextW(window, IDC_PASSWORD, settings.pwd.c_str());
    CheckDlgButton(window, IDC_USE_TLS, settings.Tls ? BST_CHECKED : BST_UNCHECKED);
    SetDlgItemTextW(window, IDC_TLS_PIN, settings.TlsPin.c_str());
    SetDlgItemTextW(window, IDC_SASL_USER, settings.SaslUser.c_str());
    SetDlgItemTextW(window, IDC_SASL_PASSWORD, settings.SaslPwd.c_str());
}

void PreferencesDialog::TakeIdentity() {
    std::wstring fullName = ControlText(Item(IDC_FULL_NAME));
    std::wstring email = ControlText(Item(IDC_EMAIL));
    std::wstring nick = ControlText(Item(IDC_NICK));
    std::wstring user = ControlText(Item(IDC_USER));
    // The texts are read first, so the lock covers only the assignments.
    auto lock = settings.lockConnectionFields();
    settings.FullName = fullName;
    settings.Email = email;
    settings.Nick = nick;
    settings.User = user;
}

// Takes the server's fields in their order; a Port that is no number stores 0
// and stops there (false), with the focus on the Port field.
bool PreferencesDialog::TakeServerValues() {
    std::wstring server = ControlText(Item(IDC_ADDRESS));
    BOOL portRead = FALSE;
    // Read as unsigned, so a minus sign, a non-number or an overflow all fail the read.
    UINT port = GetDlgItemInt(window, IDC_PORT, &portRead, FALSE);
    {
        auto lock = settings.lockConnectionFields();
        settings.Server = server;
        settings.Port = portRead ? port : 0;
        // Only a valid Port lets the remaining server fields be taken; otherwise they keep their
        // earlier values.
        if (portRead) {
            settings.pwd = ControlText(Item(IDC_PASSWORD));
            settings.Tls = FieldFromCheck(window, IDC_USE_TLS);
            settings.TlsPin = NormalizedPin(ControlText(Item(IDC_TLS_PIN)));
            settings.SaslUser = ControlText(Item(IDC_SASL_USER));
            settings.SaslPwd = ControlText(Item(IDC_SASL_PASSWORD));
        }
    }
    // The beep and the focus move come after the lock is released.
    if (!portRead) Refuse(Item(IDC_PORT));
    return portRead != FALSE;
}

void PreferencesDialog::TakeOptions() {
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
    // The row's item data, set by FillLists, is its code page.
    settings.CodePage = static_cast<uint32_t>(SendMessageW(list, LB_GETITEMDATA, row, 0));
    return true;
}

// Selects the first row holding CodePage; without one the selection stays.
void PreferencesDialog::SelectCodePageRow() {
    int row = CodePageChoices::rowOf(settings.CodePage);
    if (row >= 0) SendMessageW(Item(IDC_CODEPAGE_LIST), LB_SETCURSEL, row, 0);
}

// Moves the server values between the fields and the presets; the identity
// and the options stay in their fields until OK.
void PreferencesDialog::OnServerListChange() {
    int next = SelectedServer();
    // With no selection, or with the preset already shown, nothing moves.
    if (next < 0 || static_cast<size_t>(next) == shownPreset) return;
    // A bad Port is stored as 0 for the preset being left, and Refuse beeps, but the switch still
    // goes on.
    TakeServerValues();
    if (settings.presets[shownPreset].Server != settings.Server) {
        // The list shows the edited address of the preset being left.
        HWND list = Item(IDC_SERVER_LIST);
        // Deleting and reinserting the row loses its item data, so the data is set again and the
        // selection is put back on next.
        SendMessageW(list, LB_DELETESTRING, shownPreset, 0);
        SendMessageW(list, LB_INSERTSTRING, shownPreset, reinterpret_cast<LPARAM>(settings.Server.c_str()));
        SendMessageW(list, LB_SETITEMDATA, shownPreset, shownPreset);
        SendMessageW(list, LB_SETCURSEL, next, 0);
    }
    // The code page belongs to the preset being left, so it is taken before that preset is stored.
    TakeSelectedCodePage();
    // Order matters: the active values go into the old preset before activatePreset overwrites
    // them with the new one's.
    settings.storeActiveIntoPreset(shownPreset);
    settings.activatePreset(static_cast<size_t>(next));
    // The new preset's code page is selected before its server values fill the fields.
    SelectCodePageRow();
    shownPreset = static_cast<size_t>(next);
    ShowServerValues();
}

// Checking TLS on the plain port moves to the usual TLS port.
void PreferencesDialog::OnUseTls() {
    // Unchecking TLS leaves the port alone.
    if (!IsDlgButtonChecked(window, IDC_USE_TLS)) return;
    BOOL portRead = FALSE;
    UINT port = GetDlgItemInt(window, IDC_PORT, &portRead, FALSE);
    // For example, 6667 becomes 6697; any other port stays as it is.
    if (portRead && port == PLAIN_IRC_PORT) SetDlgItemInt(window, IDC_PORT, TLS_IRC_PORT, FALSE);
}

// The values the sign-on sends, as the fields hold them, checked before
// anything is taken: a problem is told and the form stays open.
bool PreferencesDialog::SignOnValuesAccepted() {
    // With no check set, everything passes.
    if (!signOnCheck) return true;
    // Starts from the record's current values and overlays what the fields hold, without writing
    // anything into the record.
    ConnectionFields values = settings.connectionFields();
    values.Nick = ControlText(Item(IDC_NICK));
    values.User = ControlText(Item(IDC_USER));
    values.FullName = ControlText(Item(IDC_FULL_NAME));
    values.pwd = ControlText(Item(IDC_PASSWORD));
    HWND codePages = Item(IDC_CODEPAGE_LIST);
    LRESULT row = SendMessageW(codePages, LB_GETCURSEL, 0, 0);
    // With no row selected, the record's own code page is the one checked.
    if (row != LB_ERR) values.CodePage = static_cast<uint32_t>(SendMessageW(codePages, LB_GETITEMDATA, row, 0));
    std::wstring problem = signOnCheck(values);
    if (problem.empty()) return true;
    // The message box takes the dialog's own title as its caption.
    MessageBoxW(window, problem.c_str(), ControlText(window).c_str(), MB_OK | MB_ICONEXCLAMATION);
    return false;
}

void PreferencesDialog::OnOk() {
    // A refused value keeps the form open with nothing taken.
    if (!SignOnValuesAccepted()) return;
    TakeSelectedCodePage();
    int selected = SelectedServer();
    // With no selection, the previous aserv is kept.
    if (selected >= 0) settings.aserv = static_cast<uint32_t>(selected);
    TakeIdentity();
    // A bad Port stops only the options, which keep their earlier values. The rest is still
    // stored, saved and closed.
    if (TakeServerValues()) TakeOptions();
    settings.storeActiveIntoPreset(shownPreset);
    // The sound file path is cut to 259 characters.
    settings.SndFile = ControlText(Item(IDC_SOUND_FILE), SOUND_FILE_CHARACTERS);
    settings.save(true);
    boldLabels.Free();
    Close();
}

void PreferencesDialog::OnCancel() {
    boldLabels.Free();
    // Puts back every value the snapshot holds, including presets the switches changed. Identity
    // and options were never taken, so edits to their fields are simply dropped.
    RestoreSnapshot(settings);
    Close();
}

void PreferencesDialog::TakeSnapshot() {
    // Holds everything RestoreSnapshot puts back; the options and the sound file are not part of
    // it.
    snapshot = Snapshot{settings.presets, settings.aserv, settings.FullName, settings.Email,
                        settings.Nick,    settings.User,  settings.Server,   settings.pwd,
                        settings.Port,    settings.CodePage, settings.Tls,   settings.TlsPin,
                        settings.SaslUser, settings.SaslPwd};
}

// It writes into any record, so FollowOwnNick can restore a copy without touching the live
// settings.
void PreferencesDialog::RestoreSnapshot(Settings& into) const {
    // One lock is held over every assignment, instead of one per field.
    auto lock = into.lockConnectionFields();
    into.presets = snapshot.presets;
    into.aserv = snapshot.aserv;
    into.FullName = snapshot.FullName;
    into.Email = snapshot.Email;
    into.Nick = snapshot.Nick;
    into.User = snapshot.User;
    into.Server = snapshot.Server;
    into.pwd = snapshot.pwd;
    into.Port = snapshot.Port;
    into.CodePage = snapshot.CodePage;
    into.Tls = snapshot.Tls;
    into.TlsPin = snapshot.TlsPin;
    into.SaslUser = snapshot.SaslUser;
    into.SaslPwd = snapshot.SaslPwd;
}

void PreferencesDialog::OnBrowse() {
    // "(*.wav)#*.wav#(*.*)#*.*##": each "#" ends a part of the filter list.
    std::wstring filter = LoadText(IDS_WAV_FILTER);
    // Replacing in place keeps the length, so the double NUL that ends the filter list is inside
    // the string itself.
    std::replace(filter.begin(), filter.end(), L'#', L'\0');
    // Room for 520 characters. It starts empty, so the picker opens with no file name.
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
    // Cancelling the picker, or its failure, leaves the field as it was.
    if (DeviceGetOpenFileName(&request)) SetDlgItemTextW(window, IDC_SOUND_FILE, file);
}
