// A whole session against a real IRC server on 127.0.0.1. The server is started
// and stopped by irc_server_e2e_test.sh, which passes its port and password.
#include <doctest/doctest.h>

#include "irc/member_names.h"

#include <cstdlib>
#include <memory>
#include <thread>

#include "irc/core/standard_handlers.h"
#include "irc/event_window.h"
#include "irc/irc_connection.h"

namespace {

const char SERVER[] = "irc.zelto.test";

// One client: a connection with the standard handler table, its reading
// thread and the window its events go to.
struct Client {
    Client() {
        connection.Attach(events.window, WM_IRC_EVENT, CP_UTF8);
        InstallStandardHandlers(connection);
    }
    ~Client() {
        connection.Disconnect();
        if (reader.joinable()) reader.join();
    }
    int SignOn(int port, const char* nick, const char* password) {
        int result = connection.Connect("127.0.0.1", port, nick, "zuser", "Zelto Test", password);
        if (result == 0) reader = std::thread([this] { connection.ReceiveLoop(); ended = true; });
        return result;
    }

    EventWindow events;
    IrcConnection connection;
    std::thread reader;
    std::atomic<bool> ended{false};
};

// Handles the messages of both clients' windows until `done` holds.
bool Until(const std::function<bool()>& done) {
    EventWindow pump;
    return pump.PumpUntil(done, 20000);
}

}  // namespace

TEST_CASE("session against a real IRC server") {
    const char* portText = std::getenv("ZELTO_IRC_PORT");
    const char* password = std::getenv("ZELTO_IRC_PASSWORD");
    REQUIRE_MESSAGE((portText && password), "started by irc_server_e2e_test.sh, which starts the server");
    int port = std::atoi(portText);
    Client me, bob;

    // Sign-on with the server password; the message of the day follows.
    REQUIRE(me.SignOn(port, "zme", password) == 0);
    REQUIRE(Until([&] { return me.events.Has("MotdEnd zme :End of MOTD command"); }));
    CHECK(me.events.Saw("MotdLine", SERVER, "", "Zelto test server"));
    CHECK(me.events.events.front() == "Connected");
    REQUIRE(bob.SignOn(port, "zbob", password) == 0);
    REQUIRE(Until([&] { return bob.events.Has("MotdEnd zbob :End of MOTD command"); }));

    // JOIN and the names reply fill the member list.
    me.connection.SendJoin("#zelto");
    REQUIRE(Until([&] { return MembersOfChannel(me.connection, "#zelto", CP_UTF8).size() == 1; }));
    CHECK(me.events.Saw("Join", "zme", "", "#zelto"));
    bob.connection.SendJoin("#zelto");
    REQUIRE(Until([&] { return me.events.Saw("Join", "zbob", "", "#zelto"); }));
    CHECK(MembersOfChannel(me.connection, "#zelto", CP_UTF8) == std::vector<std::wstring>{L"zme", L"zbob"});

    // PRIVMSG both ways, in a channel and privately.
    bob.connection.SendPrivmsg("#zelto", "hello from bob");
    REQUIRE(Until([&] { return me.events.Saw("PrivMsg", "zbob", "#zelto", ":hello from bob"); }));
    me.connection.SendPrivmsg("zbob", "hi bob");
    REQUIRE(Until([&] { return bob.events.Saw("PrivMsg", "zme", "zbob", ":hi bob"); }));

    // NICK: another user's and the own one.
    bob.connection.SendNick("zbob2");
    REQUIRE(Until([&] { return me.events.Saw("NickChange", "zbob", "", "zbob2"); }));
    CHECK(ChannelsOfNick(me.connection, "zbob2", CP_UTF8) == std::vector<std::wstring>{L"#zelto"});
    me.connection.SendNick("zme2");
    REQUIRE(Until([&] { return me.connection.Nick() == "zme2"; }));
    CHECK(MembersOfChannel(me.connection, "#zelto", CP_UTF8) == std::vector<std::wstring>{L"zme2", L"zbob2"});

    // PART, then QUIT of a listed user: one Quit event for the channel.
    bob.connection.SendPart("#zelto");
    REQUIRE(Until([&] { return me.events.Saw("Part", "zbob2", "", "#zelto"); }));
    CHECK(MembersOfChannel(me.connection, "#zelto", CP_UTF8) == std::vector<std::wstring>{L"zme2"});
    bob.connection.SendJoin("#zelto");
    REQUIRE(Until([&] { return MembersOfChannel(me.connection, "#zelto", CP_UTF8).size() == 2; }));
    bob.connection.SendQuit("gone fishing");
    REQUIRE(Until([&] { return me.events.Saw("Quit", "zbob2", "#zelto", "gone fishing"); }));
    // The quitter leaves the list once the last of its Quit events was handed over.
    CHECK(Until([&] { return MembersOfChannel(me.connection, "#zelto", CP_UTF8) == std::vector<std::wstring>{L"zme2"}; }));
    CHECK(Until([&] { return bob.ended.load(); }));

    // LIST.
    me.connection.SendRaw("LIST");
    REQUIRE(Until([&] { return me.events.Has("ListEnd zme2 :End of LIST"); }));
    CHECK(me.events.Saw("ListStart", SERVER, "", ""));
    CHECK(me.events.Saw("ListEntry", SERVER, "", "#zelto 1"));

    me.connection.SendQuit("Zelto - bye bye!");
    CHECK(Until([&] { return me.ended.load(); }));
}

TEST_CASE("a wrong server password is refused") {
    const char* portText = std::getenv("ZELTO_IRC_PORT");
    REQUIRE_MESSAGE(portText, "started by irc_server_e2e_test.sh, which starts the server");
    Client intruder;
    REQUIRE(intruder.SignOn(std::atoi(portText), "zwrong", "not-the-password") == 0);
    REQUIRE(Until([&] { return intruder.ended.load(); }));
    // Never welcomed, so never connected.
    CHECK(intruder.events.events.empty());
    CHECK_FALSE(intruder.connection.IsConnected());
}
