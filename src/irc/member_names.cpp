/*
 * Converts the session's nick and channel lists from the server's code page into wide strings for
 * display. The output keeps one entry per name, in the session's order.
 */
#include "irc/member_names.h"

#include "base/code_page.h"

namespace {

constexpr size_t MAX_MEMBER_NAME = 255;

std::vector<std::wstring> Widened(const std::vector<std::string>& names, unsigned codePage) {
    std::vector<std::wstring> result;
    for (const std::string& name : names) {
        std::wstring wide;
        // Each name is converted on its own and capped at MAX_MEMBER_NAME, so an overlong name
        // shortens only its own entry.
        ToWide(name.c_str(), codePage, MAX_MEMBER_NAME, wide);
        result.push_back(std::move(wide));
    }
    return result;
}

}  // namespace

// The session's list arrives by value and is widened whole; an empty list gives an empty result.
std::vector<std::wstring> MembersOfChannel(const IrcSession& session, const char* channel, unsigned codePage) {
    return Widened(session.NicksOnChannel(channel), codePage);
}

std::vector<std::wstring> ChannelsOfNick(const IrcSession& session, const char* nick, unsigned codePage) {
    return Widened(session.ChannelsWithNick(nick), codePage);
}
