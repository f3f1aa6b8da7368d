// Enter in the input line: the line joins the history of sent lines, then goes
// to the selected tab's channel or nick as a message, or is carried out as a
// text command. What would go to the server while there is no connection is
// refused with a beep and stays in the input line, so nothing typed is lost;
// while signing on, only /nick goes, and only once every alternative to a
// refused nick was refused too.
#include "presentation/input_line.h"

#include <utility>

#include "base/code_page.h"
#include "base/string_table.h"
#include "presentation/input_line_command.h"
#include "presentation/line_formatter.h"
#include "presentation/presenter_support.h"
#include "resources/resource_ids.h"

namespace {

constexpr size_t INPUT_LIMIT = 255;  // characters read from the input line

// What becomes of the input line's text after Enter.
enum class InputOutcome {
    Clear,   // done: the text read is taken out of the input line
    Keep,    // the text stays for the user to correct
    Refuse,  // the text stays, with a beep
};

InputOutcome SentOrRefused(bool sent) { return sent ? InputOutcome::Clear : InputOutcome::Refuse; }

// Carries out one submitted line for the selected tab.
class SubmittedLine {
public:
    SubmittedLine(PresenterContext& context, std::wstring tab)
        : context(context), settings(context.settings), tab(std::move(tab)) {}

    InputOutcome Message(const std::wstring& text) {
        if (OnSystemTab()) return InputOutcome::Refuse;
        if (!Sent([&] { return context.session.SendPrivmsg(Narrow(tab).c_str(), Narrow(text).c_str()); }))
            return InputOutcome::Refuse;
        Show(tab, LineFormatter::FormatMessageLine(NickInUse(context), text));
        return InputOutcome::Clear;
    }

    InputOutcome Command(const TextCommand& command) {
        if (command.kind == TextCommandKind::Unknown) return InputOutcome::Clear;
        if (TakesArgument(command.kind) && command.argument.empty()) return InputOutcome::Refuse;
        const std::wstring& argument = command.argument;
        std::string wire = Narrow(argument);
        IrcSession& irc = context.session;
        switch (command.kind) {
            case TextCommandKind::Join: return Join(argument);
            case TextCommandKind::Mode: return SentOrRefused(Sent([&] { return irc.SendUserMode(wire.c_str()); }));
            case TextCommandKind::Me: return Me(argument);
            case TextCommandKind::Notice: return Notice(argument);
            case TextCommandKind::Nick: return Nick(wire);
            case TextCommandKind::Part: return Part(argument);
            case TextCommandKind::Query: return Query(argument);
            case TextCommandKind::TopicSet: return SetTopic(argument);
            case TextCommandKind::TopicRequest: return RequestTopic();
            case TextCommandKind::Version: return RequestVersion(argument);
            case TextCommandKind::Whois: return SentOrRefused(Sent([&] { return irc.SendWhois(wire.c_str()); }));
            case TextCommandKind::Raw: return SentOrRefused(Sent([&] { return irc.SendRaw(wire.c_str()); }));
            case TextCommandKind::Unknown: break;
        }
        return InputOutcome::Clear;
    }

private:
    InputOutcome Join(const std::wstring& argument) {
        std::wstring channel = WithChannelPrefix(argument);
        if (context.tabs.count >= MAX_TABS) return TooManyTabs(channel);
        // The tab opens when the server confirms the join.
        return SentOrRefused(Sent([&] { return context.session.SendJoin(Narrow(channel).c_str()); }));
    }

    // Also the way on while signing on, when the server refused every
    // alternative to the chosen nick.
    InputOutcome Nick(const std::string& nick) {
        auto send = [&] { return context.session.SendNick(nick.c_str()); };
        if (context.control.AwaitsNickFromUser()) return SentOrRefused(send() > 1);
        return SentOrRefused(Sent(send));
    }

