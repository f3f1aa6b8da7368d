/*
 * Feeds parsed IRC events into a MainWindow fixture and checks what each tab shows afterwards. It
 * also checks how our own joins, parts, kicks and nick changes open, close or mark tabs, and the
 * ten-tab limit. Most tests Join our channels first, then Deliver WireEvents made of a kind, a
 * source prefix and the raw parameter text; LastLine and Lines read the tabs back. Only the last
 * test connects to a ScriptedServer, to see the PART that follows a refused join.
 */
#include <doctest/doctest.h>

#include "main_window_fixture.h"
#include "scripted_server.h"

using K = IrcEventKind;

namespace {

// One event sequence, with the last lines expected in one or more named tabs.
struct ChannelCase {
    const char* name;
    std::vector<WireEvent> events;
    // The last line each of these tabs shows afterwards.
    std::vector<std::pair<const wchar_t*, const wchar_t*>> lastLines;
};

// The line our own Join leaves in #chan. Finding it as the last line means the events added
// nothing there.
const wchar_t NOTHING_NEW_IN_CHAN[] = L"* Now talking in #chan";

}  // namespace

TEST_CASE("channel events reach the tab of their channel") {
    // Among these cases, a kick without a blank adds nothing, and a colon right after the channel
    // leaves the victim empty. A kick without reason still shows (). A topic needs a colon and
    // non-empty text. A topic reply for an & channel, a mode and unassigned kinds show nowhere.
    const ChannelCase cases[] = {
        {"a join by bob", {{K::Join, "bob!b@host", "#chan"}}, {{L"#chan", L"* bob has joined #chan"}}},
        {"a join with a colon", {{K::Join, "bob!b@host", ":#chan"}}, {{L"#chan", L"* bob has joined #chan"}}},
        {"a join of a channel without tab", {{K::Join, "bob!b@host", "#other"}},
         {{L"System", L"Welcome to Zelto!"}, {L"#chan", NOTHING_NEW_IN_CHAN}}},
        {"a part with reason", {{K::Part, "bob!b@host", "#chan :see you"}},
         {{L"#chan", L"* bob has left #chan (see you)"}}},
        {"a part without reason", {{K::Part, "bob!b@host", "#chan"}}, {{L"#chan", L"* bob has left #chan"}}},
        {"a part with an empty reason", {{K::Part, "bob!b@host", "#chan :"}}, {{L"#chan", L"* bob has left #chan"}}},
        {"a part with a colon before the channel", {{K::Part, "bob!b@host", ":#chan"}},
         {{L"#chan", L"* bob has left #chan"}}},
        {"a kick with reason", {{K::Kick, "op!o@host", "#chan bob :flood"}},
         {{L"#chan", L"* op has kicked bob (flood)"}}},
        {"a kick without reason", {{K::Kick, "op!o@host", "#chan bob"}}, {{L"#chan", L"* op has kicked bob ()"}}},
        {"a kick without a blank", {{K::Kick, "op!o@host", "#chan"}}, {{L"#chan", NOTHING_NEW_IN_CHAN}}},
        {"a kick whose colon comes too early", {{K::Kick, "op!o@host", "#chan :x"}},
         {{L"#chan", L"* op has kicked (x)"}}},
        {"a topic", {{K::Topic, "bob!b@host", "#chan :hello"}}, {{L"#chan", L"(t): bob sets topic: hello"}}},
        {"an emptied topic", {{K::Topic, "bob!b@host", "#chan :"}}, {{L"#chan", NOTHING_NEW_IN_CHAN}}},
        {"a topic without colon", {{K::Topic, "bob!b@host", "#chan hello"}}, {{L"#chan", NOTHING_NEW_IN_CHAN}}},
        {"the topic on joining", {{K::TopicReply, "server.test", "me #chan :hello"}},
         {{L"#chan", L"(t): * Current topic is hello"}}},
        {"the topic of an ampersand channel", {{K::TopicReply, "server.test", "me &chan :hello"}},
         {{L"#chan", NOTHING_NEW_IN_CHAN}, {L"System", L"Welcome to Zelto!"}}},
        {"a mode", {{K::Mode, "op!o@host", "bob"}}, {{L"#chan", NOTHING_NEW_IN_CHAN}}},
        {"an unassigned kind", {{static_cast<K>(17), "bob!b@host", "#chan"}, {static_cast<K>(42), "bob!b@host", "x"}},
         {{L"#chan", NOTHING_NEW_IN_CHAN}, {L"System", L"Welcome to Zelto!"}}},
        {"html in a nick is shown as text", {{K::Join, "<b>&x!b@host", "#chan"}},
         {{L"#chan", L"* <b>&x has joined #chan"}}},
    };
    // Each case gets a fresh window, so no tab or line carries over into the next case.
    for (const ChannelCase& c : cases) {
        CAPTURE(std::string(c.name));
        MainWindow main;
        main.Join("#chan");
        for (const WireEvent& event : c.events) main.Deliver(event);
        for (const auto& expected : c.lastLines) {
            CAPTURE(std::string(expected.first, expected.first + wcslen(expected.first)));
            CHECK(main.LastLine(expected.first) == expected.second);
        }
        // Every case ends with two tabs, System and #chan: none of these events opens or closes a
        // tab, not even bob's join of #other.
        CHECK(main.tabs.count == 2);
    }
}

