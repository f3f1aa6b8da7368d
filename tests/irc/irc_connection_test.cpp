/*
 * Runs IrcConnection against a scripted LoopbackServer on the local machine, with an EventWindow
 * recording the events delivered. The tests cover the exact sign-on lines and refused or rejected
 * connects. They check that the receive loop rebuilds lines from arbitrary writes, and that the
 * loop ends both on a Disconnect from another thread and on a broken socket. They also check that
 * lines from the receive thread never mix on the wire with user commands. SignedOn sets up a
 * signed-on session, StartReading runs ReceiveLoop on its own thread, and ReaderEnded pumps the
 * window until that loop has returned 1.
 */
#include <doctest/doctest.h>

#include "irc/member_names.h"

#include <atomic>
#include <chrono>
#include <random>
#include <thread>

#include "irc/event_window.h"
#include "irc/irc_connection.h"
#include "irc/loopback_server.h"
#include "settings/traffic_counters.h"

namespace {

// Lines go out as fast as the socket takes them, unless a test paces them.
struct UnpacedSending {
    // Pacing gets a zero interval while this lives and an empty value when it ends.
    UnpacedSending() { SetSendPacingForTesting({5, std::chrono::seconds(0)}); }
    ~UnpacedSending() { SetSendPacingForTesting({}); }
};

// A connection signed on to a scripted server, its sign-on already read.
struct SignedOn {
    // Reads through the USER line, whose real name closes the sign-on, then clears the buffer so
    // each test sees only what it causes.
    SignedOn() {
        connection.Attach(events.window, WM_IRC_EVENT, CP_UTF8);
        REQUIRE(connection.Connect("127.0.0.1", server.port, "me", "user", "Full Name", nullptr) == 0);
        REQUIRE(server.Accept());
        REQUIRE(server.ReadUntil("Full Name\r\n"));
        server.received.clear();
    }
    // Disconnect comes first because it ends ReceiveLoop on the reader thread; without it the join
    // would wait forever.
    ~SignedOn() {
        connection.Disconnect();
        if (reader.joinable()) reader.join();
    }
    void StartReading() {
        reader = std::thread([this] { loopResult = connection.ReceiveLoop(); });
    }
    bool ReaderEnded() {
        // The window is pumped while waiting because the reader's deliveries block until the
        // window handles them.
        return events.PumpUntil([this] { return loopResult.load() == 1; });
    }

    UnpacedSending unpaced;
    EventWindow events;
    LoopbackServer server;
    IrcConnection connection;
    std::thread reader;
    std::atomic<int> loopResult{0};
};

}  // namespace

// A null password and an empty one both leave PASS out; only a non-empty one puts it first.
TEST_CASE("sign-on: exact lines in order, PASS only with a password") {
    struct {
        const char* password;
        const char* lines;
    } cases[] = {
        {nullptr, "NICK me\r\nUSER user * 0 :Full Name\r\n"},
        {"", "NICK me\r\nUSER user * 0 :Full Name\r\n"},
        {"secret", "PASS secret\r\nNICK me\r\nUSER user * 0 :Full Name\r\n"},
    };
    for (const auto& test : cases) {
        EventWindow events;
        LoopbackServer server;
        IrcConnection connection;
        connection.Attach(events.window, WM_IRC_EVENT, CP_UTF8);
        // Only the low 16 bits of the port count.
        CHECK(connection.Connect("127.0.0.1", server.port + 65536, "me", "user", "Full Name", test.password) == 0);
        REQUIRE(server.Accept());
        CHECK(server.ReadUntil("Full Name\r\n"));
        CHECK(server.received == test.lines);
        // Connected waits for the server's welcome.
        CHECK(events.events.empty());
        CHECK(connection.Nick() == "me");
    }
}

TEST_CASE("connect: refused, and while connected") {
    EventWindow events;
    IrcConnection connection;
    connection.Attach(events.window, WM_IRC_EVENT, CP_UTF8);
    // The server is gone at the block's end, which leaves a port that refuses connections: Connect
    // returns 1 and delivers no event.
    int closedPort;
    {
        LoopbackServer gone;
        closedPort = gone.port;
    }
    CHECK(connection.Connect("127.0.0.1", closedPort, "me", "u", "f", nullptr) == 1);
    CHECK_FALSE(connection.IsConnected());
    CHECK(events.events.empty());

    connection.Disconnect();  // idle: nothing happens
    {
        // A sign-on line that would not fit fails the attempt before any of
        // the sign-on is written.
        LoopbackServer server;
        // With a 600-character real name, the server accepts the socket and then sees it closed
        // with nothing received.
        CHECK(connection.Connect("127.0.0.1", server.port, "me", "u", std::string(600, 'f').c_str(), nullptr) == 1);
        CHECK_FALSE(connection.IsConnected());
        REQUIRE(server.Accept());
        CHECK(server.WaitForClose());
        CHECK(server.received.empty());
    }
    LoopbackServer server;
    REQUIRE(connection.Connect("127.0.0.1", server.port, "me", "u", "f", nullptr) == 0);
    REQUIRE(server.Accept());
    std::thread reader([&] { connection.ReceiveLoop(); });
    LoopbackServer other;
    // A second Connect while connected returns 1 and leaves the first session working: the JOIN
    // still reaches the first server and the nick stays me.
    CHECK(connection.Connect("127.0.0.1", other.port, "me2", "u", "f", nullptr) == 1);
    CHECK(connection.SendJoin("#still") > 0);
    CHECK(server.ReadUntil("JOIN #still\r\n"));
    CHECK(connection.Nick() == "me");
    connection.Disconnect();
    reader.join();
}

