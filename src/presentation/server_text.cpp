// Server text for the System tab: the connecting line, lines no handler took,
// the message of the day and the channel list.
#include <utility>

#include "base/code_page.h"
#include "base/string_table.h"
#include "presentation/event_presenters.h"
#include "presentation/line_formatter.h"
#include "presentation/presenter_support.h"
#include "resource_ids.h"

using LF = LineFormatter;

namespace {
// Replies shorter than this carry no line worth showing.
constexpr size_t MIN_REPLY_LENGTH = 3;
}  // namespace

// text "* Connecting to server..." from the thread, or rawText "Welcome to the network"
// from   :server 001 me :Welcome to the network   (no handler took it)
void PresentStatus(PresenterContext& context, IrcEvent& event) {
    std::wstring text = event.text;
    if (text.empty() && event.rawText) text = ToWide(std::string(event.rawText), context.settings.CodePage);
    if (!text.empty()) AppendToSystem(context, LF::FormatSysLine(text));
}

// :server 375 me :- server Message of the Day -   and   :server 376 me :End of MOTD
void PresentMotdSeparator(PresenterContext& context, IrcEvent&) { AppendToSystem(context, LF::FormatSysLine(L"--------")); }

// :server 372 me :- Welcome   text "me :- Welcome"
void PresentMotdLine(PresenterContext& context, IrcEvent& event) {
    const std::wstring& text = event.text;
    if (text.size() < MIN_REPLY_LENGTH) return;
    size_t colon = text.find(L':');
    AppendToSystem(context, LF::FormatSysLine(colon == std::wstring::npos ? text : text.substr(colon + 1)));
}

// :server 321 me Channel :Users Name
void PresentListStart(PresenterContext& context, IrcEvent&) {
    AppendToSystem(context, LF::FormatInfoLine(LoadText(IDS_LISTING_CHANNELS)));
}

// :server 322 me #chan 12 :Chat about things   text "me #chan 12 :Chat about things" -> "#chan 12 (Chat about things)"
void PresentListEntry(PresenterContext& context, IrcEvent& event) {
    const std::wstring& text = event.text;
    if (text.size() < MIN_REPLY_LENGTH) return;
    size_t blank = text.find(L' ');
    size_t start = blank == std::wstring::npos ? 0 : blank + 1;
    size_t colon = text.find(L':');
    size_t end = colon == std::wstring::npos ? text.size() : colon;
    size_t topicStart = colon == std::wstring::npos ? text.size() : colon + 1;
    std::wstring entry;
    entry.reserve(text.size() + 2);
    if (end > start) entry.append(text, start, end - start);
    if (topicStart < text.size()) entry.append(L"(").append(text, topicStart).append(L")");
    AppendToSystem(context, LF::FormatInfoLine(std::move(entry)));
}

// :server 323 me :End of LIST
void PresentListEnd(PresenterContext& context, IrcEvent&) { AppendToSystem(context, LF::FormatInfoLine(LoadText(IDS_END_OF_LIST))); }
