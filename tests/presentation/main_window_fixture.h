#pragma once
// The presenters without a main window: a stand-in window hosts the tab set
// and takes WM_IRC_EVENT and the reconnect timer as the main window does;
// events are built the way the connection thread builds them and
// sent from a second thread with WM_IRC_EVENT while this thread takes
// messages. The tabs are read back through WM_GETTEXT of their views.
#include <doctest/doctest.h>
#include <windows.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "base/string_table.h"
#include "irc/connection_control.h"
#include "irc/event_delivery.h"
#include "irc/irc_connection.h"
#include "mobile/html_viewer.h"
#include "presentation/event_presenters.h"
#include "presentation/line_formatter.h"
#include "presentation/presenter_context.h"
#include "resource_ids.h"
#include "settings/settings.h"
#include "support/tab_host_window.h"

namespace doctest {
template <>
struct StringMaker<std::wstring> {
    static String convert(const std::wstring& text) {
        std::string bytes(text.size() * 3 + 1, '\0');
        int length = WideCharToMultiByte(CP_UTF8, 0, text.c_str(), static_cast<int>(text.size()), &bytes[0],
                                         static_cast<int>(bytes.size()), nullptr, nullptr);
        bytes.resize(length > 0 ? static_cast<size_t>(length) : 0);
        return ("\"" + bytes + "\"").c_str();
    }
};
}  // namespace doctest

// What a handler of the connection thread puts into an event: the prefix of
// the line (split into the header), the target of a PRIVMSG or NOTICE, and
// its parameters as rawText.
struct WireEvent {
    IrcEventKind kind;
    const char* prefix;  // "bob!b@host", a server name, or null for no prefix
    const char* text;    // null for none
    const char* target = nullptr;
};

// The host and everything the presenters work with. The connection thread
// runs only once StartConnectionThread is called.
struct PresenterParts : MenuRefresh, UserQuestions {
    explicit PresenterParts(TabHostWindow& host) : host(host) {}
    void UpdateMenus() override { ++menuUpdates; }
    void UpdateLastMessagesMenu() override { ++lastMessagesUpdates; }
    void AskToAcceptCertificate() override { ++certificateQuestions; }

    TabHostWindow& host;
    ChatTabs& tabs = host.tabs;
    IrcConnection connection;
    Settings settings;
    ConnectionControl control{connection, settings};
    PresenterContext context{tabs, connection, settings, control, *this, *this, {}, {}};
    int menuUpdates = 0;
    int lastMessagesUpdates = 0;
    int certificateQuestions = 0;
};

class MainWindow : public PresenterParts {
public:
    explicit MainWindow(const wchar_t* ownNick = L"me") : PresenterParts(standIn) {
        RegDeleteTreeW(HKEY_CURRENT_USER, L"Software\\Zelto");
        // The pacing of outgoing lines has tests of its own; here lines go at once.
        SetSendPacingForTesting({5, std::chrono::seconds(0)});
        standIn.onMessage = [this](UINT message, WPARAM wParam, LPARAM lParam) {
            return HandleAsMainWindow(message, wParam, lParam);
        };
        {
            auto guard = settings.lockConnectionFields();
            settings.Nick = ownNick;
            settings.CodePage = CP_UTF8;
            // Nothing may reach out of the machine, whatever a test wakes.
            settings.Server = L"127.0.0.1";
            settings.Port = 1;
        }
        connection.Attach(standIn.window, WM_IRC_EVENT, CP_UTF8);
        tabs.AddTab(SYSTEM_TAB);
        tabs.SelectTab(0);
        tabs.AppendLine(SYSTEM_TAB, LineFormatter::FormatInfoLine(LoadText(IDS_WELCOME)));
    }
    ~MainWindow() {
        control.Stop();
        control.WaitForThread();
        StopReading();
        Pump();
        SetSendPacingForTesting({});
    }

    // Connects without the connection thread: a reader thread of the test
    // writes the queued lines and reads, as the connection thread would.
    bool ConnectDirectly(int port) {
        if (connection.Connect("127.0.0.1", port, "me", "u", "full", nullptr) != 0) return false;
        readerDone = false;
        reader = std::thread([this] {
            connection.ReceiveLoop();
            readerDone = true;
        });
        return true;
    }
    // The reader may be handing an event to this thread: messages are taken
    // until it has ended.
    void StopReading() {
        connection.Disconnect();
        if (!reader.joinable()) return;
        WaitUntil([this] { return readerDone.load(); }, 10000);
        reader.join();
    }
    void StartConnectionThread() {
        if (!threadStarted) control.Start(standIn.window);
        threadStarted = true;
    }
    MainWindow(const MainWindow&) = delete;
    MainWindow& operator=(const MainWindow&) = delete;

