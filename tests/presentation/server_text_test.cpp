/*
 * Checks how the main window turns server traffic into lines. Text that belongs to no channel goes
 * to the System tab, status events show their own text or else the raw server text, and a numeric
 * that no handler takes shows its trailing parameter. Text is decoded in the active code page.
 * Several tests deliver WireEvent values straight to the window; others connect to a
 * ScriptedServer and compare what it received, covering the sign-on, the JOINs that follow the 001
 * welcome, the warning about an unsupported code page and a nickname refused before any connection
 * is made.
 */
#include <doctest/doctest.h>

#include "main_window_fixture.h"
#include "scripted_server.h"

using K = IrcEventKind;
using Lines = std::vector<std::wstring>;

// Each case starts from a fresh window joined to #chan, which also proves that none of these lines
// lands in the channel tab. A MOTD line shows what follows its " :" ("- Welcome: be nice"), or the
// whole text when there is no colon ("me hello"); a text with no blank ("me") adds nothing. A list
// entry shows channel and count with the topic in parentheses, and drops the parentheses when the
// topic is empty. When the colon comes before the first blank, everything after the colon becomes
// the topic, giving "(x #c 1)".
TEST_CASE("server text, the message of the day and the channel list go to the System tab") {
    struct ServerTextCase {
        const char* name;
        std::vector<WireEvent> events;
        Lines added;  // lines added to the System tab
    };
    const ServerTextCase cases[] = {
        {"the message of the day between separators",
         {{K::MotdStart, "server.test", "me :- server.test Message of the Day -"},
          {K::MotdLine, "server.test", "me :- Welcome: be nice"},
          {K::MotdEnd, "server.test", "me :End of MOTD command"}},
         {L"--------", L"- Welcome: be nice", L"--------"}},
        {"a motd line without colon", {{K::MotdLine, "server.test", "me hello"}}, {L"me hello"}},
        {"a motd line too short", {{K::MotdLine, "server.test", "me"}}, {}},
        {"the channel list",
         {{K::ListStart, "server.test", "me Channel :Users  Name"},
          {K::ListEntry, "server.test", "me #chan 12 :Chat about things"},
          {K::ListEntry, "server.test", "me #quiet 1 :"},
          {K::ListEnd, "server.test", "me :End of LIST"}},
         {L"* Listing channels :", L"#chan 12 (Chat about things)", L"#quiet 1", L"- End of channel list"}},
        {"a list entry whose colon comes before its first blank", {{K::ListEntry, "server.test", "me:x #c 1"}},
         {L"(x #c 1)"}},
        {"a list entry too short", {{K::ListEntry, "server.test", "me"}}, {}},
    };
    for (const ServerTextCase& c : cases) {
        CAPTURE(std::string(c.name));
        MainWindow main;
        main.Join("#chan");
        for (const WireEvent& event : c.events) main.Deliver(event);
        Lines system = main.Lines(L"System");
        // The System tab already holds its initial welcome line, hence 1 plus the added lines.
        REQUIRE(system.size() == 1 + c.added.size());
        CHECK(Lines(system.begin() + 1, system.end()) == c.added);
        // The channel tab's last line is still the join line, so server text never reached it.
        CHECK(main.LastLine(L"#chan") == L"* Now talking in #chan");
    }
}

// A status event with display text shows that text; with empty display text it shows the raw
// server bytes, and the third delivery's bytes are expected back as the last wide line. The fourth
// delivery carries neither, so it adds no line.
TEST_CASE("status events show their text or their raw server text") {
    MainWindow main;
    main.DeliverTexts(K::Status, L"", L"", L"* Connecting to server...");
    main.DeliverTexts(K::Status, L"", L"", L"", "Welcome to the network");
    main.DeliverTexts(K::Status, L"", L"", L"", "\xd0\x9f\xd1\x80\xd0\xb8\xd0\xb2\xd0\xb5\xd1\x82 <you>");
    main.DeliverTexts(K::Status);
    CHECK(main.Lines(L"System") == Lines{L"Welcome to Zelto!", L"* Connecting to server...", L"Welcome to the network",
                                         L"\u041f\u0440\u0438\u0432\u0435\u0442 <you>"});
}

