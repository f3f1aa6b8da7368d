// Text from an old client that is not UTF-8, on a UTF-8 connection, through
// the whole way a line takes: socket, connection thread, parser, completion on
// the window thread, presenters and views. fallback_decoding_test.sh runs it
// under two system ANSI code pages, named by ZELTO_EXPECTED_ACP.
#include <doctest/doctest.h>

#include <cstdlib>

#include "main_window_fixture.h"
#include "scripted_server.h"

namespace {

struct Sample {
    unsigned ansiCodePage;
    const char* bytes;
    const wchar_t* shown;
};

const Sample SAMPLES[] = {
    {1252, "caf\xE9", L"caf\u00E9"},                                                       // Latin-1 "café"
    {1251, "\xEF\xF0\xE8\xE2\xE5\xF2", L"\u043F\u0440\u0438\u0432\u0435\u0442"},  // CP1251 "привет"
};

const Sample* SampleForThisSystem() {
    for (const Sample& sample : SAMPLES)
        if (sample.ansiCodePage == GetACP()) return &sample;
    return nullptr;
}

}  // namespace

TEST_CASE("text that is not UTF-8 reads in the system's ANSI code page in a channel, a new query and the MOTD") {
    const char* expected = std::getenv("ZELTO_EXPECTED_ACP");
    REQUIRE(expected);
    REQUIRE(GetACP() == std::strtoul(expected, nullptr, 10));
    const Sample* sample = SampleForThisSystem();
    REQUIRE(sample);

    MainWindow main;
    ScriptedServer server;
    main.ConnectTo(server.port);
    auto poll = [&] { server.Poll(); };
    REQUIRE(main.WaitUntil([&] { return main.control.IsConnected(); }, 10000, poll));

    std::string text = sample->bytes;
    server.Send(":me!u@host JOIN #chan");
    server.Send(":bob!b@host PRIVMSG #chan :" + text);
    server.Send(":bob!b@host PRIVMSG me :" + text);
    server.Send(":irc.test 372 me :- " + text);
    server.Send(":irc.test 376 me :End of MOTD");
    REQUIRE(main.WaitUntil([&] { return main.LastLine(L"System") == L"--------"; }, 10000, poll));

    std::wstring shown = sample->shown;
    CHECK(main.LastLine(L"#chan") == shown);
    CHECK(main.Lines(L"bob") == std::vector<std::wstring>{L"* Now talking with bob", L"bob (t):", shown});
    std::vector<std::wstring> system = main.Lines(L"System");
    REQUIRE(system.size() >= 2);
    CHECK(system[system.size() - 2] == L"- " + shown);
}
