#pragma once
// Which nick is on which channel, as learned from names replies, JOIN, PART,
// QUIT and NICK. The connection thread changes it while the window thread reads
// it, so every operation takes the list's lock; none calls out while holding it.
#include <mutex>
#include <optional>
#include <string>
#include <vector>

struct ChannelMember {
    std::string nick;
    std::string channel;
    bool operator==(const ChannelMember& other) const {
        return nick == other.nick && channel == other.channel;
    }
};

class MemberList {
public:
    // Not started until the first names reply of a connection.
    void Clear();
    void Start();
    bool IsStarted() const;
    // Appends unless the pair is already listed or the list is not started.
    void Add(const std::string& nick, const std::string& channel);
    void RemoveFirst(const std::string& nick, const std::string& channel);
    std::optional<ChannelMember> FirstOf(const std::string& nick) const;
    void Rename(const std::string& oldNick, const std::string& newNick);
    std::vector<std::string> NicksOn(const std::string& channel) const;
    std::vector<std::string> ChannelsOf(const std::string& nick) const;
    std::vector<ChannelMember> Snapshot() const;

private:
    mutable std::mutex lock;
    bool started = false;
    std::vector<ChannelMember> members;
};
