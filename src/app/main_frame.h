#pragma once
// The program's one top-level window and the owner of the window thread's
// state: the tabs, the input line and its history, the connection and its
// life, the settings and the macros. It hosts the tab set, refreshes the
// menus and hands the presenters their context.
#include <windows.h>

#include <string>
#include <vector>

#include "app/message_loop.h"
#include "base/base_window.h"
#include "base/scoped_handles.h"
#include "chat/chat_tabs.h"
#include "dialogs/macros_dialog.h"
#include "dialogs/preferences_dialog.h"
#include "irc/connection_control.h"
#include "irc/irc_connection.h"
#include "mobile/shell_services.h"
#include "presentation/presenter_context.h"

// Control ids of the main window's children.
constexpr int INPUT_EDIT_ID = 0;
constexpr int STRIP_CONTROL_ID = 345;

class MainFrame : public BaseWindow<MainFrame>, public MessageFilter, private TabHost, private MenuRefresh {
public:
    // Every message the main window handles; all others go to DefWindowProc.
    static const Route MESSAGE_MAP[];

    MainFrame() = default;
    MainFrame(const MainFrame&) = delete;
    MainFrame& operator=(const MainFrame&) = delete;

    // Registers the main window class (INSTANCE_GUID); false when that fails.
    static bool RegisterWindowClass(HINSTANCE instance);
    // Creates the window over the given rectangle; null when creation was refused.
    HWND CreateMainWindow(HINSTANCE instance, const RECT& area);
    // The message loop's filter hook: true when the message was consumed.
    bool PreTranslateMessage(MSG& message) override;
    // After the message loop: waits for the connection thread to end, handling
    // the messages it sends meanwhile; ends it forcibly after the time limit.
    void WaitForConnectionThread() { control.WaitForThread(); }
    HWND Window() const { return window; }

private:
    friend class MainFrameProbe;  // tests look inside through it

    // --- the tab set's host ---
    HWND HostWindow() const override { return window; }
    SIZE ClientSize() const override { return {clientWidth, clientHeight}; }
    bool AutoScrollOn() const override { return autoScroll != 0; }
    void FocusInput() override;
    void RefreshMenus() override { UpdateMenus(); }

    // --- the menus' state ---
    void UpdateMenus() override;
    void UpdateLastMessagesMenu() override;

    // --- the message map's handlers ---
    LRESULT OnDestroy(WPARAM wParam, LPARAM lParam);
    LRESULT OnCreate(WPARAM wParam, LPARAM lParam);
    LRESULT OnCommand(WPARAM wParam, LPARAM lParam);
    LRESULT OnSetFocus(WPARAM wParam, LPARAM lParam);
    LRESULT OnIrcEvent(WPARAM wParam, LPARAM lParam);
    LRESULT OnHotKey(WPARAM wParam, LPARAM lParam);
    LRESULT OnTimer(WPARAM wParam, LPARAM lParam);
    LRESULT OnInitMenuPopup(WPARAM wParam, LPARAM lParam);
    LRESULT OnSettingChange(WPARAM wParam, LPARAM lParam);
    LRESULT OnSize(WPARAM wParam, LPARAM lParam);
    LRESULT OnLButtonDown(WPARAM wParam, LPARAM lParam);

    bool CreateSoftKeyBar();
    void CreateInputLine();

    // --- commands, one per menu item, soft key or accelerator ---
    void ScrollView(UINT command);
    void MoveSideways(UINT command);
    void SwitchToTab(UINT command);
    void InsertTextCommand(UINT command);
    void RecallSentLine(UINT command);
    void ToggleAutoScroll(UINT command);
    void AddToMacros(UINT command);
    void SubmitInputLine(UINT command);
    void ClearTab(UINT command);
    void ShowQuickHelp(UINT command);
    void ConnectToServer(UINT command);
    void DisconnectFromServer(UINT command);
    void CloseCurrentTab(UINT command);
    void QuitProgram(UINT command);
    void EditPreferences(UINT command);
    void ShowUsersList(UINT command);
    void SelectMacros(UINT command);
    void ShowAbout(UINT command);
    void ShowTrafficCounter(UINT command);

    // --- members ---
    ChatTabs tabs{*this};
    ScopedFont inputFont;
    HACCEL accelerators = nullptr;  // a resource table, freed with the program
    int autoScroll = 1;
    SHACTIVATEINFO activateInfo = {};
    std::vector<std::wstring> sentLines;  // oldest first; SENT_LINES entries once the window exists
    IrcConnection connection;
    PreferencesDialog preferences;
    ConnectionControl control{connection, preferences.settings};
    HWND inputEdit = nullptr;
    MacrosDialog macros;
    PresenterContext context{tabs, connection, preferences.settings, control, *this, {}};
    int clientWidth = 0;   // the usable area, from the window's client area
    int clientHeight = 0;
    bool firstResizeSeen = false;  // Pocket PC: only the first WM_SIZE is corrected
};
