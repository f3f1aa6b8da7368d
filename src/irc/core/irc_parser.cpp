// Parsing of received lines and the bookkeeping the client keeps itself: the
// answer to PING, the own nickname and prefix, and the channel-member list.
#include <cstring>
#include <string>

#include "irc/core/irc_session.h"
#include "irc/core/parameters.h"

namespace {

// Cuts `text` at its first `separator`, returning what follows it (or null).
char* CutAt(char* text, char separator) {
    char* found = std::strchr(text, separator);
    if (!found) return nullptr;
    *found = '\0';
    return found + 1;
}

const char* WithoutColon(const char* text) { return text[0] == ':' ? text + 1 : text; }

// The first parameter less one leading ":" ("#c :reason" and ":#c" give "#c").
std::string FirstParameter(const char* parameters) {
    const char* start = WithoutColon(parameters);
    return std::string(start, std::strcspn(start, " "));
}

bool IsModeString(const char* modes) { return modes[std::strspn(modes, "+-ov")] == '\0'; }

}  // namespace

void IrcSession::ParseLine(char* line) {
    IrcHeader header;
    if (line[0] != ':') {
        char* parameters = CutAt(line, ' ');
        if (!parameters) return;
        if (std::strcmp(line, "PING") == 0) {
            AnswerPing(parameters);
            return;
        }
        Dispatch(line, parameters, &header);
        return;
    }
    char* prefix = line + 1;
    char* command = CutAt(prefix, ' ');
    if (!command) return;
    char* text = CutAt(command, ' ');

    header.nick = prefix;
    header.user = CutAt(prefix, '!');
    if (header.user) header.host = CutAt(header.user, '@');

    LearnOwnPrefix(command, text, header);
    if (!ProcessBuiltIn(command, text, header)) return;
    if (!Dispatch(command, text, &header) && text) DeliverServerText(text);
}

void IrcSession::AnswerPing(const char* parameters) {
    SendLine({Literal("PONG "), Argument(WithoutColon(parameters))}, LineUrgency::Urgent);
}

// Returns false when the line is dropped.
bool IrcSession::ProcessBuiltIn(const char* command, char*& text, IrcHeader& header) {
    auto is = [command](const char* word) { return std::strcmp(command, word) == 0; };
    if (is("PRIVMSG") || is("NOTICE")) {
        if (!text) return false;
        header.target = text;
        text = CutAt(text, ' ');
        return text != nullptr;
    }
    if (is("MODE")) return ProcessMode(text);
    if (is("353")) {
        if (text) ProcessNames(text);
        return true;
    }
    if (is("QUIT")) {
        ProcessQuit(header.nick, text);
        return true;
    }
    if (!text) return true;
    if (is("JOIN") && members.IsStarted()) members.Add(header.nick, WithoutColon(text));
    if (is("PART") && members.IsStarted()) members.RemoveFirst(header.nick, FirstParameter(text));
    if (is("NICK")) ProcessNick(header.nick, text);
    if (is("001")) ProcessWelcome(text);
    return true;
}

// Only channel modes that give or take op or voice pass; the text becomes what
// follows the mode string.
bool IrcSession::ProcessMode(char*& text) {
    if (!text || text[0] != '#') return false;
    char* modes = std::strchr(text, ' ');
    if (!modes) return false;
    ++modes;
    char* rest = std::strchr(modes, ' ');
    if (!rest) return false;
    *rest = '\0';
    bool passes = IsModeString(modes);
    *rest = ' ';
    if (!passes) return false;
    text = rest + 1;
    return true;
}

void IrcSession::ProcessNames(char* parameters) {
    members.Start();
    char* channel = std::strchr(parameters, '#');
    if (!channel) return;
    char* names = std::strstr(channel, " :");
    if (!names) return;
    *names = '\0';
    names += 2;
    while (*names) {
        char* next = CutAt(names, ' ');
        const char* name = names;
        if (*name == '@' || *name == '+') ++name;
        if (*name) members.Add(name, channel);
        if (!next) break;
        names = next;
    }
}

// One Quit event per channel the user was listed on, each delivered while the
// entry is still listed and without holding the list's lock.
void IrcSession::ProcessQuit(const char* nick, const char* parameters) {
    if (!members.IsStarted()) return;
    std::wstring reason = parameters ? Widen(parameters) : std::wstring();
    while (auto member = members.FirstOf(nick)) {
        IrcEvent event;
        event.kind = IrcEventKind::Quit;
        event.nick = Widen(member->nick.c_str());
        event.target = Widen(member->channel.c_str());
        event.text = reason;
        Deliver(event);
        members.RemoveFirst(member->nick, member->channel);
    }
}

void IrcSession::ProcessNick(const char* oldNick, const char* parameters) {
    const char* newNick = WithoutColon(parameters);
    if (Nick() == oldNick) SetNick(newNick);
    if (members.IsStarted()) members.Rename(oldNick, newNick);
}

// :srv 001 zelto_ :Welcome to the network
// The server may have accepted another nick than the one asked for first (an
// alternative to a taken one): from now on that one is ours.
void IrcSession::ProcessWelcome(const char* parameters) {
    if (parameters[0] == ':') return;
    std::string welcomed = FirstParameter(parameters);
    if (!welcomed.empty() && welcomed != "*") SetNick(welcomed.c_str());
}

// The trailing parameter, after the first " :" that starts a parameter; a
// ":" inside a token does not start one:
//   :srv 005 me CHANLIMIT=#:50 NICKLEN=30 :are supported on this server
// shows "are supported on this server". Without a trailing parameter, the
// text after the first ":"; without any ":", nothing.
void IrcSession::DeliverServerText(const char* text) {
    const char* shown = TrailingParameter(text);
    if (!shown) {
        const char* colon = std::strchr(text, ':');
        if (!colon) return;
        shown = colon + 1;
    }
    IrcEvent event;
    event.kind = IrcEventKind::Status;
    event.rawText = shown;
    Deliver(event);
}