    InputOutcome Me(const std::wstring& action) {
        if (OnSystemTab()) return InputOutcome::Keep;
        std::wstring ctcp = L"\x01" L"ACTION " + action + L"\x01";
        if (!Sent([&] { return context.session.SendPrivmsg(Narrow(tab).c_str(), Narrow(ctcp).c_str()); }))
            return InputOutcome::Refuse;
        Show(tab, LineFormatter::FormatActionLine(NickInUse(context), L"* " + action));
        return InputOutcome::Clear;
    }

    // "bob hi": the target before the first blank, the text after it.
    InputOutcome Notice(const std::wstring& argument) {
        size_t blank = argument.find(L' ');
        if (blank == std::wstring::npos || blank + 1 >= argument.size()) return InputOutcome::Refuse;
        std::wstring target = argument.substr(0, blank);
        std::wstring text = argument.substr(blank + 1);
        if (!Sent([&] { return context.session.SendNotice(Narrow(target).c_str(), Narrow(text).c_str()); }))
            return InputOutcome::Refuse;
        Show(tab, LineFormatter::FormatNoticeLine(target, text, true));
        return InputOutcome::Clear;
    }

    // A name without "#" closes the query tab of that name, if there is one;
    // "System" is never closed this way.
    InputOutcome Part(const std::wstring& name) {
        if (name[0] != L'#' && context.tabs.FindTab(name) > 0) {
            context.tabs.RemoveTab(name);
            context.tabs.ActivateTab(SYSTEM_TAB);
            return InputOutcome::Clear;
        }
        // The channel's tab closes when the server confirms the part.
        std::string channel = Narrow(WithChannelPrefix(name));
        return SentOrRefused(Sent([&] { return context.session.SendPart(channel.c_str()); }));
    }

    InputOutcome Query(const std::wstring& nick) {
        if (nick[0] == L'#') return InputOutcome::Refuse;
        if (context.tabs.count >= MAX_TABS) return TooManyTabs(nick);
        context.tabs.AddTab(nick);
        context.tabs.ActivateTab(nick);
        Show(nick, LineFormatter::FormatInfoLine(FormatText(IDS_NOW_TALKING_WITH, nick)));
        return InputOutcome::Clear;
    }

    // The server's TOPIC echo shows the change.
    InputOutcome SetTopic(const std::wstring& text) {
        if (OnSystemTab()) return InputOutcome::Clear;
        return SentOrRefused(
            Sent([&] { return context.session.SendTopic(Narrow(tab).c_str(), Narrow(text).c_str()); }));
    }

    InputOutcome RequestTopic() {
        if (OnSystemTab()) return InputOutcome::Clear;
        if (!Sent([&] { return context.session.QueryTopic(Narrow(tab).c_str()); })) return InputOutcome::Refuse;
        Show(tab, LineFormatter::FormatInfoLine(LoadText(IDS_REQUESTING_TOPIC)));
        return InputOutcome::Clear;
    }

    // The answer comes back as a notice.
    InputOutcome RequestVersion(const std::wstring& nick) {
        if (!Sent([&] { return context.session.SendPrivmsg(Narrow(nick).c_str(), "\x01VERSION\x01"); }))
            return InputOutcome::Refuse;
        Show(tab, LineFormatter::FormatInfoLine(FormatText(IDS_REQUESTING_VERSION, nick)));
        return InputOutcome::Clear;
    }

    InputOutcome TooManyTabs(const std::wstring& name) {
        Show(SYSTEM_TAB, LineFormatter::FormatSysLine(FormatText(IDS_TOO_MANY_CHANNELS, name)));
        return InputOutcome::Keep;
    }