TEST_CASE("receive: a PING split over two writes gets one PONG") {
    SignedOn session;
    session.StartReading();
    session.server.Send("PI");
    Sleep(100);
    session.server.Send("NG :abc\r\n");
    CHECK(session.server.ReadUntil("PONG abc\r\n"));
    // Reading a while longer shows that no second PONG arrived.
    session.server.ReadSome(200);
    CHECK(session.server.received == "PONG abc\r\n");
}

TEST_CASE("receive: a flood in random-sized writes arrives line by line") {
    // The lines are numbered 0 to 99999, so the sum must reach 4999950000, which needs long long.
    const int LINES = 100000;
    SignedOn session;
    std::atomic<int> count{0};
    std::atomic<long long> sum{0};
    session.connection.AddHandler("PRIVMSG", [&](const char* text, const IrcHeader*, IrcSession&) {
        // The text starts with the trailing parameter's colon, which the +1 skips.
        sum += std::atoll(text + 1);
        ++count;
        return 0;
    });
    std::string flood;
    long long expectedSum = 0;
    for (int line = 0; line < LINES; ++line) {
        flood += ":a!b@c PRIVMSG #c :" + std::to_string(line) + "\r\n";
        expectedSum += line;
    }
    uint32_t receivedBefore = TrafficCounters::instance().receivedSinceStart();
    session.StartReading();
    // The fixed seed gives the same write sizes of 1 to 3000 bytes on every run while still
    // cutting lines at arbitrary places.
    std::mt19937 random(7);
    for (std::size_t offset = 0; offset < flood.size();) {
        std::size_t piece = std::min<std::size_t>(1 + random() % 3000, flood.size() - offset);
        session.server.Send(flood.substr(offset, piece));
        offset += piece;
    }
    session.server.CloseClient();
    CHECK(session.ReaderEnded());
    CHECK(count == LINES);
    CHECK(sum == expectedSum);
    // Every byte the server sent is counted exactly once as received traffic.
    CHECK(TrafficCounters::instance().receivedSinceStart() - receivedBefore == flood.size());
    CHECK_FALSE(session.connection.IsConnected());
}