    // Points the settings at 127.0.0.1:port and wakes the connection thread,
    // as the Connect command does.
    void ConnectTo(int port) {
        {
            auto guard = settings.lockConnectionFields();
            settings.Port = static_cast<uint32_t>(port);
        }
        StartConnectionThread();
        control.ConnectRequested();
    }

    void Deliver(const WireEvent& wire) {
        std::string prefix = wire.prefix ? wire.prefix : "";
        std::string target = wire.target ? wire.target : "";
        IrcHeader header;
        if (wire.prefix) SplitPrefix(&prefix[0], header);
        if (wire.target) header.target = &target[0];
        IrcEvent event;
        event.kind = wire.kind;
        event.header = &header;
        event.rawText = wire.text;
        SendFromConnectionThread(event);
    }

    // Events the parser or the thread build with UTF-16 texts and no header.
    void DeliverTexts(IrcEventKind kind, const wchar_t* nick = L"", const wchar_t* target = L"",
                      const wchar_t* text = L"", const char* rawText = nullptr) {
        IrcEvent event;
        event.kind = kind;
        event.nick = nick;
        event.target = target;
        event.text = text;
        event.rawText = rawText;
        SendFromConnectionThread(event);
    }

    void SendFromConnectionThread(IrcEvent& event) {
        std::atomic<bool> done{false};
        HWND target = standIn.window;
        std::thread sender([&] {
            DeliverEvent(target, WM_IRC_EVENT, event);
            done = true;
        });
        while (!done) {
            MsgWaitForMultipleObjects(0, nullptr, FALSE, 5, QS_ALLINPUT);
            Pump();
        }
        sender.join();
    }

    // Takes messages (and polls the step) until the condition holds or the time is up.
    bool WaitUntil(const std::function<bool()>& condition, int timeoutMs,
                   const std::function<void()>& step = nullptr) {
        auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
        while (std::chrono::steady_clock::now() < deadline) {
            Pump();
            if (step) step();
            if (condition()) return true;
            MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
        }
        return condition();
    }

    static void Pump() {
        MSG message;
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
    }

    bool HasTab(const wchar_t* name) const { return tabs.FindTab(name) >= 0; }

    // The tab's visible lines; the time stamp reads "(t)" and non-breaking
    // spaces read as blanks.
    std::vector<std::wstring> Lines(const wchar_t* name) const {
        int index = tabs.FindTab(name);
        if (index < 0) return {};
        HWND view = tabs.TabView(static_cast<unsigned>(index));
        std::wstring text(static_cast<size_t>(SendMessageW(view, WM_GETTEXTLENGTH, 0, 0)) + 1, L'\0');
        text.resize(static_cast<size_t>(SendMessageW(view, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(&text[0]))));
        for (wchar_t& c : text)
            if (c == 0xA0) c = L' ';
        text = std::regex_replace(text, std::wregex(L"\\(\\d{1,2}:\\d{2}\\)"), L"(t)");
        std::vector<std::wstring> lines;
        for (size_t start = 0; start < text.size();) {
            size_t end = text.find(L"\r\n", start);
            if (end == std::wstring::npos) end = text.size();
            lines.push_back(text.substr(start, end - start));
            start = end + 2;
        }
        while (!lines.empty() && lines.back().empty()) lines.pop_back();
        return lines;
    }

    std::wstring LastLine(const wchar_t* name) const {
        std::vector<std::wstring> lines = Lines(name);
        return lines.empty() ? std::wstring() : lines.back();
    }

    int CountLines(const wchar_t* name, const std::wstring& line) const {
        int count = 0;
        for (const std::wstring& each : Lines(name))
            if (each == line) ++count;
        return count;
    }

    // Opens a channel tab the way the server's answer to our JOIN does.
    void Join(const char* channel) { Deliver({IrcEventKind::Join, "me!u@host", channel}); }

private:
    // What the main window does with these messages.
    bool HandleAsMainWindow(UINT message, WPARAM wParam, LPARAM lParam) {
        if (message == WM_IRC_EVENT) {
            auto* event = reinterpret_cast<IrcEvent*>(lParam);
            if (CompleteEvent(*event, settings.CodePage)) PresentEvent(context, *event);
            return true;
        }
        if (message == WM_TIMER && wParam == RECONNECT_TIMER) {
            control.ReconnectTimerFired();
            return true;
        }
        return false;
    }

    TabHostWindow standIn;
    bool threadStarted = false;
    std::thread reader;
    std::atomic<bool> readerDone{false};

    // "nick!user@host": the parser's split into the header's three fields.
    static void SplitPrefix(char* prefix, IrcHeader& header) {
        header.nick = prefix;
        char* bang = strchr(prefix, '!');
        if (!bang) return;
        *bang = '\0';
        header.user = bang + 1;
        char* at = strchr(header.user, '@');
        if (!at) return;
        *at = '\0';
        header.host = at + 1;
    }
};
