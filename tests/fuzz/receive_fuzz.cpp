// Feeds arbitrary bytes, in reads of arbitrary sizes, through line splitting,
// parsing, the handler table and the member list, then sends them as a message
// cut for the prefix those lines taught.
#include <cstddef>
#include <cstdint>
#include <string>

#include "irc/core/irc_session.h"
#include "irc/core/standard_handlers.h"

namespace {

class FuzzSession : public IrcSession {
public:
    FuzzSession() {
        InstallStandardHandlers(*this);
        connected = true;
        SetNick("me");
    }
    int SendLines(const std::vector<std::string>& lines, LineUrgency) override { return static_cast<int>(lines.size()); }
    void Deliver(IrcEvent& event) override {
        // Touch what the window would read.
        if (event.header)
            for (const char* field : {event.header->nick, event.header->user, event.header->host, event.header->target})
                if (field) sink += std::string(field).size();
        if (event.rawText) sink += std::string(event.rawText).size();
        if (event.kind == IrcEventKind::Quit) ChannelsWithNick(Nick().c_str());
    }
    std::wstring Widen(const char* text) override { return std::wstring(text, text + std::string(text).size()); }
    std::size_t sink = 0;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzSession session;
    const char* bytes = reinterpret_cast<const char*>(data);
    std::size_t offset = 0;
    while (offset < size) {
        // The first byte of each step chooses the read size.
        std::size_t chunk = 1 + static_cast<std::uint8_t>(bytes[offset]) % 64;
        ++offset;
        if (chunk > size - offset) chunk = size - offset;
        session.SplitLines(bytes + offset, chunk);
        offset += chunk;
    }
    std::string text(bytes, size);
    session.SendPrivmsg("#c", text.c_str());
    // The same text cut as UTF-8, with the prefix the lines above taught.
    CodePageShape utf8;
    utf8.kind = CodePageShape::Kind::Utf8;
    session.SetCodePageShape(utf8);
    session.SendPrivmsg("#c", text.c_str());
    session.SendUserMode(text.c_str());
    session.NicksOnChannel("#c");
    return 0;
}
