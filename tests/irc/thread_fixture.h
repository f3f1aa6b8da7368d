#pragma once
// The connection's life without a main window: the connection thread
// delivers to an event window; the server is a scripted one on loopback.
#include <windows.h>

#include <string>

#include "irc/connection_control.h"
#include "irc/event_window.h"
#include "irc/irc_connection.h"
#include "irc/loopback_server.h"
#include "settings/settings.h"

inline const wchar_t PRODUCT_KEY[] = L"Software\\Zelto";

struct ThreadFixture {
    ThreadFixture() {
        RegDeleteTreeW(HKEY_CURRENT_USER, PRODUCT_KEY);
        settings.Server = L"127.0.0.1";
        settings.Port = server.port;
        settings.Nick = L"me";
        settings.User = L"user";
        settings.FullName = L"Full Name";
        settings.pwd = L"";
        settings.CodePage = CP_UTF8;
        connection.Attach(events.window, WM_IRC_EVENT, CP_UTF8);
        control.Start(events.window);
    }
    ~ThreadFixture() {
        if (!stopped) Stop();
    }

    // The Connect command.
    void Wake() { control.ConnectRequested(); }
    // The thread delivers to this thread's window while it connects, so keep
    // handling messages meanwhile.
    bool Accept() {
        server.received.clear();
        return events.PumpUntil([&] { return server.TryAccept(); });
    }
    bool AcceptAndWelcome() { return Accept() && server.Welcome("me"); }
    bool WaitFor(const std::string& event) {
        return events.PumpUntil([&] { return events.Has(event); });
    }
    // Reads what the client sends until it ends with `ending`, handling the
    // events the thread delivers meanwhile.
    bool Read(const std::string& ending) {
        return events.PumpUntil([&] {
            server.ReadSome(10);
            const std::string& got = server.received;
            return got.size() >= ending.size() && got.compare(got.size() - ending.size(), ending.size(), ending) == 0;
        });
    }
    // The Quit command; true when the thread returned by itself in time.
    bool Stop() {
        stopped = true;
        ULONGLONG start = GetTickCount64();
        control.Quit("Zelto - bye bye!");
        return GetTickCount64() - start < 10000;
    }

    EventWindow events;
    LoopbackServer server;
    IrcConnection connection;
    Settings settings;
    ConnectionControl control{connection, settings};
    bool stopped = false;
};
