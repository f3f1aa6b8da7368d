#pragma once
// The program's one top-level window and the owner of the window thread's
// state: tabs, input line, connection, connection thread and its flags,
// settings and macros.
#include <windows.h>

#include <atomic>
#include <string>
#include <vector>

#include "app/message_loop.h"
#include "app/scoped_handles.h"
#include "chat/chat_tabs.h"
#include "dialogs/macros_dialog.h"
#include "dialogs/preferences_dialog.h"
#include "irc/irc_connection.h"
#include "mobile/shell_services.h"

// Timers of the main window.
constexpr UINT_PTR RECONNECT_TIMER = 434;
constexpr UINT_PTR SCROLL_TIMER = 435;

// Control ids of the main window's children.
constexpr int INPUT_EDIT_ID = 0;
constexpr int STRIP_CONTROL_ID = 345;

// Number of lines the input line's history keeps.
constexpr size_t SENT_LINES = 10;

class MainFrame : public MessageFilter {
public:
    MainFrame();
    ~MainFrame();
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
    void WaitForConnectionThread();

    // --- members, in the order of the design ---
    HWND window = nullptr;
    ChatTabs tabs;
    ScopedFont inputFont;
    HACCEL accelerators = nullptr;  // a resource table, freed with the program
    int autoScroll = 1;
    std::atomic<HANDLE> dataConnection{INVALID_HANDLE_VALUE};
    SHACTIVATEINFO activateInfo = {};
    std::vector<std::wstring> sentLines;  // oldest first; SENT_LINES entries once the window exists
    IrcConnection connection;
    ScopedHandle wakeEvent;
    ScopedHandle connectionThread;  // empty before start and after Quit closed it
    std::atomic<int> retryCount{0};
    std::atomic<int> userDisconnect{0};
    std::atomic<int> stopRequested{0};
    std::atomic<int> serverConnected{0};
    std::atomic<int> connecting{0};
    PreferencesDialog preferences;
    HWND inputEdit = nullptr;
    MacrosDialog macros;

    // --- handlers of the message map ---
    LRESULT OnDestroy(WPARAM wParam, LPARAM lParam);
    LRESULT OnCreate(WPARAM wParam, LPARAM lParam);
    LRESULT OnCommand(WPARAM wParam, LPARAM lParam);        // src/app/commands.cpp
    LRESULT OnSetFocus(WPARAM wParam, LPARAM lParam);
    LRESULT OnIrcEvent(WPARAM wParam, LPARAM lParam);       // src/presentation/event_dispatch.cpp
    LRESULT OnHotKey(WPARAM wParam, LPARAM lParam);
    LRESULT OnTimer(WPARAM wParam, LPARAM lParam);
    LRESULT OnInitMenuPopup(WPARAM wParam, LPARAM lParam);  // src/app/menu_state.cpp
    LRESULT OnSettingChange(WPARAM wParam, LPARAM lParam);
    LRESULT OnSize(WPARAM wParam, LPARAM lParam);
    LRESULT OnLButtonDown(WPARAM wParam, LPARAM lParam);

    // --- operations defined with the parts that own them ---
    void UpdateMenus();             // src/app/menu_state.cpp
    void UpdateLastMessagesMenu();  // src/app/menu_state.cpp
    void SubmitInput();             // src/presentation/input_line.cpp
    bool BringUpDataConnection();   // src/irc/data_connection.cpp
    void ReleaseDataConnection();   // src/irc/data_connection.cpp

private:
    static LRESULT CALLBACK WindowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam, bool& handled);

    bool CreateSoftKeyBar();
    void CreateInputLine();
    void StartConnectionThread();

    bool firstResizeSeen = false;  // Pocket PC: only the first WM_SIZE is corrected
};
