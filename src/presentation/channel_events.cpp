// Joins, parts, quits, kicks, nick changes and topics, each shown in the tab
// of its channel; a channel without a tab shows nothing.
#include "base/code_page.h"
#include "base/string_table.h"
#include "irc/member_names.h"
#include "presentation/event_presenters.h"
#include "presentation/line_formatter.h"
#include "presentation/presenter_support.h"
#include "resource_ids.h"

using LF = LineFormatter;

// :bob!b@host JOIN #chan   (some servers send JOIN :#chan)   text "#chan"
void PresentJoin(PresenterContext& context, IrcEvent& event) {
    std::wstring channel = WithoutLeadingColon(event.text);
    if (channel.empty()) return;
    if (!IsOwnNick(context, event.nick)) {
        context.tabs.AppendLine(channel, LF::FormatInfoLine(FormatText(IDS_JOINED, event.nick, channel)));
        return;
    }
    // A channel that already has its tab (a rejoin after reconnecting) needs no room.
    if (context.tabs.count < MAX_TABS || context.tabs.FindTab(channel) >= 0) {
        context.tabs.AddTab(channel);
        context.tabs.ActivateTab(channel);
        context.tabs.AppendLine(channel, LF::FormatInfoLine(FormatText(IDS_NOW_TALKING_IN, channel)));
        return;
    }
    context.session.SendPart(ToNarrow(channel, context.settings.CodePage).c_str());
    AppendToSystem(context, LF::FormatSysLine(FormatText(IDS_TOO_MANY_CHANNELS, channel)));
}

namespace {

struct PartParameters {
    std::wstring channel;
    std::wstring reason;
};

// "#chan :see you" -> #chan, "see you";  "#chan" or "#chan " -> #chan;  ":#chan" -> #chan
PartParameters SplitPart(const std::wstring& text) {
    PartParameters part;
    if (text.find(L' ') == std::wstring::npos) {
        part.channel = WithoutLeadingColon(text);
        return part;
    }
    size_t colon = text.find(L':');
    if (colon == std::wstring::npos) {
        part.channel = text.substr(0, text.find_last_not_of(L" \t\r\n") + 1);
        return part;
    }
    part.reason = text.substr(colon + 1);
    if (colon >= 1) part.channel = text.substr(0, colon - 1);
    return part;
}

}  // namespace

// :bob!b@host PART #chan :see you   text "#chan :see you" (or "#chan" alone)
void PresentPart(PresenterContext& context, IrcEvent& event) {
    PartParameters part = SplitPart(event.text);
    if (IsOwnNick(context, event.nick)) {
        // The System tab stays, whatever the server names.
        if (context.tabs.FindTab(part.channel) > 0) context.tabs.RemoveTab(part.channel);
        context.tabs.SelectTab(0);
        return;
    }
    std::wstring where = part.reason.empty() ? part.channel : part.channel + L" (" + part.reason + L")";
    context.tabs.AppendLine(part.channel, LF::FormatInfoLine(FormatText(IDS_LEFT, event.nick, where)));
}

// :bob!b@host QUIT :Leaving   one event per channel bob was on: target "#a", text ":Leaving"
void PresentQuit(PresenterContext& context, IrcEvent& event) {
    std::wstring reason = event.text;
    DropFirstCharacter(reason);
    if (reason.empty()) reason = L" ";
    context.tabs.AppendLine(event.target, LF::FormatInfoLine(FormatText(IDS_QUIT_IRC, event.nick, reason)));
}

// :op!o@host KICK #chan me :flood   text "#chan me :flood" (the reason may be missing)
void PresentKick(PresenterContext& context, IrcEvent& event) {
    const std::wstring& text = event.text;
    size_t blank = text.find(L' ');
    if (blank == std::wstring::npos) return;
    std::wstring channel = text.substr(0, blank);
    std::wstring kicked;
    std::wstring reason;
    size_t colon = text.find(L':');
    if (colon == std::wstring::npos) {
        kicked = text.substr(blank + 1);
    } else {
        if (colon >= 1 && colon - 1 > blank) kicked = text.substr(blank + 1, colon - 1 - (blank + 1));
        reason = text.substr(colon + 1);
    }
    context.tabs.AppendLine(channel, LF::FormatSysLine(FormatText(IDS_KICKED, event.nick, kicked, reason)));
    if (IsOwnNick(context, kicked)) context.tabs.MarkKicked(channel, true);
}

// :bob!b@host NICK :robert   text ":robert" (or "robert")
void PresentNickChange(PresenterContext& context, IrcEvent& event) {
    std::wstring newNick = WithoutLeadingColon(event.text);
    if (newNick.empty()) return;
    Settings& settings = context.settings;
    if (IsOwnNick(context, event.nick)) {
        context.nickInUse = newNick;
        {
            auto guard = settings.lockConnectionFields();
            settings.Nick = newNick;
        }
        settings.save(false);
    }
    std::wstring line = LF::FormatInfoLine(FormatText(IDS_NICK_CHANGED, event.nick, newNick));
    // The member list already carries the new nick when the event arrives.
    unsigned codePage = settings.CodePage;
    for (const std::wstring& channel : ChannelsOfNick(context.session, ToNarrow(newNick, codePage).c_str(), codePage))
        context.tabs.AppendLine(channel, line);
}

// :bob!b@host TOPIC #chan :hello   text "#chan :hello"
void PresentTopic(PresenterContext& context, IrcEvent& event) {
    std::wstring channel;
    std::wstring topic;
    if (!SplitAtTrailingParameter(event.text, channel, topic)) return;
    context.tabs.AppendLine(channel, LF::FormatTopicLine(FormatText(IDS_SETS_TOPIC, event.nick, topic)));
}

// :server 332 me #chan :hello   text "me #chan :hello"
void PresentTopicReply(PresenterContext& context, IrcEvent& event) {
    std::wstring head;
    std::wstring topic;
    if (!SplitAtTrailingParameter(event.text, head, topic)) return;
    size_t hash = head.find(L'#');
    if (hash == std::wstring::npos) return;
    context.tabs.AppendLine(head.substr(hash), LF::FormatTopicLine(FormatText(IDS_CURRENT_TOPIC, topic)));
}
