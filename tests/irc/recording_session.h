#pragma once
// A protocol session whose wire is a string and whose window is a list of
// events written out as text, for tests of the windows-free core.
#include <string>
#include <vector>

#include "irc/core/irc_session.h"
#include "irc/core/standard_handlers.h"

inline const char* KindName(IrcEventKind kind) {
    // The array is indexed by the enum's integer value, so its order must follow the declaration
    // of IrcEventKind.
    static const char* const names[] = {"Join", "Quit", "PrivMsg", "Notice", "Part", "Mode", "Kick",
                                        "NickChange", "Topic", "TopicReply", "ConnectionEnded", "MotdStart",
                                        "MotdLine", "MotdEnd", "ListEntry", "ListStart", "ListEnd", "?",
                                        "Connected", "Status"};
    // There is no bounds check, so a kind past the twentieth entry would read outside the array.
    return names[static_cast<int>(kind)];
}

class RecordingSession : public IrcSession {
public:
    // Passing false leaves the handlers out, so a test sees the bare core.
    explicit RecordingSession(bool withHandlers = true) {
        if (withHandlers) InstallStandardHandlers(*this);
        connected = true;
        SetNick("me");
    }

    // Returns the total bytes of all lines, or -1 while failSends is set, and then writes nothing
    // to the wire.
    int SendLines(const std::vector<std::string>& lines, LineUrgency urgency) override {
        if (failSends) return -1;
        int length = 0;
        for (const std::string& line : lines) {
            wire += line;
            length += static_cast<int>(line.size());
        }
        // Urgent sends are counted in lines, not bytes.
        if (urgency == LineUrgency::Urgent) urgentLines += static_cast<int>(lines.size());
        return length;
    }

    // One event as "Kind field=value ...", listing only the fields that are set.
    void Deliver(IrcEvent& event) override {
        std::string text = KindName(event.kind);
        auto add = [&](const char* name, const char* value) {
            if (value) text += std::string(" ") + name + "=" + value;
        };
        auto addWide = [&](const char* name, const std::wstring& value) {
            if (!value.empty()) add(name, std::string(value.begin(), value.end()).c_str());
        };
        // The header fields are listed only when a header is present, and add skips any that are
        // null.
        if (event.header) {
            add("nick", event.header->nick);
            add("user", event.header->user);
            add("host", event.header->host);
            add("target", event.header->target);
        }
        addWide("nick", event.nick);
        addWide("target", event.target);
        addWide("text", event.text);
        add("raw", event.rawText);
        events.push_back(text);
    }

    // Each byte becomes one wide character by value, with no code page involved.
    std::wstring Widen(const char* text) override {
        std::string narrow(text);
        return std::wstring(narrow.begin(), narrow.end());
    }

    // The bytes go through SplitLines as if they had been read from the socket, so several CR LF
    // lines in one string are handled in turn.
    void Receive(const std::string& bytes) { SplitLines(bytes.data(), bytes.size()); }
    void SetConnected(bool value) { connected = value; }
    // ResetReceiving is what makes the session forget the learned prefix, as the own-prefix test
    // checks.
    void NewConnection() { ResetReceiving(); }

    std::string MemberText() const {
        std::string text;
        for (const ChannelMember& member : Members().Snapshot())
            text += (text.empty() ? "" : " ") + member.nick + "@" + member.channel;
        return text;
    }

    std::string EventText() const {
        std::string text;
        // Events are joined with " | ", so a test can compare a whole sequence as one string.
        for (const std::string& event : events) text += (text.empty() ? "" : " | ") + event;
        return text;
    }

    std::string wire;
    std::vector<std::string> events;
    bool failSends = false;
    int urgentLines = 0;
};
