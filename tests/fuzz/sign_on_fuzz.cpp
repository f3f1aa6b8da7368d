// Feeds arbitrary lines through a sign-on with a login, the nick alternatives
// and the link watch: whatever the server sends, nothing crashes and the
// password never leaves in any line but AUTHENTICATE.
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "irc/core/base64.h"
#include "irc/core/link_watch.h"
#include "irc/core/sign_on_sequence.h"

namespace {

// A line break no server line can hold: the secret can appear in what we send
// only if it came from the password, never as an echo of what the server sent.
const std::string PASSWORD = "fuzz\nsecret";

void CheckNoSecret(const ProtocolActions& actions) {
    for (const std::string& line : actions.send)
        if (line.find(PASSWORD) != std::string::npos) std::abort();
    for (const Notice& notice : actions.notices)
        for (const std::string& argument : notice.arguments)
            if (argument.find(PASSWORD) != std::string::npos) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view input(reinterpret_cast<const char*>(data), size);
    SignOnSequence sequence;
    LinkWatch watch({std::chrono::seconds(2), std::chrono::seconds(1)});
    LinkWatch::Clock::time_point now{};
    CheckNoSecret(sequence.Begin({"nick", "user", PASSWORD}));
    watch.Start(now);
    while (!input.empty()) {
        std::size_t end = input.find('\n');
        std::string line(input.substr(0, end));
        input.remove_prefix(end == std::string_view::npos ? input.size() : end + 1);
        // The first byte of a line moves the clock on by up to 2.55 s.
        if (!line.empty()) now += std::chrono::milliseconds(10 * static_cast<unsigned char>(line[0]));
        CheckNoSecret(sequence.OnLine(line));
        watch.OnLine(line, now);
        watch.Check(now);
        if (line == "END") sequence.End();
    }
    return 0;
}
