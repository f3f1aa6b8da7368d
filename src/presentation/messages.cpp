// Channel and private messages, actions, the answer to a version request and
// received notices.
#include "base/code_page.h"
#include "base/string_table.h"
#include "presentation/event_presenters.h"
#include "presentation/line_formatter.h"
#include "presentation/new_message_sound.h"
#include "presentation/presenter_support.h"
#include "presentation/version_answer.h"
#include "resource_ids.h"

using LF = LineFormatter;

namespace {

constexpr wchar_t CTCP_DELIMITER = L'\x01';
const std::wstring ACTION_MARKER = L"\x01" L"ACTION ";
const std::wstring VERSION_MARKER = L"\x01" L"VERSION";

bool StartsWith(const std::wstring& text, const std::wstring& marker) {
    return text.compare(0, marker.size(), marker) == 0;
}

// "\x01ACTION waves\x01" -> "* waves"
std::wstring ActionText(std::wstring text) {
    text.erase(0, ACTION_MARKER.size());
    if (!text.empty() && text.back() == CTCP_DELIMITER) text.pop_back();
    return L"* " + text;
}

void PresentChannelMessage(PresenterContext& context, const IrcEvent& event, const std::wstring& text) {
    std::wstring line = StartsWith(text, ACTION_MARKER) ? LF::FormatActionLine(event.nick, ActionText(text))
                                                        : LF::FormatMessageLine(event.nick, text);
    context.tabs.AppendLine(event.target, line);
    PlayNewMessageSound(context.settings);
}

// The query tab of the sender, opened on the first message while there is room;
// without room, or without a sender's name, the message goes to the System tab.
std::wstring QueryTabFor(PresenterContext& context, const std::wstring& nick) {
    if (context.tabs.FindTab(nick) >= 0) return nick;
    if (context.tabs.count >= MAX_TABS || nick.empty()) return SYSTEM_TAB;
    context.tabs.AddTab(nick);
    context.tabs.ActivateTab(nick);
    context.tabs.AppendLine(nick, LF::FormatInfoLine(FormatText(IDS_NOW_TALKING_WITH, nick)));
    return nick;
}

void PresentPrivateMessage(PresenterContext& context, const IrcEvent& event, const std::wstring& text) {
    if (StartsWith(text, VERSION_MARKER)) {
        // Addressed to the sender's nick exactly as it came on the wire.
        if (event.header && event.header->nick) {
            std::string answer = ToNarrow(VersionAnswerNotice(), context.settings.CodePage);
            context.session.SendNotice(event.header->nick, answer.c_str());
        }
        return;
    }
    context.tabs.AppendLine(QueryTabFor(context, event.nick), LF::FormatMessageLine(event.nick, text));
    PlayNewMessageSound(context.settings);
}

}  // namespace

// :bob!b@host PRIVMSG #chan :hi   target "#chan" (or our nick, or another), text ":hi"
void PresentPrivMsg(PresenterContext& context, IrcEvent& event) {
    if (event.target.empty()) return;
    std::wstring text = event.text;
    DropFirstCharacter(text);
    if (event.target[0] == L'#') {
        PresentChannelMessage(context, event, text);
    } else if (IsOwnNick(context, event.target)) {
        PresentPrivateMessage(context, event, text);
    } else {
        // Sent to someone else, for instance to a nick we no longer use.
        AppendToSystem(context, LF::FormatInfoLine(event.nick + L":" + text));
        PlayNewMessageSound(context.settings);
    }
}

// :bob!b@host NOTICE me :hello   text ":hello";  NOTICE AUTH :*** Looking up...   text "AUTH :*** Looking up..."
void PresentNotice(PresenterContext& context, IrcEvent& event) {
    std::wstring text = event.text;
    DropFirstCharacter(text);
    // "\x01VERSION SomeClient 1.0\x01": the answer starts after the marker and one blank.
    constexpr size_t ANSWER_START = 9;
    if (text.size() > ANSWER_START && StartsWith(text, VERSION_MARKER)) {
        std::wstring answer = text.substr(ANSWER_START, text.size() - ANSWER_START - 1);
        if (!answer.empty()) AppendToSystem(context, LF::FormatInfoLine(FormatText(IDS_IS_USING, event.nick, answer)));
        return;
    }
    AppendToSystem(context, LF::FormatNoticeLine(event.nick, text, false));
}
