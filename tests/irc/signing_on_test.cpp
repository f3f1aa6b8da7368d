// The sign-on steps on the connection thread against a scripted server: the
// SASL login ahead of NICK and USER, alternatives to a refused nick, and the
// System lines they leave instead of the server's own replies.
#include <doctest/doctest.h>

#include <string>
#include <vector>

#include "irc/thread_fixture.h"

namespace {

using Events = std::vector<std::string>;

// What the server sends, and the line the client answers it with.
struct Exchange {
    // Raw bytes the scripted server sends, CR LF included.
    const char* server;
    // The exact text the client must send back, used both as the ending to wait for and for the
    // whole comparison.
    const char* client;
};

// The first event each connection delivers.
const char CONNECTING[] = "Status * Connecting to server...";
// The capability list is spread over two lines, the "*" marking that more follows, and sasl with
// its mechanisms comes only in the second.
const char LS_WITH_SASL[] = ":srv CAP * LS * :multi-prefix\r\n:srv CAP * LS :away-notify sasl=PLAIN,EXTERNAL\r\n";
// "алиса\0алиса\0пароль" in UTF-8, in base64.
const char CREDENTIALS[] = "AUTHENTICATE 0LDQu9C40YHQsADQsNC70LjRgdCwANC/0LDRgNC+0LvRjA==\r\n";

// Signs on through the exchanges, then takes the welcome.
void SignOn(ThreadFixture& fixture, const std::vector<Exchange>& exchanges, const char* welcomedNick = "me") {
    // Clearing first means the comparison below sees only the reply to this exchange and nothing
    // sent before it.
    for (const Exchange& exchange : exchanges) {
        CAPTURE(exchange.server);
        fixture.server.received.clear();
        fixture.server.Send(exchange.server);
        // Read stops once the received text ends with the client line; the next check then demands
        // that nothing else was sent.
        CHECK(fixture.Read(exchange.client));
        CHECK(fixture.server.received == exchange.client);
    }
    // The welcome goes to welcomedNick, and the wait for its Status line ensures it was handled
    // before the events are compared.
    fixture.server.Send(std::string(":srv 001 ") + welcomedNick + " :Welcome\r\n");
    CHECK(fixture.WaitFor("Status Welcome"));
}

}  // namespace

TEST_CASE("a SASL login goes ahead of the sign-on, in UTF-8 whatever the server's code page") {
    struct Case {
        const char* name;
        std::vector<Exchange> exchanges;
        Events events;
    };
    const Case cases[] = {
        {"logged in",
         {{LS_WITH_SASL, "CAP REQ :sasl\r\n"},
          {":srv CAP me ACK :sasl\r\n", "AUTHENTICATE PLAIN\r\n"},
          {"AUTHENTICATE +\r\n", CREDENTIALS},
          {":srv 903 me :SASL authentication successful\r\n", "CAP END\r\n"}},
         {CONNECTING, "Status SASL authentication successful", "Connected", "Status Welcome"}},
        {"wrong password",
         {{LS_WITH_SASL, "CAP REQ :sasl\r\n"},
          {":srv CAP me ACK :sasl\r\n", "AUTHENTICATE PLAIN\r\n"},
          {":srv AUTHENTICATE :+\r\n", CREDENTIALS},
          {":srv 904 me :SASL authentication failed\r\n", "CAP END\r\n"}},
         {CONNECTING, "Status * Login failed (SASL authentication failed); signing on without it", "Connected",
          "Status Welcome"}},
        {"no login offered",
         {{":srv CAP * LS :multi-prefix\r\n", "CAP END\r\n"}},
         {CONNECTING, "Status * The server offers no login; signing on without it", "Connected", "Status Welcome"}},
    };
    for (const Case& test : cases) {
        CAPTURE(test.name);
        ThreadFixture fixture;
        // The code page is 1251, yet CREDENTIALS is the base64 of the UTF-8 bytes, so the login
        // ignores the server's code page.
        fixture.settings.CodePage = 1251;
        fixture.settings.SaslUser = L"\u0430\u043b\u0438\u0441\u0430";
        fixture.settings.SaslPwd = L"\u043f\u0430\u0440\u043e\u043b\u044c";
        fixture.Wake();
        REQUIRE(fixture.Accept());
        REQUIRE(fixture.Read("USER user * 0 :Full Name\r\n"));
        // CAP LS 302, NICK and USER all go out at once on connecting; the login then finishes
        // before CAP END.
        CHECK(fixture.server.received == "CAP LS 302\r\nNICK me\r\nUSER user * 0 :Full Name\r\n");
        SignOn(fixture, test.exchanges);
        CHECK(fixture.events.events == test.events);
        // Stop is true only if the thread returned within 10 seconds of the Quit.
        CHECK(fixture.Stop());
    }
}

TEST_CASE("a refused nick: the alternatives in turn, then only the user's nick goes on") {
    ThreadFixture fixture;
    fixture.Wake();
    REQUIRE(fixture.Accept());
    // With no SASL user only NICK and USER are sent, so waiting for USER means the sign-on lines
    // are out.
    REQUIRE(fixture.Read("USER user * 0 :Full Name\r\n"));
    SignOn(fixture,
           {{":srv 433 * me :Nickname is already in use\r\n", "NICK me_\r\n"},
            {":srv 432 * me_ :Erroneous nickname\r\n", "NICK me__\r\n"},
            {":srv 433 * me__ :Nickname is already in use\r\n", "NICK me___\r\n"}},
           "me___");
    // The connection keeps the alternative the server welcomed as its nick.
    CHECK(fixture.connection.Nick() == "me___");
    CHECK_FALSE(fixture.control.AwaitsNickFromUser());
    CHECK(fixture.events.events == Events{CONNECTING,
                                          "Status * Nickname me refused (Nickname is already in use), trying me_",
                                          "Status * Nickname me_ refused (Erroneous nickname), trying me__",
                                          "Status * Nickname me__ refused (Nickname is already in use), trying me___",
                                          "Connected", "Status Welcome"});
    CHECK(fixture.Stop());

    // The next connection tries the chosen nick first; once every
    // alternative is refused, the nick the user gives goes out.
    ThreadFixture again;
    again.Wake();
    REQUIRE(again.Accept());
    REQUIRE(again.Read("NICK me\r\nUSER user * 0 :Full Name\r\n"));
    // Four refusals in one send: the three alternatives run out, and the user's turn begins.
    again.server.Send(":srv 433 * me :In use\r\n:srv 433 * me_ :In use\r\n:srv 433 * me__ :In use\r\n"
                      ":srv 433 * me___ :In use\r\n");
    REQUIRE(again.WaitFor("Status * Nickname me___ refused (In use); no nickname was free: type /nick NAME"));
    CHECK(again.control.AwaitsNickFromUser());
    again.server.received.clear();
    // While the client waits for the user's nick, SendNick sends it straight to the server.
    CHECK(again.connection.SendNick("chosen") > 1);
    CHECK(again.Read("NICK chosen\r\n"));
    again.server.Send(":srv 001 chosen :Welcome\r\n");
    CHECK(again.WaitFor("Connected"));
    // The welcome clears the wait and makes the user's nick the connection's nick.
    CHECK_FALSE(again.control.AwaitsNickFromUser());
    CHECK(again.connection.Nick() == "chosen");
    CHECK(again.Stop());
}
