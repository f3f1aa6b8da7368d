#pragma once
// The Preferences dialog and the settings record it edits.
#include <array>
#include <string>

#include "dialogs/bold_labels.h"
#include "dialogs/form_scroller.h"
#include "dialogs/modal_dialog.h"
#include "settings/settings.h"

class PreferencesDialog : public ModalDialog<PreferencesDialog> {
public:
    // Shows the dialog modally over owner and edits `settings` in place: OK
    // stores everything (with "SndFile" and "aserv"), Cancel puts back what
    // the settings held when the dialog opened and writes nothing. Returns 0
    // either way; callers compare fields to learn what changed.
    INT_PTR Run(HWND owner);

    Settings settings;

    static const Route MESSAGE_MAP[];

private:
    // What Cancel restores.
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

    void TakeSnapshot();
    void RestoreSnapshot();
    void FillLists();
    void ExchangeIntoControls();
    void ExchangeOutOfControls();
    int SelectedServer() const;
    bool TakeSelectedCodePage();
    void SelectCodePageRow();
};