// Numeric 005 has no handler, so only the text after " :" reaches the System tab and the middle
// parameters are dropped.
TEST_CASE("a server line no handler takes shows its trailing parameter") {
    MainWindow main;
    ScriptedServer server;
    main.ConnectTo(server.port);
    auto poll = [&] { server.Poll(); };
    REQUIRE(main.WaitUntil([&] { return main.control.IsConnected(); }, 10000, poll));
    server.Send(":irc.test 005 me CHANLIMIT=#:50 NICKLEN=30 :are supported on this server");
    CHECK(main.WaitUntil([&] { return main.LastLine(L"System") == L"are supported on this server"; }, 5000, poll));
}

// With CodePage set to 1251, the channel name, the sender and the message bytes are all read in
// that code page; the tab name and its lines come out as wide text.
TEST_CASE("events are read in the server's code page") {
    MainWindow main;
    main.settings.CodePage = 1251;
    main.Join("#\xea\xe0\xed\xe0\xeb");  // #канал in 1251
    main.Deliver({K::PrivMsg, "\xc1\xee\xf0\xff!b@host", ":\xef\xf0\xe8\xe2\xe5\xf2", "#\xea\xe0\xed\xe0\xeb"});
    REQUIRE(main.HasTab(L"#\u043a\u0430\u043d\u0430\u043b"));
    CHECK(main.Lines(L"#\u043a\u0430\u043d\u0430\u043b") ==
          Lines{L"* Now talking in #\u043a\u0430\u043d\u0430\u043b", L"\u0411\u043e\u0440\u044f (t):",
                L"\u043f\u0440\u0438\u0432\u0435\u0442"});
}

// With the automatic welcome turned off, the test can look at the gap between sign-on and 001:
// only NICK and USER are sent, the control is still connecting and nothing is joined. Once 001
// arrives, the control turns connected, writes the connected line before the welcome text, and
// sends one JOIN per tab after System, in tab order.
TEST_CASE("connected only on the welcome: flags, the connected line, then a join for every tab in tab order") {
    MainWindow main;
    main.Join("#a");
    // A private message addressed to "me" opens a query tab named bob, which later gets a JOIN
    // like a channel.
    main.Deliver({K::PrivMsg, "bob!b@host", ":hi", "me"});
    ScriptedServer server;
    server.welcomes = false;
    {
        Settings& settings = main.settings;
        auto guard = settings.lockConnectionFields();
        settings.Port = static_cast<uint32_t>(server.port);
        settings.User = L"u";
        settings.FullName = L"full";
    }
    main.StartConnectionThread();
    main.control.ConnectRequested();
    auto poll = [&] { server.Poll(); };
    // The USER line carries the user name, two fixed fields and the full name after the colon.
    REQUIRE(main.WaitUntil([&] { return server.Received("USER u * 0 :full"); }, 5000, poll));

    // Signed on but not yet welcomed: a JOIN now would be refused.
    main.WaitUntil([] { return false; }, 300, poll);
    // After 300 ms without a welcome, the server has still received only the two sign-on lines.
    CHECK(server.received == std::vector<std::string>{"NICK me", "USER u * 0 :full"});
    CHECK(main.control.Flags().serverConnected == 0);
    CHECK(main.control.Flags().connecting == 1);
    CHECK(main.CountLines(L"System", L"* Connected to server") == 0);

    server.Send(":irc.test 001 me :Welcome");
    REQUIRE(main.WaitUntil([&] { return server.Received("JOIN bob") && main.LastLine(L"System") == L"Welcome"; },
                           5000, poll));
    CHECK(server.received == std::vector<std::string>{"NICK me", "USER u * 0 :full", "JOIN #a", "JOIN bob"});
    CHECK(main.control.Flags().serverConnected == 1);
    CHECK(main.control.Flags().connecting == 0);
    Lines system = main.Lines(L"System");
    REQUIRE(system.size() >= 2);
    CHECK(Lines(system.end() - 2, system.end()) == Lines{L"* Connected to server", L"Welcome"});
}

