// The start and end of a connection: the lines in the System tab, the menus,
// the rejoining of the open tabs, and the automatic reconnection.
#include "base/code_page.h"
#include "base/string_table.h"
#include "presentation/event_presenters.h"
#include "presentation/line_formatter.h"
#include "presentation/presenter_support.h"
#include "resource_ids.h"

using LF = LineFormatter;

void RejoinChannels(PresenterContext& context) {
    const ChatTabs& tabs = context.tabs;
    for (unsigned i = 1; i < tabs.count; ++i)
        context.session.SendJoin(ToNarrow(tabs.TabName(i), context.settings.CodePage).c_str());
}

namespace {

// A "CodePage" the system lacks was put right when the settings were loaded:
// the user hears of it once.
void TellReplacedCodePage(PresenterContext& context) {
    uint32_t replaced = context.settings.replacedCodePage;
    if (!replaced) return;
    AppendToSystem(context, LF::FormatSysLine(FormatText(IDS_CODE_PAGE_REPLACED, replaced)));
    context.settings.replacedCodePage = 0;
}

}  // namespace

// Delivered when the server welcomes us (001); the parser has taken the nick
// it welcomed us with as ours.
void PresentConnected(PresenterContext& context, IrcEvent&) {
    if (!context.control.Connected()) return;
    context.nickInUse = ToWide(context.session.Nick(), context.settings.CodePage);
    AppendToSystem(context, LF::FormatSysLine(LoadText(IDS_CONNECTED)));
    TellReplacedCodePage(context);
    MessageBeep(MB_OK);
    context.menus.UpdateMenus();
    RejoinChannels(context);
}

// Delivered when an attempt failed or a connection ended unasked.
void PresentConnectionEnded(PresenterContext& context, IrcEvent&) {
    if (!context.control.Ended()) AppendToSystem(context, LF::FormatSysLine(LoadText(IDS_GIVEN_UP)));
    context.menus.UpdateMenus();
}
