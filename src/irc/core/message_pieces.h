#pragma once
// Cuts the text of a PRIVMSG or NOTICE into the pieces it goes out in.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "irc/core/character_boundary.h"

// The texts of the lines `text` goes out in, each at most `room` bytes and cut
// only between characters of the code page. A text that fits is one piece, as
// it is. A CTCP action ("\x01ACTION waves\x01") that does not fit becomes
// several complete actions; any other CTCP that does not fit cannot be cut
// without breaking it. Empty when the text cannot be sent in pieces.
std::vector<std::string> SplitMessageText(const CodePageShape& shape, std::string_view text, std::size_t room);
