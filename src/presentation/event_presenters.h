#pragma once
// The presenters of the IRC events: each turns one completed event into lines
// in the right tabs, opens or closes tabs, or moves the connection state.
// They run on the window thread while the connection thread waits for the
// delivery to return.
#include "irc/core/irc_event.h"

class MainFrame;

// Hands a completed event to the presenter of its kind; unknown kinds are ignored.
void PresentEvent(MainFrame& frame, IrcEvent& event);

// Channel events.
void PresentJoin(MainFrame& frame, IrcEvent& event);
void PresentPart(MainFrame& frame, IrcEvent& event);
void PresentQuit(MainFrame& frame, IrcEvent& event);
void PresentKick(MainFrame& frame, IrcEvent& event);
void PresentNickChange(MainFrame& frame, IrcEvent& event);
void PresentTopic(MainFrame& frame, IrcEvent& event);
void PresentTopicReply(MainFrame& frame, IrcEvent& event);

// Messages and notices.
void PresentPrivMsg(MainFrame& frame, IrcEvent& event);
void PresentNotice(MainFrame& frame, IrcEvent& event);

// Server text.
void PresentStatus(MainFrame& frame, IrcEvent& event);
void PresentMotdSeparator(MainFrame& frame, IrcEvent& event);
void PresentMotdLine(MainFrame& frame, IrcEvent& event);
void PresentListStart(MainFrame& frame, IrcEvent& event);
void PresentListEntry(MainFrame& frame, IrcEvent& event);
void PresentListEnd(MainFrame& frame, IrcEvent& event);

// Connection state.
void PresentConnected(MainFrame& frame, IrcEvent& event);
void PresentConnectionEnded(MainFrame& frame, IrcEvent& event);