// A Connected event that arrives after UserDisconnected is ignored: no flag changes and no line
// follows the initial welcome.
TEST_CASE("connected after the user pressed Disconnect changes nothing") {
    MainWindow main;
    main.control.ConnectRequested();
    main.control.UserDisconnected();
    main.DeliverTexts(K::Connected);
    CHECK(main.control.Flags().serverConnected == 0);
    CHECK(main.LastLine(L"System") == L"Welcome to Zelto!");
}

// RejoinChannels before any connection sends nothing. After a direct connection, one call sends a
// JOIN for each tab after System, in order, with the non-ASCII tab name encoded in the active code
// page as the bytes awaited below.
TEST_CASE("a rejoin sends a JOIN for every tab after System, queries included, in the server's code page") {
    MainWindow main;
    RejoinChannels(main.context);  // not connected: nothing is sent, nothing breaks
    ScriptedServer server;
    server.welcomes = false;
    REQUIRE(main.ConnectDirectly(server.port));
    main.tabs.AddTab(L"#chan");
    main.tabs.AddTab(L"bob");
    main.tabs.AddTab(L"#\x043A\x043E\x0442");
    RejoinChannels(main.context);
    REQUIRE(main.WaitUntil([&] { return server.Received("JOIN #\xD0\xBA\xD0\xBE\xD1\x82"); }, 5000,
                           [&] { server.Poll(); }));
    CHECK(server.received ==
          std::vector<std::string>{"NICK me", "USER u * 0 :full", "JOIN #chan", "JOIN bob", "JOIN #\xD0\xBA\xD0\xBE\xD1\x82"});
    main.StopReading();
}

// The stored preset 0 has an unsupported code page, so loading swaps in UTF-8. The loop then
// connects and drops twice: the replaced number is named at the first connect only, and the active
// code page stays CP_UTF8.
TEST_CASE("a stored code page the system lacks is named once, at the first connect") {
    MainWindow main;
    ScriptedServer server;
    RegSetKeyValueW(HKEY_CURRENT_USER, L"Software\\Zelto", L"Server0", REG_SZ, L"127.0.0.1", 20);
    DWORD bad = 42;
    RegSetKeyValueW(HKEY_CURRENT_USER, L"Software\\Zelto", L"CodePage0", REG_DWORD, &bad, sizeof bad);
    main.settings.load();
    const std::wstring named = L"* Code page 42 is not supported here, UTF-8 is used instead";
    auto poll = [&] { server.Poll(); };
    for (int connection = 1; connection <= 2; ++connection) {
        main.ConnectTo(server.port);
        REQUIRE(main.WaitUntil([&] { return main.CountLines(L"System", L"* Connected to server") == connection; },
                               10000, poll));
        server.CloseClient();
        REQUIRE(main.WaitUntil([&] { return !main.control.IsConnected(); }, 10000, poll));
    }
    CHECK(main.CountLines(L"System", named) == 1);
    CHECK(main.settings.CodePage == CP_UTF8);
}

// 31 characters is one more than the limit named in the message. The check comes before
// connecting, so the server never accepts a client, and the 300 ms wait confirms that nothing
// follows the message.
TEST_CASE("a nick too long for the sign-on line: each attempt says why and nothing is sent") {
    MainWindow main;
    ScriptedServer server;
    {
        auto guard = main.settings.lockConnectionFields();
        main.settings.Nick = std::wstring(31, L'n');
    }
    main.ConnectTo(server.port);
    const std::wstring why = L"* Cannot sign on: Nickname too long: at most 30 characters";
    REQUIRE(main.WaitUntil([&] { return main.CountLines(L"System", why) == 1; }, 10000, [&] { server.Poll(); }));
    main.WaitUntil([] { return false; }, 300, [&] { server.Poll(); });
    CHECK(server.accepted == 0);
    CHECK(main.LastLine(L"System") == why);
}