TEST_CASE("quits show in every channel the parser listed the user on") {
    MainWindow main;
    main.Join("#a");
    main.Join("#b");
    // A quit arrives once for each channel the parser listed. Carol's empty reason still shows
    // parentheses around a blank.
    main.DeliverTexts(K::Quit, L"bob", L"#a", L":Leaving");
    main.DeliverTexts(K::Quit, L"bob", L"#b", L":Leaving");
    main.DeliverTexts(K::Quit, L"carol", L"#b", L"");
    CHECK(main.LastLine(L"#a") == L"* bob has quit IRC (Leaving)");
    CHECK(main.Lines(L"#b") ==
          std::vector<std::wstring>{L"* Now talking in #b", L"* bob has quit IRC (Leaving)", L"* carol has quit IRC ( )"});
    CHECK(main.LastLine(L"System") == L"Welcome to Zelto!");
}

TEST_CASE("our own join opens and selects the tab, our own part closes it") {
    MainWindow main;
    main.Join("#chan");
    REQUIRE(main.HasTab(L"#chan"));
    CHECK(main.tabs.ActiveTabName() == L"#chan");
    CHECK(main.Lines(L"#chan") == std::vector<std::wstring>{L"* Now talking in #chan"});

    main.Join("#CHAN");  // the server's answer to a rejoin: the tab stays one
    CHECK(main.tabs.count == 2);

    main.Join("#two");
    // Our part, recognised by the nick me, closes #chan and selects System while leaving #two as
    // it was.
    main.Deliver({K::Part, "me!u@host", "#chan :bye"});
    CHECK_FALSE(main.HasTab(L"#chan"));
    CHECK(main.tabs.ActiveTabName() == L"System");
    CHECK(main.LastLine(L"System") == L"Welcome to Zelto!");
    CHECK(main.LastLine(L"#two") == L"* Now talking in #two");

    main.Deliver({K::Part, "me!u@host", "System"});  // the System tab is never closed
    CHECK(main.tabs.TabName(0) == L"System");
    main.Deliver({K::Join, "me!u@host", ""});  // a join without channel opens nothing
    // Count 2 is System and #two.
    CHECK(main.tabs.count == 2);
}