TEST_CASE("disconnect from another thread ends the receive loop, closing only its own socket") {
    SignedOn session;
    session.StartReading();
    Sleep(100);
    session.connection.Disconnect();
    // A socket opened meanwhile may get a freed handle value; the reader's end
    // must not close it.
    LoopbackServer other;
    // Opened right after the Disconnect, so it may get the reader's freed handle value, and it
    // must still work after the loop ends.
    SOCKET probe = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(static_cast<u_short>(other.port));
    REQUIRE(connect(probe, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0);
    CHECK(session.ReaderEnded());
    CHECK(send(probe, "alive\r\n", 7, 0) == 7);
    REQUIRE(other.Accept());
    CHECK(other.ReadUntil("alive\r\n"));
    closesocket(probe);
    CHECK(session.server.WaitForClose());
    // After a Disconnect, commands return 1, the same as on a broken connection.
    CHECK(session.connection.SendJoin("#a") == 1);
}

TEST_CASE("a broken connection ends the loop; then every command returns 1") {
    SignedOn session;
    session.StartReading();
    // The sends give the connection a chance to notice the reset: up to 50 tries, 20 ms apart.
    session.server.ResetClient();
    for (int attempt = 0; attempt < 50 && session.connection.IsConnected(); ++attempt) {
        session.connection.SendPrivmsg("#c", "are you there?");
        Sleep(20);
    }
    CHECK(session.ReaderEnded());
    CHECK_FALSE(session.connection.IsConnected());
    IrcConnection& c = session.connection;
    // All twelve commands are tried after the end, and each one must report 1.
    for (int sent : {c.SendPrivmsg("#c", "x"), c.SendNotice("#c", "x"), c.SendJoin("#c"), c.SendPart("#c"),
                     c.SendNick("n"), c.SendWhois("n"), c.SendTopic("#c", "t"), c.QueryTopic("#c"),
                     c.SendMode("#c", "+o n"), c.SendUserMode("+i"), c.SendRaw("LIST"), c.SendQuit("bye")})
        CHECK(sent == 1);
}

TEST_CASE("PONGs and user commands from two threads never interleave") {
    const int PINGS = 2000;
    SignedOn session;
    session.StartReading();
    std::string text(300, 'm');  // one line, with room for the relay prefix
    // Each PRIVMSG line is 12 + 300 + 2 = 314 bytes, 628000 for all 2000, plus one PONG line per
    // PING, whose length grows with the digits of its number.
    std::size_t expectedBytes = PINGS * ("PRIVMSG #c :" + text + "\r\n").size();
    for (int ping = 0; ping < PINGS; ++ping) expectedBytes += ("PONG " + std::to_string(ping) + "\r\n").size();
    bool allRead = false;
    // PINGs go out while this thread sends messages, so PONGs from the receive thread and PRIVMSGs
    // from this thread compete for the socket.
    std::thread serverSide([&] {
        for (int ping = 0; ping < PINGS; ++ping) session.server.Send("PING :" + std::to_string(ping) + "\r\n");
        // With an empty marker, ReadUntil waits for the byte count instead, here for up to 60 s.
        allRead = session.server.ReadUntil("", expectedBytes, 60000);
    });
    // The queue holds a bounded number of lines: a full one refuses, so try again.
    for (int message = 0; message < PINGS; ++message)
        while (session.connection.SendPrivmsg("#c", text.c_str()) < 0) Sleep(1);
    serverSide.join();
    REQUIRE(allRead);
    int pongs = 0, messages = 0;
    const std::string& wire = session.server.received;
    // Any line that is neither the exact PRIVMSG nor PONG followed by digits only means that two
    // writes were mixed.
    for (std::size_t start = 0; start < wire.size();) {
        std::size_t end = wire.find("\r\n", start);
        if (end == std::string::npos) FAIL("unterminated line");
        std::string line = wire.substr(start, end - start);
        if (line == "PRIVMSG #c :" + text)
            ++messages;
        else if (line.rfind("PONG ", 0) == 0 && line.find_first_not_of("0123456789", 5) == std::string::npos)
            ++pongs;
        else
            FAIL("mixed line: " << line.substr(0, 40));
        start = end + 2;
    }
    CHECK(pongs == PINGS);
    CHECK(messages == PINGS);
}

TEST_CASE("member queries convert from the code page") {
    SignedOn session;
    session.StartReading();
    // The PING comes last, so its PONG shows that both 353 replies have already been processed.
    session.server.Send(":srv 353 me = #k\xC3\xA4" "se :@me b\xC3\xB6" "b\r\n:srv 353 me = #x :b\xC3\xB6" "b\r\nPING :done\r\n");
    REQUIRE(session.server.ReadUntil("PONG done\r\n"));
    // The queries convert the stored names with the code page given, and the operator's @ is gone.
    CHECK(MembersOfChannel(session.connection, "#k\xC3\xA4" "se", CP_UTF8) == std::vector<std::wstring>{L"me", L"b\u00F6b"});
    CHECK(ChannelsOfNick(session.connection, "b\xC3\xB6" "b", CP_UTF8) == std::vector<std::wstring>{L"#k\u00E4se", L"#x"});
}

TEST_CASE("TLS asked of a server that does not speak it: nothing of the sign-on goes out") {
    const TlsTarget tls{true, L"localhost", L""};
    EventWindow events;
    IrcConnection connection;
    connection.Attach(events.window, WM_IRC_EVENT, CP_UTF8);
    LoopbackServer server;
    SUBCASE("a plain-text answer ends the attempt with the reason") {
        std::thread serverSide([&] {
            // The server waits for at least one byte of the client's handshake, then answers in
            // plain IRC text.
            if (server.Accept() && server.ReadUntil("", 1))
                server.Send(":irc.test NOTICE * :*** Looking up your hostname\r\n");
        });
        CHECK(connection.Connect("127.0.0.1", server.port, "me", "u", "f", "secret", {}, tls) == 1);
        serverSide.join();
        CHECK(events.events == std::vector<std::string>{
                                   "Status * Secure connection to localhost failed: "
                                   "the server does not speak TLS on this port"});
        CHECK(server.WaitForClose());
        // The client hello alone: one handshake record.
        CHECK(server.received.compare(0, 2, "\x16\x03") == 0);
        CHECK(server.received.find("secret") == std::string::npos);
        CHECK(server.received.find("NICK") == std::string::npos);
        CHECK_FALSE(connection.IsConnected());
    }
    SUBCASE("a Disconnect ends a handshake the server never answers, and there is nothing to explain") {
        std::atomic<int> result{-1};
        std::thread attempt(
            [&] { result = connection.Connect("127.0.0.1", server.port, "me", "u", "f", "", {}, tls); });
        REQUIRE(server.Accept());
        REQUIRE(server.ReadUntil("", 1));
        connection.Disconnect();
        // Well within the handshake's own deadline, which would say why it failed.
        CHECK(events.PumpUntil([&] { return result.load() != -1; }, 10000));
        attempt.join();
        CHECK(result == 1);
        // An attempt ended by Disconnect delivers no failure reason.
        CHECK(events.events.empty());
        CHECK(server.WaitForClose());
    }
}
