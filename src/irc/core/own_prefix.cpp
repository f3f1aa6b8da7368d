/*
 * Holds our nickname and what is known of the server's user and host for us, all behind one mutex.
 * RelayLength combines them into the worst-case size of the prefix the server puts on our relayed
 * lines, and Forget clears what belonged to the last server.
 */
#include "irc/core/own_prefix.h"

#include <algorithm>

std::string OwnPrefix::Nick() const {
    std::lock_guard<std::mutex> guard(lock);
    return nick;
}

bool OwnPrefix::IsNick(const char* name) const {
    std::lock_guard<std::mutex> guard(lock);
    return name && nick == name;
}

void OwnPrefix::SetNick(const char* newNick) {
    std::lock_guard<std::mutex> guard(lock);
    // A null nick is stored as an empty string.
    nick = newNick ? newNick : "";
}

void OwnPrefix::Forget() {
    std::lock_guard<std::mutex> guard(lock);
    user.clear();
    host.clear();
    userKnown = hostKnown = false;
    nickLength = DEFAULT_NICK_LENGTH;
}

void OwnPrefix::SetNickLength(std::size_t length) {
    // The range is checked before the lock because it needs no shared state.
    if (length == 0 || length > MAX_NICK_LENGTH) return;
    std::lock_guard<std::mutex> guard(lock);
    nickLength = length;
}

void OwnPrefix::LearnUser(std::string_view newUser) {
    std::lock_guard<std::mutex> guard(lock);
    user = newUser;
    userKnown = true;
}

void OwnPrefix::LearnHost(std::string_view newHost) {
    std::lock_guard<std::mutex> guard(lock);
    host = newHost;
    hostKnown = true;
}

std::size_t OwnPrefix::RelayLength() const {
    std::lock_guard<std::mutex> guard(lock);
    // Once the server has shown us our prefix it relays with our current nick;
    // before that it may know us by a nick it shortened or changed.
    std::size_t nickPart = userKnown && hostKnown ? nick.size() : std::max(nickLength, nick.size());
    std::size_t userPart = userKnown ? user.size() : MAX_USER_LENGTH;
    std::size_t hostPart = hostKnown ? host.size() : MAX_HOST_LENGTH;
    // With nick "zelto" and nothing learned, the prefix is 1 + 30 + 1 + 10 + 1 + 63 + 1 = 107
    // bytes.
    return 1 + nickPart + 1 + userPart + 1 + hostPart + 1;  // ":" "!" "@" " "
}
