/*
 * Runs the connection thread against a local test server through ThreadFixture. Wake starts an
 * attempt, the server side accepts and reads what the thread sends, and events reach the test as
 * text pumped from the thread. The cases cover a refused port, a full sign-on with a user
 * disconnect, and a disconnect before the socket opens or as the thread wakes. They also cover a
 * leftover disconnect after the end is reported, and a stop under a flood of lines. Each test ends
 * by checking that Stop succeeds.
 */
#include <doctest/doctest.h>

#include <atomic>
#include <thread>

#include "irc/thread_fixture.h"

namespace {

// Returns true only when a DWORD value named "send" exists under the product key in
// HKEY_CURRENT_USER.
bool TotalsStored() {
    DWORD sent = 0, size = sizeof sent;
    return RegGetValueW(HKEY_CURRENT_USER, PRODUCT_KEY, L"send", RRF_RT_REG_DWORD, nullptr, &sent, &size) ==
           ERROR_SUCCESS;
}

}  // namespace

TEST_CASE("connection thread: a failed attempt reports and stores the totals") {
    ThreadFixture fixture;
    fixture.settings.Port = 1;  // nothing listens there
    fixture.Wake();
    REQUIRE(fixture.WaitFor("ConnectionEnded"));
    CHECK(fixture.events.events == std::vector<std::string>{"Status * Connecting to server...", "ConnectionEnded"});
    // The totals are written even though no connection was made.
    CHECK(TotalsStored());
    CHECK(fixture.Stop());
}

TEST_CASE("connection thread: sign-on, server lines, user disconnect, next attempt") {
    ThreadFixture fixture;
    fixture.Wake();
    REQUIRE(fixture.Accept());
    REQUIRE(fixture.server.ReadUntil("USER user * 0 :Full Name\r\n"));
    CHECK(fixture.server.received == "NICK me\r\nUSER user * 0 :Full Name\r\n");
    // The 366 line yields no event, as the exact event list below shows.
    fixture.server.Send(":srv 001 me :Welcome\r\n:srv 366 me #c :End of NAMES\r\n:srv 376 me :End of MOTD\r\n");
    REQUIRE(fixture.WaitFor("MotdEnd me :End of MOTD"));
    CHECK(fixture.events.events == std::vector<std::string>{"Status * Connecting to server...", "Connected",
                                                            "Status Welcome", "MotdEnd me :End of MOTD"});

    // The user's Disconnect: the ended connection is not reported.
    fixture.control.UserDisconnected();
    CHECK(fixture.server.WaitForClose());
    // The predicate never holds, so this pumps for the full 300 ms, giving a late ConnectionEnded
    // time to arrive.
    fixture.events.PumpUntil([] { return false; }, 300);
    CHECK_FALSE(fixture.events.Has("ConnectionEnded"));
    // The thread clears the flag once it has acted on the disconnect.
    CHECK(fixture.control.Flags().userDisconnect == 0);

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
        // This fires on the first Status, the "Connecting" report, which comes before the socket
        // is open.
        if (event.kind == IrcEventKind::Status) fixture.control.UserDisconnected();
    };
    fixture.Wake();
    REQUIRE(fixture.WaitFor("Status * Connecting to server..."));
    // The flag falling back to 0 shows the thread has taken the disconnect.
    REQUIRE(fixture.events.PumpUntil([&] { return fixture.control.Flags().userDisconnect == 0; }));
    // The socket may or may not have been accepted before the attempt was abandoned; if it was, it
    // must be closed with nothing sent.
    if (fixture.server.TryAccept()) CHECK(fixture.server.WaitForClose());
    CHECK(fixture.server.received.empty());
    fixture.events.PumpUntil([] { return false; }, 300);
    CHECK(fixture.events.events == std::vector<std::string>{"Status * Connecting to server..."});

    // A Disconnect that comes after the thread reported the end of the
    // connection, while the report is on its way, is left over: it does not
    // stop the next attempt.
    fixture.events.onEvent = nullptr;
    fixture.server.CloseClient();
    fixture.Wake();
    REQUIRE(fixture.AcceptAndWelcome());
    REQUIRE(fixture.WaitFor("Connected"));
    REQUIRE(fixture.control.Connected());
    fixture.events.onEvent = [&](const IrcEvent& event) {
        if (event.kind == IrcEventKind::ConnectionEnded) fixture.control.UserDisconnected();
    };
    fixture.server.CloseClient();
    REQUIRE(fixture.WaitFor("ConnectionEnded"));
    // The flag is still set after the thread reported its end, and the next Wake must connect
    // anyway.
    CHECK(fixture.control.Flags().userDisconnect == 1);
    fixture.events.onEvent = nullptr;
    fixture.events.events.clear();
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
    // Waiting for the last line of a batch makes sure the thread is reading the flood before the
    // stop.
    REQUIRE(fixture.WaitFor("PrivMsg :flood 99"));
    std::size_t seenAtQuit = 0;
    fixture.events.onEvent = [&](const IrcEvent&) {
        // Records how many events had arrived at the first one presented after the stop was
        // requested.
        if (fixture.control.Flags().stopRequested && !seenAtQuit) seenAtQuit = fixture.events.events.size();
    };
    CHECK(fixture.Stop());
    // Nothing is presented after the stop beyond the one event already in flight.
    CHECK(fixture.events.events.size() <= (seenAtQuit ? seenAtQuit : fixture.events.events.size()));
    flooding = false;
    fixture.server.CloseClient();
    flood.join();
}

TEST_CASE("connection thread: a Disconnect that comes as the thread wakes for the attempt is not lost") {
    ThreadFixture fixture;
    fixture.Wake();
    // The disconnect comes right after Wake, racing the thread's start of the attempt. The attempt
    // must still be abandoned, so only Connecting is reported and nothing is sent.
    fixture.control.UserDisconnected();
    fixture.events.PumpUntil([] { return false; }, 500);
    if (fixture.server.TryAccept()) CHECK(fixture.server.WaitForClose());
    CHECK(fixture.server.received.empty());
    CHECK(fixture.events.events == std::vector<std::string>{"Status * Connecting to server..."});
    CHECK(fixture.Stop());
}
