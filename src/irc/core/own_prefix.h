#pragma once
// Our own nickname and what the server puts in front of every line it relays
// from us, ":nick!user@host ". The user and host are learned from what the
// server shows us (our JOIN echo, a 396 reply, a 001 welcome ending in
// nick!user@host); until then the longest the server allows stands in.
// The connection thread learns while the window thread measures before it
// sends, so every operation takes the one lock.
#include <cstddef>
#include <mutex>
#include <string>
#include <string_view>

class OwnPrefix {
public:
    static constexpr std::size_t DEFAULT_NICK_LENGTH = 30;
    static constexpr std::size_t MAX_USER_LENGTH = 10;
    static constexpr std::size_t MAX_HOST_LENGTH = 63;
    // A NICKLEN above this is not believed: it would leave no room for text.
    static constexpr std::size_t MAX_NICK_LENGTH = 255;

    std::string Nick() const;
    bool IsNick(const char* name) const;
    void SetNick(const char* nick);
    // A new connection: the user, host and nick length of the last server go.
    void Forget();

    // From 005 NICKLEN=n; 0 or a length above MAX_NICK_LENGTH is ignored.
    void SetNickLength(std::size_t length);
    void LearnUser(std::string_view user);
    void LearnHost(std::string_view host);

    // The bytes of ":nick!user@host " as the server will write it for us.
    std::size_t RelayLength() const;

private:
    mutable std::mutex lock;
    std::string nick;
    std::string user, host;
    bool userKnown = false, hostKnown = false;
    std::size_t nickLength = DEFAULT_NICK_LENGTH;
};
