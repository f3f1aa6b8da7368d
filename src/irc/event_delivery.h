#pragma once
// Hands IrcEvents from the connection thread to the window thread and
// completes them there.
#include <windows.h>

#include "irc/core/irc_event.h"

// Longest text, in UTF-16 units, that completion puts into one field.
constexpr size_t EVENT_FIELD_MAX_UNITS = 4096;

// Sends the event to the window synchronously (wParam 0, lParam the event's
// address) and returns once the window has handled it. Events from several
// threads are handed over one at a time, each in the order its thread sent it.
// While the window thread waits on its hand-over slot the event goes there
// instead of through the message queue (event_hand_over.h).
void DeliverEvent(HWND window, UINT eventMessage, IrcEvent& event);

// On the window thread: converts the 8-bit origin and text of an event that
// arrived with a header into its UTF-16 fields, from the server's code page.
// A field whose conversion fails keeps its value. Returns false for a kind no
// event carries (17, or out of range): such an event is not to be presented.
bool CompleteEvent(IrcEvent& event, unsigned codePage);
