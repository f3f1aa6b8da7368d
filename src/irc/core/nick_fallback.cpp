/*
 * Picks replacement nicknames while signing on. Begin resets the attempt state, OnRefused answers
 * each refusal with the next underscore alternative or gives up after ALTERNATIVES tries, and
 * LearnNickLength keeps the NICKLEN that Alternative trims to.
 */
#include "irc/core/nick_fallback.h"

#include <charconv>

void NickFallback::Begin(std::string_view chosenNick) {
    chosen = chosenNick;
    attempt = chosen;
    tried = 0;
    gaveUp = false;
}

std::string NickFallback::Alternative(std::size_t underscores) const {
    // The chosen nick is trimmed so that nick plus underscores fits. With "longnickname", NICKLEN
    // 9 and 3 underscores, kept is 6 and the result is "longni___".
    std::size_t kept = nickLength > underscores ? nickLength - underscores : 0;
    return chosen.substr(0, kept) + std::string(underscores, '_');
}

ProtocolActions NickFallback::OnRefused(const IrcMessage& message) {
    // With three or more parameters ("* zelto :reason"), the refused nick is the second one.
    // Otherwise the reply names no nick, so the last one sent is reported.
    bool namesNick = message.params.size() >= 3;
    std::string refused = namesNick ? std::string(message.Param(1)) : attempt;
    std::string reason = message.TextFrom(namesNick ? 2 : 1);
    ProtocolActions actions;
    actions.consumed = true;
    // Once tried reaches ALTERNATIVES, every further refusal only repeats the NoNickFree notice
    // and sends nothing.
    if (tried == ALTERNATIVES) {
        gaveUp = true;
        actions.notices.push_back({NoticeKind::NoNickFree, {refused, reason}});
        return actions;
    }
    attempt = Alternative(++tried);
    actions.send.push_back("NICK " + attempt);
    actions.notices.push_back({NoticeKind::NickRefused, {refused, reason, attempt}});
    return actions;
}

void NickFallback::LearnNickLength(const IrcMessage& message) {
    constexpr std::string_view KEY = "NICKLEN=";
    for (std::size_t index = 1; index + 1 < message.params.size(); ++index) {
        std::string_view token = message.params[index];
        if (token.substr(0, KEY.size()) != KEY) continue;
        std::string_view digits = token.substr(KEY.size());
        std::size_t length = 0;
        auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), length);
        // Only a positive number made wholly of digits replaces the length, so "NICKLEN=" or
        // "NICKLEN=9x" keeps the old value.
        if (error == std::errc() && end == digits.data() + digits.size() && length > 0) nickLength = length;
    }
}
