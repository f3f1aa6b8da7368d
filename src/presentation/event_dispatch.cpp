// Every completed event goes to the presenter of its kind.
#include "presentation/event_presenters.h"
#include "presentation/presenter_context.h"

namespace {

using Presenter = void (*)(PresenterContext&, IrcEvent&);

void PresentNothing(PresenterContext&, IrcEvent&) {}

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

void PresentEvent(PresenterContext& context, IrcEvent& event) {
    auto kind = static_cast<size_t>(static_cast<int>(event.kind));
    if (kind < sizeof PRESENTERS / sizeof PRESENTERS[0]) PRESENTERS[kind](context, event);
}
