// The main window's handler of WM_IRC_EVENT: completes the event from its
// 8-bit data and hands it to the presenter of its kind.
#include "app/main_frame.h"
#include "irc/event_delivery.h"
#include "irc/event_hand_over.h"
#include "presentation/event_presenters.h"
#include "presentation/presenter_support.h"

namespace {

using Presenter = void (*)(MainFrame&, IrcEvent&);

void PresentNothing(MainFrame&, IrcEvent&) {}

// Indexed by IrcEventKind; 17 is not assigned.
const Presenter PRESENTERS[] = {
    &PresentJoin,           // 0 Join
    &PresentQuit,           // 1 Quit
    &PresentPrivMsg,        // 2 PrivMsg
    &PresentNotice,         // 3 Notice
    &PresentPart,           // 4 Part
    &PresentNothing,        // 5 Mode
    &PresentKick,           // 6 Kick
    &PresentNickChange,     // 7 NickChange
    &PresentTopic,          // 8 Topic
    &PresentTopicReply,     // 9 TopicReply
    &PresentConnectionEnded,// 10 ConnectionEnded
    &PresentMotdSeparator,  // 11 MotdStart
    &PresentMotdLine,       // 12 MotdLine
    &PresentMotdSeparator,  // 13 MotdEnd
    &PresentListEntry,      // 14 ListEntry
    &PresentListStart,      // 15 ListStart
    &PresentListEnd,        // 16 ListEnd
    &PresentNothing,        // 17
    &PresentConnected,      // 18 Connected
    &PresentStatus,         // 19 Status
};

}  // namespace

void PresentEvent(MainFrame& frame, IrcEvent& event) {
    auto kind = static_cast<size_t>(static_cast<int>(event.kind));
    if (kind < sizeof PRESENTERS / sizeof PRESENTERS[0]) PRESENTERS[kind](frame, event);
}

LRESULT MainFrame::OnIrcEvent(WPARAM, LPARAM lParam) {
    auto* event = reinterpret_cast<IrcEvent*>(lParam);
    if (!event) return 0;
    if (CompleteEvent(*event, SettingsOf(*this).CodePage)) PresentEvent(*this, *event);
    // Lets the connection thread go on with the next line at once.
    Sleep(0);
    ServeHandedEvents();
    return 0;
}
