#pragma once
// The presenters of the IRC events: each turns one completed event into lines
// in the right tabs, opens or closes tabs, or moves the connection state.
// They run on the window thread while the connection thread waits for the
// delivery to return.
#include "irc/core/irc_event.h"

struct PresenterContext;

// Hands a completed event to the presenter of its kind; unknown kinds are ignored.
void PresentEvent(PresenterContext& context, IrcEvent& event);

// Channel events.
void PresentJoin(PresenterContext& context, IrcEvent& event);
void PresentPart(PresenterContext& context, IrcEvent& event);
void PresentQuit(PresenterContext& context, IrcEvent& event);
void PresentKick(PresenterContext& context, IrcEvent& event);
void PresentNickChange(PresenterContext& context, IrcEvent& event);
void PresentTopic(PresenterContext& context, IrcEvent& event);
void PresentTopicReply(PresenterContext& context, IrcEvent& event);

// Messages and notices.
void PresentPrivMsg(PresenterContext& context, IrcEvent& event);
void PresentNotice(PresenterContext& context, IrcEvent& event);

// Server text.
void PresentStatus(PresenterContext& context, IrcEvent& event);
void PresentMotdSeparator(PresenterContext& context, IrcEvent& event);
void PresentMotdLine(PresenterContext& context, IrcEvent& event);
void PresentListStart(PresenterContext& context, IrcEvent& event);
void PresentListEntry(PresenterContext& context, IrcEvent& event);
void PresentListEnd(PresenterContext& context, IrcEvent& event);

// Connection state.
// Sends JOIN for every tab after "System", query tabs included.
void RejoinChannels(PresenterContext& context);
void PresentConnected(PresenterContext& context, IrcEvent& event);
void PresentConnectionEnded(PresenterContext& context, IrcEvent& event);
