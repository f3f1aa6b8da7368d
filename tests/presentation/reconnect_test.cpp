/*
 * Drives the main window's connection control against a loopback port that refuses connections, or
 * against a ScriptedServer, and checks automatic reconnection. The cases are five failed attempts
 * followed by a give-up line, a dropped link that is made again with every tab rejoined, and no
 * further attempts after the user's Disconnect, even while a retry is waiting. Each test shortens
 * the retry delay through ShortReconnectDelay for its own lifetime. Results are read from the
 * System tab's lines and the control's flags. The callable given as WaitUntil's third argument is
 * how a test serves the server while it waits.
 */
#include <doctest/doctest.h>

#include "main_window_fixture.h"
#include "resource_ids.h"
#include "scripted_server.h"

using Lines = std::vector<std::wstring>;

namespace {

// Retry delay used by these tests; the silent waits below are multiples of it (4 and 6 delays), so
// several delays pass in which no attempt is expected.
constexpr UINT SHORT_DELAY_MS = 150;

// Sets the short delay for as long as a test runs and sets 0 again on destruction, so the value
// does not leak into later tests.
struct ShortReconnectDelay {
    ShortReconnectDelay() { SetReconnectDelayForTesting(SHORT_DELAY_MS); }
    ~ShortReconnectDelay() { SetReconnectDelayForTesting(0); }
};

// Aims the next connection at the loopback address and the given port; both fields change under
// lockConnectionFields, so a copy taken by the connection thread never mixes an old server with a
// new port.
void PointAt(MainWindow& main, int port) {
    Settings& settings = main.settings;
    auto guard = settings.lockConnectionFields();
    settings.Server = L"127.0.0.1";
    settings.Port = static_cast<uint32_t>(port);
}

// What the Connect command does.
void Connect(MainWindow& main) {
    main.StartConnectionThread();
    main.control.ConnectRequested();
}

// System-tab lines the tests count: one CONNECTING line per attempt and one GIVEN_UP line each
// time the retries run out.
const wchar_t CONNECTING[] = L"* Connecting to server...";
const wchar_t GIVEN_UP[] = L"* Unable to connect to server, given up trying";

}  // namespace

// Five attempts show up as five CONNECTING lines; after the give-up, retryCount stays at 5 and
// both connecting and serverConnected are back to 0. A later Connect adds exactly one CONNECTING
// line (6 in all) before the second give-up, so the retries are not started over.
TEST_CASE("a refusing server is tried five times, then given up") {
    ShortReconnectDelay shortDelay;
    MainWindow main;
    RefusingPort refusing;
    PointAt(main, refusing.port);
    Connect(main);
    // 20 s is only a ceiling; with 150 ms delays the five attempts end far sooner.
    REQUIRE(main.WaitUntil([&] { return main.CountLines(L"System", GIVEN_UP) == 1; }, 20000));
    CHECK(main.CountLines(L"System", CONNECTING) == 5);
    CHECK(main.control.Flags().retryCount == 5);
    CHECK(main.control.Flags().connecting == 0);
    CHECK(main.control.Flags().serverConnected == 0);

    // Nothing more happens by itself; a later failure gives up at once.
    main.WaitUntil([] { return false; }, 4 * SHORT_DELAY_MS);
    // After 600 ms of silence the count is unchanged, so no attempt starts by itself once the
    // control has given up.
    CHECK(main.CountLines(L"System", CONNECTING) == 5);
    Connect(main);
    REQUIRE(main.WaitUntil([&] { return main.CountLines(L"System", GIVEN_UP) == 2; }, 10000));
    CHECK(main.CountLines(L"System", CONNECTING) == 6);
}

