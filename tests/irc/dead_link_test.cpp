// The link watch in the connection thread's loop, against a scripted server
// that stops answering: a PING after the quiet time, and the end of the
// connection when nothing answers it.
#include <doctest/doctest.h>

#include <chrono>

#include "irc/thread_fixture.h"

namespace {

struct ShortLinkWatch {
    ShortLinkWatch() { SetLinkWatchIntervalsForTesting({std::chrono::milliseconds(300), std::chrono::milliseconds(300)}); }
    ~ShortLinkWatch() { SetLinkWatchIntervalsForTesting({}); }
};

}  // namespace

TEST_CASE("a quiet link is pinged; one that stays silent after the PING counts as ended") {
    ShortLinkWatch shortWatch;
    ThreadFixture fixture;
    fixture.Wake();
    REQUIRE(fixture.AcceptAndWelcome());
    REQUIRE(fixture.WaitFor("Connected"));
    fixture.server.received.clear();
    REQUIRE(fixture.Read("PING :zelto-1\r\n"));

    // The answer is life: the next PING comes after another quiet time, and
    // the answer itself never shows.
    fixture.server.Send(":srv PONG srv :zelto-1\r\n");
    REQUIRE(fixture.Read("PING :zelto-2\r\n"));
    CHECK(fixture.server.received == "PING :zelto-1\r\nPING :zelto-2\r\n");

    REQUIRE(fixture.WaitFor("ConnectionEnded"));
    CHECK(fixture.events.events == std::vector<std::string>{"Status * Connecting to server...", "Connected",
                                                            "Status Welcome",
                                                            "Status * Connection to server lost (no answer for 90 s)",
                                                            "ConnectionEnded"});
    CHECK(fixture.server.WaitForClose());
    CHECK_FALSE(fixture.connection.IsConnected());
    CHECK(fixture.Stop());
}
