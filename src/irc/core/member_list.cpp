/*
 * Keeps a vector of nick and channel pairs under one mutex; each operation locks for its whole
 * body, and queries return copies, so callers use the results after the lock is released. Clear
 * also unstarts the list, so Add ignores pairs until the next Start.
 */
#include "irc/core/member_list.h"

#include <algorithm>

void MemberList::Clear() {
    std::lock_guard<std::mutex> guard(lock);
    members.clear();
    started = false;
}

void MemberList::Start() {
    std::lock_guard<std::mutex> guard(lock);
    started = true;
}

bool MemberList::IsStarted() const {
    std::lock_guard<std::mutex> guard(lock);
    return started;
}

void MemberList::Add(const std::string& nick, const std::string& channel) {
    std::lock_guard<std::mutex> guard(lock);
    ChannelMember member{nick, channel};
    // An unstarted list takes nothing, and a pair that is already listed is not added again, so
    // one RemoveFirst takes a pair off completely.
    if (!started || std::find(members.begin(), members.end(), member) != members.end()) return;
    members.push_back(std::move(member));
}

void MemberList::RemoveFirst(const std::string& nick, const std::string& channel) {
    std::lock_guard<std::mutex> guard(lock);
    auto found = std::find(members.begin(), members.end(), ChannelMember{nick, channel});
    if (found != members.end()) members.erase(found);
}

// Returns a copy, so a caller can deliver an event for the entry and then remove it without
// holding the lock.
std::optional<ChannelMember> MemberList::FirstOf(const std::string& nick) const {
    std::lock_guard<std::mutex> guard(lock);
    for (const ChannelMember& member : members)
        if (member.nick == nick) return member;
    return std::nullopt;
}

void MemberList::Rename(const std::string& oldNick, const std::string& newNick) {
    std::lock_guard<std::mutex> guard(lock);
    for (ChannelMember& member : members)
        if (member.nick == oldNick) member.nick = newNick;
    // A rename onto a nick already listed on a channel would list it twice:
    // the first entry of the new nick on each channel stays. Only entries of
    // the new nick are compared, so a rename costs one pass over the list.
    std::vector<std::string> channelsOfNewNick;
    size_t kept = 0;
    // Compacts in place: kept counts the retained entries, and each retained one moves down to
    // that slot. With (a,#x), (b,#x), (b,#y) and a renamed to b, the second (b,#x) is dropped and
    // two entries remain.
    for (size_t i = 0; i < members.size(); ++i) {
        if (members[i].nick == newNick) {
            const std::string& channel = members[i].channel;
            if (std::find(channelsOfNewNick.begin(), channelsOfNewNick.end(), channel) != channelsOfNewNick.end())
                continue;
            channelsOfNewNick.push_back(channel);
        }
        if (kept != i) members[kept] = std::move(members[i]);
        ++kept;
    }
    members.resize(kept);
}

// Nicks come out in list order, which is the order they were added.
std::vector<std::string> MemberList::NicksOn(const std::string& channel) const {
    std::lock_guard<std::mutex> guard(lock);
    std::vector<std::string> nicks;
    for (const ChannelMember& member : members)
        if (member.channel == channel) nicks.push_back(member.nick);
    return nicks;
}

std::vector<std::string> MemberList::ChannelsOf(const std::string& nick) const {
    std::lock_guard<std::mutex> guard(lock);
    std::vector<std::string> channels;
    for (const ChannelMember& member : members)
        if (member.nick == nick) channels.push_back(member.channel);
    return channels;
}

// Copies the whole list while holding the lock.
std::vector<ChannelMember> MemberList::Snapshot() const {
    std::lock_guard<std::mutex> guard(lock);
    return members;
}
