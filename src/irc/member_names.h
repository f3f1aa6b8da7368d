#pragma once
// The member list's names as the window shows them: converted from the
// server's code page, each at most 255 UTF-16 units.
#include <string>
#include <vector>

#include "irc/core/irc_session.h"

// The nicks on `channel`, in list order.
std::vector<std::wstring> MembersOfChannel(const IrcSession& session, const char* channel, unsigned codePage);
// The channels `nick` is on, in list order.
std::vector<std::wstring> ChannelsOfNick(const IrcSession& session, const char* nick, unsigned codePage);