TEST_CASE("a kick of ourselves marks the tab, another's does not") {
    MainWindow main;
    main.Join("#chan");
    main.Join("#two");
    main.Deliver({K::Kick, "op!o@host", "#two bob :x"});
    // Only the kick that names our nick marks its tab, and the kicked tab stays open.
    main.Deliver({K::Kick, "op!o@host", "#chan me :flood"});
    CHECK(main.LastLine(L"#chan") == L"* op has kicked me (flood)");
    CHECK(main.tabs.IsKicked(L"#chan"));
    CHECK_FALSE(main.tabs.IsKicked(L"#two"));
    CHECK(main.HasTab(L"#chan"));
}

TEST_CASE("nick changes show where the member list holds the new nick") {
    for (const char* parameter : {":robert", "robert"}) {
        CAPTURE(parameter);
        MainWindow main;
        main.Join("#a");
        main.Join("#b");
        main.Join("#c");
        // The two 353 name replies put robert in #a and, with an @ prefix, in #c; nobody is listed
        // for #b.
        main.connection.ParseLine(std::string(":server.test 353 me = #a :me robert").data());
        main.connection.ParseLine(std::string(":server.test 353 me = #c :@robert").data());
        // The change shows only in #a and #c, with or without a colon before the new nick. Bob's
        // change leaves our stored nick as me.
        main.Deliver({K::NickChange, "bob!b@host", parameter});
        CHECK(main.LastLine(L"#a") == L"* bob changed name to robert");
        CHECK(main.LastLine(L"#b") == L"* Now talking in #b");
        CHECK(main.LastLine(L"#c") == L"* bob changed name to robert");
        CHECK(main.LastLine(L"System") == L"Welcome to Zelto!");
        CHECK(main.settings.Nick == L"me");
    }
}

TEST_CASE("our own nick change is stored in the settings") {
    MainWindow main;
    main.Join("#a");
    main.connection.ParseLine(std::string(":server.test 353 me = #a :newnick bob").data());
    main.Deliver({K::NickChange, "me!u@host", ":newnick"});
    CHECK(main.settings.Nick == L"newnick");
    wchar_t stored[64] = {};
    // RegGetValueW takes the buffer size in bytes: 128 for 64 wide characters.
    DWORD size = sizeof stored;
    REQUIRE(RegGetValueW(HKEY_CURRENT_USER, L"Software\\Zelto", L"Nick", RRF_RT_REG_SZ, nullptr, stored, &size) ==
            ERROR_SUCCESS);
    CHECK(std::wstring(stored) == L"newnick");
    CHECK(main.LastLine(L"#a") == L"* me changed name to newnick");

    // From now on the new nick is ours: its join opens a tab.
    main.Deliver({K::Join, "newnick!u@host", "#b"});
    CHECK(main.HasTab(L"#b"));

    main.Deliver({K::NickChange, "newnick!u@host", ""});  // no new nick: nothing changes
    CHECK(main.settings.Nick == L"newnick");
}

TEST_CASE("at ten tabs a new join is refused, a rejoin of an open tab is not") {
    MainWindow main;
    ScriptedServer server;
    // A real connection lets the server see the PART sent for the refused join.
    REQUIRE(main.ConnectDirectly(server.port));
    std::vector<std::string> channels;
    for (int i = 1; i <= 9; ++i) channels.push_back("#c" + std::to_string(i));
    for (const std::string& channel : channels) main.Join(channel.c_str());
    // Nine channels plus System make ten.
    REQUIRE(main.tabs.count == 10);

    // Rejoining the open #c5 only selects it. The eleventh channel is refused, with a line in
    // System.
    main.Join("#c5");
    main.Join("#eleventh");
    CHECK(main.tabs.count == 10);
    CHECK(main.tabs.ActiveTabName() == L"#c5");
    CHECK(main.LastLine(L"#c5") == L"* Now talking in #c5");
    CHECK(main.LastLine(L"System") == L"* Failed to join #eleventh, too many channels created");
    // Polls the server for up to 5000 ms until it has received PART #eleventh.
    CHECK(main.WaitUntil([&] { return server.Received("PART #eleventh"); }, 5000, [&] { server.Poll(); }));
    CHECK_FALSE(server.Received("PART #c5"));
    main.StopReading();
}
