#pragma once
// The System line for a notice of the protocol core (sign-on, link watch): its
// text from the string table, filled with its arguments converted from the
// server's code page.
#include <string>

#include "irc/core/protocol_actions.h"

unsigned NoticeTextId(NoticeKind kind);
std::wstring NoticeText(const Notice& notice, unsigned codePage);
