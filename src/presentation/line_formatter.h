#pragma once
// The HTML fragments of the chat views: one template per kind of line, the
// escaping of variable text and the time stamp. Stateless.
#include <string>

class LineFormatter {
public:
    // "nick (time):" then the text on its own line.
    static std::wstring FormatMessageLine(std::wstring nick, std::wstring text);
    // As a message, the text in the action colour; callers pass "* action".
    static std::wstring FormatActionLine(std::wstring nick, std::wstring text);
    static std::wstring FormatSysLine(std::wstring text);
    static std::wstring FormatInfoLine(std::wstring text);
    // "(time):" then the topic.
    static std::wstring FormatTopicLine(std::wstring text);
    // Arrow "-->" for a notice the user sent (name is the target), "<--" for one
    // received (name is the sender).
    static std::wstring FormatNoticeLine(std::wstring name, std::wstring text, bool outgoing);

    // Replaces " & < > by their entities, each followed by "<spot/>".
    static std::wstring EscapeHtml(std::wstring text);
    // Variable text as the templates show it: escaped, and its IRC formatting
    // codes drawn as <b>, <i>, <u> and <font color="#RRGGBB" bgcolor="#RRGGBB">
    // elements, each closed again within the text.
    static std::wstring FormatIrcText(std::wstring text);
    // Local time in the user's locale, 24-hour, no seconds, no AM/PM marker; at
    // most 18 characters, empty when it does not fit or formatting fails.
    static std::wstring FormatTimeStamp();
};
