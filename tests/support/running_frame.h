#pragma once
// A real main window in the test process, with every server preset pointing at
// 127.0.0.1 so nothing can leave the machine, and helpers to drive it the way
// the message loop would.
#include <windows.h>

#include <functional>
#include <memory>
#include <string>

#include <doctest/doctest.h>

#include "app/main_frame.h"
#include "support/main_frame_probe.h"

class LoopbackIrcServer;

struct FrameSettings {
    int port = 1;                // every preset's port (1: nothing listens)
    unsigned codePage = 65001;   // every preset's code page
    std::wstring nick = L"me";
};

class RunningFrame {
public:
    explicit RunningFrame(const FrameSettings& settings = {});
    ~RunningFrame();  // closes the window the way the program ends
    RunningFrame(const RunningFrame&) = delete;
    RunningFrame& operator=(const RunningFrame&) = delete;

    MainFrame& operator*() { return *frame; }
    MainFrameProbe* operator->() { return &probe; }

    // Sends WM_COMMAND with the command number, as a menu item does.
    void Command(UINT command);
    // Replaces the input line's text and puts the caret at its end.
    void Type(const std::wstring& text);
    std::wstring Input() const;
    // Enter: the input line's text is submitted.
    void Enter(const std::wstring& text) {
        Type(text);
        Command(40010);
    }

    // Dispatches messages (through the frame's accelerators) for a while, or
    // until the condition holds; false on time-out.
    void Pump(int milliseconds);
    bool PumpUntil(const std::function<bool()>& condition, int timeoutMs = 5000);

    // Connect: the server takes the client and its sign-on, and the window
    // sees the connection up.
    bool ConnectTo(LoopbackIrcServer& server);
    // What a tab's chat view shows (its text without markup), "" without the tab.
    std::wstring TabText(const std::wstring& name);
    // The item's text and state in the window's soft-key menu.
    std::wstring MenuText(UINT command);
    UINT MenuState(UINT command);

private:
    std::unique_ptr<MainFrame> frame;
    MainFrameProbe probe;
};

// Wide texts in failure messages, as UTF-8.
namespace doctest {
template <>
struct StringMaker<std::wstring> {
    static String convert(const std::wstring& text) {
        std::string bytes(text.size() * 3 + 1, '\0');
        bytes.resize(WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), bytes.data(),
                                         static_cast<int>(bytes.size()), nullptr, nullptr));
        return ("\"" + bytes + "\"").c_str();
    }
};
}  // namespace doctest