    // Sends only while the window sees the connection up. A formatter returns
    // 1 when not connected and -1 when the line could not go out; a sent line
    // counts at least its CR LF.
    template <typename Formatter>
    bool Sent(Formatter send) const {
        return context.control.IsConnected() && send() > 1;
    }
    std::string Narrow(const std::wstring& text) const { return ToNarrow(text, settings.CodePage); }
    bool OnSystemTab() const { return tab == SYSTEM_TAB; }
    void Show(const std::wstring& name, const std::wstring& html) { context.tabs.AppendLine(name, html); }
    static std::wstring WithChannelPrefix(const std::wstring& name) { return name[0] == L'#' ? name : L"#" + name; }

    PresenterContext& context;
    Settings& settings;
    std::wstring tab;
};

// At most INPUT_LIMIT characters of the input line, never splitting a
// surrogate pair; the rest stays in the line for the next Enter.
std::wstring ReadInput(HWND edit) {
    wchar_t buffer[INPUT_LIMIT + 1] = {};
    int length = GetWindowTextW(edit, buffer, INPUT_LIMIT + 1);
    if (length <= 0) return L"";
    if (static_cast<size_t>(length) == INPUT_LIMIT && IS_HIGH_SURROGATE(buffer[length - 1])) --length;
    return std::wstring(buffer, length);
}

// Takes the characters that were sent out of the input line.
void RemoveSubmitted(HWND edit, size_t length) {
    if (length == 0) return;
    SendMessageW(edit, EM_SETSEL, 0, static_cast<LPARAM>(length));
    SendMessageW(edit, EM_REPLACESEL, FALSE, reinterpret_cast<LPARAM>(L""));
}

void Remember(std::vector<std::wstring>& sentLines, const std::wstring& line) {
    if (sentLines.size() >= SENT_LINES) sentLines.erase(sentLines.begin());
    sentLines.push_back(line);
}

// One line of the text and where the text after it (and its line break) starts.
struct InputPiece {
    std::wstring line;
    size_t end;
};

// A pasted text or a macro may hold line breaks (CR, LF or both): each
// non-empty line is a line of its own. When the text read is only the start
// of the input line's (`cut`), its last line may be cut too: it waits for the
// next Enter, unless it is the only one.
std::vector<InputPiece> SplitAtLineBreaks(const std::wstring& text, bool cut) {
    std::vector<InputPiece> pieces;
    size_t start = 0;
    while (start < text.size()) {
        size_t stop = text.find_first_of(L"\r\n", start);
        if (stop == std::wstring::npos) stop = text.size();
        size_t next = text.find_first_not_of(L"\r\n", stop);
        if (next == std::wstring::npos) next = text.size();
        bool unfinished = cut && stop == text.size() && !pieces.empty();
        if (stop > start && !unfinished) pieces.push_back({text.substr(start, stop - start), next});
        start = next;
    }
    return pieces;
}

}  // namespace

// Lines go in order, each recorded in the history; the first one that cannot
// go stays in the input line with everything after it.
void SubmitInput(PresenterContext& context, HWND inputEdit, std::vector<std::wstring>& sentLines) {
    if (GetWindowTextLengthW(inputEdit) == 0) return;
    std::wstring text = ReadInput(inputEdit);
    std::wstring tab = context.tabs.ActiveTabName();
    if (text.empty() || tab.empty()) return;
    size_t done = text.find_first_not_of(L"\r\n");
    if (done == std::wstring::npos) done = text.size();
    InputOutcome outcome = InputOutcome::Clear;
    bool cut = static_cast<size_t>(GetWindowTextLengthW(inputEdit)) > text.size();
    for (const InputPiece& piece : SplitAtLineBreaks(text, cut)) {
        Remember(sentLines, piece.line);
        context.menus.UpdateLastMessagesMenu();
        SubmittedLine line(context, tab);
        outcome = IsCommandLine(piece.line) ? line.Command(ParseCommandLine(piece.line)) : line.Message(piece.line);
        if (outcome != InputOutcome::Clear) break;
        done = piece.end;
    }
    RemoveSubmitted(inputEdit, done);
    if (outcome == InputOutcome::Refuse) MessageBeep(MB_ICONASTERISK);
}
