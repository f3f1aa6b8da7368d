#include <doctest/doctest.h>

#include <atomic>
#include <thread>

#include "app/main_frame.h"
#include "app/thread_wait.h"
#include "irc/connection_thread.h"
#include "irc/event_window.h"
#include "irc/loopback_server.h"

namespace {

const wchar_t PRODUCT_KEY[] = L"Software\\Zelto";

// A main frame without its window: the connection thread runs against it and
// delivers to an event window; the server is a scripted one on loopback.
struct ThreadFixture {
    ThreadFixture() {
        RegDeleteTreeW(HKEY_CURRENT_USER, PRODUCT_KEY);
        Settings& settings = frame.preferences.settings;
        settings.Server = L"127.0.0.1";
        settings.Port = server.port;
        settings.Nick = L"me";
        settings.User = L"user";
        settings.FullName = L"Full Name";
        settings.pwd = L"";
        settings.CodePage = CP_UTF8;
        frame.connection.Attach(events.window, WM_IRC_EVENT, CP_UTF8);
        thread = CreateThread(nullptr, 0, &ConnectionThread, &frame, 0, nullptr);
    }
    ~ThreadFixture() {
        if (thread) Stop();
    }

    void Wake() { SetEvent(frame.wakeEvent.get()); }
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
    // What the Quit command does; true when the thread returned by itself.
    bool Stop() {
        frame.stopRequested = 1;
        frame.connection.SendQuit("Zelto - bye bye!");
        frame.connection.Disconnect();
        Wake();
        bool ended = WaitForThreadHandlingSentMessages(thread, 10000);
        if (!ended) TerminateThread(thread, 1);
        DWORD exitCode = 1;
        GetExitCodeThread(thread, &exitCode);
        CloseHandle(thread);
        thread = nullptr;
        return ended && exitCode == 0;
    }

    EventWindow events;
    LoopbackServer server;
    MainFrame frame;
    HANDLE thread = nullptr;
};

bool TotalsStored() {
    DWORD sent = 0, size = sizeof sent;
    return RegGetValueW(HKEY_CURRENT_USER, PRODUCT_KEY, L"send", RRF_RT_REG_DWORD, nullptr, &sent, &size) ==
           ERROR_SUCCESS;
}

}  // namespace

TEST_CASE("connection thread: a failed attempt reports and stores the totals") {
    ThreadFixture fixture;
    fixture.frame.preferences.settings.Port = 1;  // nothing listens there
    fixture.Wake();
    REQUIRE(fixture.WaitFor("ConnectionEnded"));
    CHECK(fixture.events.events == std::vector<std::string>{"Status * Connecting to server...", "ConnectionEnded"});
    CHECK(TotalsStored());
    CHECK(fixture.Stop());
}

TEST_CASE("connection thread: sign-on, server lines, user disconnect, next attempt") {
    ThreadFixture fixture;
    fixture.Wake();
    REQUIRE(fixture.Accept());
    REQUIRE(fixture.server.ReadUntil("USER user * 0 :Full Name\r\n"));
    CHECK(fixture.server.received == "NICK me\r\nUSER user * 0 :Full Name\r\n");
    fixture.server.Send(":srv 001 me :Welcome\r\n:srv 366 me #c :End of NAMES\r\n:srv 376 me :End of MOTD\r\n");
    REQUIRE(fixture.WaitFor("MotdEnd me :End of MOTD"));
    CHECK(fixture.events.events == std::vector<std::string>{"Status * Connecting to server...", "Connected",
                                                            "Status Welcome", "MotdEnd me :End of MOTD"});

    // The user's Disconnect: the ended connection is not reported.
    fixture.frame.userDisconnect = 1;
    fixture.frame.connection.Disconnect();
    CHECK(fixture.server.WaitForClose());
    fixture.events.PumpUntil([] { return false; }, 300);
    CHECK_FALSE(fixture.events.Has("ConnectionEnded"));
    CHECK(fixture.frame.userDisconnect == 0);

    // The thread waits again and makes a new attempt when woken.
    fixture.events.events.clear();
    fixture.server.CloseClient();
    fixture.Wake();
    REQUIRE(fixture.AcceptAndWelcome());
    REQUIRE(fixture.WaitFor("Connected"));
    fixture.server.CloseClient();
    REQUIRE(fixture.WaitFor("ConnectionEnded"));
    CHECK(fixture.Stop());
}

TEST_CASE("connection thread: a Disconnect while the attempt looks for the server abandons it unsent") {
    ThreadFixture fixture;
    // The user disconnects on seeing "Connecting", before the socket is open.
    fixture.events.onEvent = [&](const IrcEvent& event) {
        if (event.kind == IrcEventKind::Status) fixture.frame.userDisconnect = 1;
    };
    fixture.Wake();
    REQUIRE(fixture.WaitFor("Status * Connecting to server..."));
    REQUIRE(fixture.events.PumpUntil([&] { return fixture.frame.userDisconnect == 0; }));
    if (fixture.server.TryAccept()) CHECK(fixture.server.WaitForClose());
    CHECK(fixture.server.received.empty());
    fixture.events.PumpUntil([] { return false; }, 300);
    CHECK(fixture.events.events == std::vector<std::string>{"Status * Connecting to server..."});

    // A Disconnect left over from before the next attempt does not stop it.
    fixture.events.onEvent = nullptr;
    fixture.server.CloseClient();
    fixture.frame.userDisconnect = 1;
    fixture.Wake();
    REQUIRE(fixture.AcceptAndWelcome());
    CHECK(fixture.WaitFor("Connected"));
    CHECK(fixture.Stop());
}

TEST_CASE("connection thread: quit during a flood ends the thread by itself") {
    ThreadFixture fixture;
    fixture.Wake();
    REQUIRE(fixture.AcceptAndWelcome());
    REQUIRE(fixture.WaitFor("Connected"));
    std::atomic<bool> flooding{true};
    std::thread flood([&] {
        std::string lines;
        for (int line = 0; line < 100; ++line) lines += ":bob!b@h PRIVMSG #c :flood " + std::to_string(line) + "\r\n";
        while (flooding) fixture.server.Send(lines);
    });
    REQUIRE(fixture.WaitFor("PrivMsg :flood 99"));
    std::size_t seenAtQuit = 0;
    fixture.events.onEvent = [&](const IrcEvent&) {
        if (fixture.frame.stopRequested && !seenAtQuit) seenAtQuit = fixture.events.events.size();
    };
    CHECK(fixture.Stop());
    // Nothing is presented after the stop beyond the one event already in flight.
    CHECK(fixture.events.events.size() <= (seenAtQuit ? seenAtQuit : fixture.events.events.size()));
    flooding = false;
    fixture.server.CloseClient();
    flood.join();
}
