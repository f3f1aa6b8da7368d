#pragma once
// A shorter way for events from the connection thread to the window thread
// while the window thread is busy taking them anyway, or idle in its loop. Each sent window message
// costs several round trips to the window server under some platforms, which
// caps a flood of lines far below what the view can show. After handling an
// event sent from another thread, the window thread releases the sender and
// waits a moment on a slot of its own for the next event; a sender that finds
// it waiting hands the event over there and waits until it is handled, so the
// window still handles every event synchronously, one at a time and in order,
// through its own window procedure. Whenever the window thread has anything
// else to do (input, timers, painting, posted messages) or no event comes, it
// goes back to its message loop and events go as sent messages again.
#include <windows.h>

#include "irc/core/irc_event.h"

// Sender side, for a window of another thread: hands the event to that
// thread if it is waiting in ServeHandedEvents, and returns once the window
// has handled eventMessage with it. Returns false, having done nothing, when no
// thread is waiting; the caller then sends the message. Callers hand over one
// event at a time.
bool TryHandEvent(HWND window, UINT eventMessage, IrcEvent& event);

// Window thread, at the end of handling a message sent from another thread:
// replies to the sender, then handles handed events (each sent to its window
// from this thread) until none comes for a moment or other messages wait.
// Does nothing when the message came from this thread, while serving, or for
// a lone event (the previous call was a while ago): events come one by one
// then, and the hand-over would only add work to each.
void ServeHandedEvents();

// Window thread, in its own message loop once no message waits: sleeps until
// a message comes or the connection thread hands an event over, which it then
// handles (each sent to its window from this thread) before returning true;
// false when a message came. A lone event costs neither thread a window
// message this way: a sender that finds the thread sleeping here hands the
// event over and wakes it. Modal loops do not come here; events then go as
// sent messages.
bool WaitForMessageOrEvent();
