/*
 * Exposes the members of a MainFrame to tests as references bound once at construction, so a test
 * reads and changes the frame's live state directly. Because they are references, the probe must
 * not outlive its frame. clientSize and flags forward to the frame and to its connection control.
 */
#pragma once
// Tests look inside a MainFrame through this: references to what it owns.
#include "app/main_frame.h"

class MainFrameProbe {
public:
    explicit MainFrameProbe(MainFrame& frame)
        : frame(frame),
          window(frame.window),
          tabs(frame.tabs),
          inputEdit(frame.inputEdit),
          preferences(frame.preferences),
          settings(frame.preferences.settings),
          connection(frame.connection),
          control(frame.control),
          macros(frame.macros),
          sentLines(frame.sentLines),
          autoScroll(frame.autoScroll) {}

    SIZE clientSize() const { return frame.ClientSize(); }
    ConnectionFlags flags() const { return control.Flags(); }

    MainFrame& frame;
    HWND& window;
    ChatTabs& tabs;
    HWND& inputEdit;
    PreferencesDialog& preferences;
    Settings& settings;
    IrcConnection& connection;
    ConnectionControl& control;
    MacrosDialog& macros;
    std::vector<std::wstring>& sentLines;
    int& autoScroll;
};
