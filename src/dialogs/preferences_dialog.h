#pragma once
// The Preferences dialog and the settings record it edits.
#include <array>
#include <functional>
#include <string>

#include "dialogs/bold_labels.h"
#include "dialogs/form_scroller.h"
#include "dialogs/modal_dialog.h"
#include "settings/settings.h"

// Why sign-on values cannot go out ("Nickname too long: at most 30
// characters"), or an empty text when they can.
using SignOnCheck = std::function<std::wstring(const ConnectionFields&)>;

class PreferencesDialog : public ModalDialog<PreferencesDialog> {
public:
    // Shows the dialog modally over owner and edits `settings` in place: OK
    // stores everything (with "SndFile" and "aserv"), Cancel puts back what
    // the settings held when the dialog opened and writes nothing. Returns 0
    // either way; callers compare fields to learn what changed.
    INT_PTR Run(HWND owner);

    // The record's Nick changed while the dialog may be open (the server
    // confirmed a new own nick): Cancel keeps it, and the Nick field shows it
    // unless the user has typed another. Nothing happens while it is closed.
    void FollowOwnNick();
    // The own nick as it stood when the dialog last closed, before OK took
    // the Nick field: what the user's choice is to be compared with.
    const std::wstring& NickInUse() const { return snapshot.Nick; }

    Settings settings;
    // Asked at OK: a problem keeps the dialog open with a message, and
    // nothing is taken. None set: nothing is checked.
    SignOnCheck signOnCheck;

    static const Route MESSAGE_MAP[];

private:
    // What Cancel restores. The identity and the options are not taken from
    // their fields before OK; a preset switch changes only the server values.
    struct Snapshot {
        std::array<ServerPreset, SERVER_PRESET_COUNT> presets;
        uint32_t aserv = 0;
        std::wstring FullName, Email, Nick, User, Server, pwd;
        uint32_t Port = 0;
        uint32_t CodePage = 0;
        uint32_t Tls = 0;
        std::wstring TlsPin, SaslUser, SaslPwd;
    };

    Snapshot snapshot;
    size_t shownPreset = 0;  // the preset whose values the server fields show
    BoldLabels boldLabels;
    FormScroller scroller;

    LRESULT OnInitDialog(WPARAM, LPARAM);
    LRESULT OnSize(WPARAM, LPARAM);
    LRESULT OnVScroll(WPARAM, LPARAM);
    LRESULT OnCommand(WPARAM, LPARAM);
    LRESULT OnResetScroll(WPARAM, LPARAM);
    LRESULT OnDestroy(WPARAM, LPARAM);
    void OnServerListChange();
    void OnOk();
    void OnCancel();
    void OnBrowse();
    void OnUseTls();

    void TakeSnapshot();
    void RestoreSnapshot(Settings& into) const;
    void FillLists();
    void ExchangeIntoControls();
    void ShowServerValues();
    void TakeIdentity();
    bool TakeServerValues();
    void TakeOptions();
    bool SignOnValuesAccepted();
    int SelectedServer() const;
    bool TakeSelectedCodePage();
    void SelectCodePageRow();
};