// The nine joined channels plus System make the ten tabs. Closing the client socket after the
// first nine JOINs must lead to exactly one automatic reconnect (accepted == 2, retryCount == 1),
// whose sign-on is followed by nine more JOINs, 18 in total.
TEST_CASE("a dropped connection is made again and rejoins all ten tabs") {
    ShortReconnectDelay shortDelay;
    MainWindow main;
    ScriptedServer server;
    PointAt(main, server.port);
    for (int i = 1; i <= 9; ++i) main.Join(("#c" + std::to_string(i)).c_str());
    REQUIRE(main.tabs.count == 10);

    // The server answers each JOIN as servers do, with our own JOIN.
    auto serve = [&] {
        // Poll also accepts the reconnecting client and, with welcomes left on, answers its USER
        // line with the 001 welcome, so serve only has to echo the JOINs.
        for (const std::string& line : server.Poll())
            if (line.rfind("JOIN ", 0) == 0) server.Send(":me!u@host " + line);
    };
    auto joinsSeen = [&] {
        int joins = 0;
        // Counts only JOINs for the #c channels; the bool adds 0 or 1 per line.
        for (const std::string& line : server.received) joins += line.rfind("JOIN #c", 0) == 0;
        return joins;
    };
    Connect(main);
    REQUIRE(main.WaitUntil([&] { return joinsSeen() == 9; }, 10000, serve));
    server.CloseClient();  // the connection drops
    REQUIRE(main.WaitUntil([&] { return joinsSeen() == 18; }, 10000, serve));
    // Three talking lines per channel: one from Join in the setup and one per JOIN echoed on each
    // of the two connections. #c9, rejoined last, is expected to end up as the active tab.
    main.WaitUntil([&] { return main.tabs.ActiveTabName() == L"#c9" && main.CountLines(L"#c9", L"* Now talking in #c9") == 3; }, 5000, serve);

    CHECK(server.accepted == 2);
    CHECK(main.control.Flags().retryCount == 1);
    CHECK(main.tabs.count == 10);
    for (int i = 1; i <= 9; ++i) {
        std::wstring channel = L"#c" + std::to_wstring(i);
        CAPTURE(std::string(channel.begin(), channel.end()));
        CHECK(main.HasTab(channel.c_str()));
        CHECK(main.CountLines(channel.c_str(), L"* Now talking in " + channel) == 3);
    }
    // Reconnecting must never PART a channel, even though each one is joined again.
    for (const std::string& line : server.received) CHECK(line.rfind("PART", 0) != 0);
    CHECK(main.CountLines(L"System", L"* Connected to server") == 2);
    // The last System line must not report a failed join after the rejoin.
    CHECK(main.LastLine(L"System").find(L"Failed to join") == std::wstring::npos);
}

// After UserDisconnected, six retry delays pass with the server still polled, yet no second
// connection is accepted and retryCount stays at 0.
TEST_CASE("after the user's disconnect nothing reconnects") {
    ShortReconnectDelay shortDelay;
    MainWindow main;
    ScriptedServer server;
    PointAt(main, server.port);
    Connect(main);
    REQUIRE(main.WaitUntil([&] { return main.control.Flags().serverConnected == 1 && server.HasClient(); }, 10000,
                           [&] { server.Poll(); }));
    main.control.UserDisconnected();  // the Disconnect command
    // Polling during the wait means any reconnect attempt would be accepted and counted in
    // accepted.
    main.WaitUntil([] { return false; }, 6 * SHORT_DELAY_MS, [&] { server.Poll(); });
    CHECK(server.accepted == 1);
    CHECK(main.control.Flags().retryCount == 0);
    CHECK(main.control.Flags().serverConnected == 0);
    CHECK(main.CountLines(L"System", CONNECTING) == 1);
}

// A refused first attempt leaves retryCount at 1 with a retry pending. UserDisconnected must
// cancel that retry at once, so IsReconnectPending turns false and no second CONNECTING line
// appears within six delays.
TEST_CASE("a Disconnect during the wait before an automatic attempt calls the attempt off") {
    ShortReconnectDelay shortDelay;
    MainWindow main;
    RefusingPort refusing;
    PointAt(main, refusing.port);
    Connect(main);
    REQUIRE(main.WaitUntil([&] { return main.control.Flags().retryCount == 1; }, 10000));
    REQUIRE(main.control.IsReconnectPending());
    main.control.UserDisconnected();  // the Disconnect command
    CHECK_FALSE(main.control.IsReconnectPending());
    main.WaitUntil([] { return false; }, 6 * SHORT_DELAY_MS);
    CHECK(main.CountLines(L"System", CONNECTING) == 1);
    CHECK(main.control.Flags().retryCount == 1);
}
