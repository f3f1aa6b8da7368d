/*
 * Runs the SASL PLAIN part of sign-on as a state machine: Off, then Listing (CAP LS), Requesting
 * (CAP REQ), Authenticating, and Answered. Every negotiation line returns actions marked consumed,
 * and Finish sends CAP END when needed, returns to Off and wipes the credentials on each ending
 * path.
 */
#include "irc/core/sasl_login.h"

#include <algorithm>

#include "irc/core/base64.h"

namespace {

// Overwrites the bytes before releasing them, so a secret does not linger in
// freed memory.
void Wipe(std::string& secret) {
    // Writes go through a volatile pointer so the zeroing stores are not optimised away before the
    // buffer is released.
    volatile char* bytes = secret.data();
    for (std::size_t i = 0; i < secret.size(); ++i) bytes[i] = 0;
    secret.clear();
    secret.shrink_to_fit();
}

bool IsOneOf(std::string_view word, std::initializer_list<std::string_view> words) {
    return std::find(words.begin(), words.end(), word) != words.end();
}

// Calls `visit` with each blank-separated word of `list`.
template <typename Visit>
void ForEachWord(std::string_view list, Visit visit) {
    while (!list.empty()) {
        // Doubled blanks give zero-length words, which are skipped instead of visited.
        std::size_t end = std::min(list.find(' '), list.size());
        if (end > 0) visit(list.substr(0, end));
        list.remove_prefix(std::min(end + 1, list.size()));
    }
}

// "sasl", or "sasl=PLAIN,EXTERNAL" (CAP 302 lists the mechanisms): PLAIN usable?
bool OffersPlain(std::string_view capability) {
    std::size_t equals = capability.find('=');
    // Only a capability named exactly "sasl" counts, so "saslx" fails. A bare "sasl" lists no
    // mechanisms and is taken to allow PLAIN.
    if (capability.substr(0, equals) != "sasl") return false;
    if (equals == std::string_view::npos) return true;
    std::string_view mechanisms = capability.substr(equals + 1);
    while (true) {
        std::size_t comma = mechanisms.find(',');
        // "sasl=EXTERNAL" returns false, and "sasl=PLAIN,EXTERNAL" returns true on its first
        // entry.
        if (mechanisms.substr(0, comma) == "PLAIN") return true;
        if (comma == std::string_view::npos) return false;
        mechanisms.remove_prefix(comma + 1);
    }
}

Notice Unavailable() { return {NoticeKind::LoginUnavailable, {}}; }

// A line of the negotiation: kept from the parser, whatever it asks for.
ProtocolActions Taken(std::vector<std::string> send = {}, std::vector<Notice> notices = {}) {
    return {std::move(send), std::move(notices), true, false};
}

}  // namespace

SaslLogin::~SaslLogin() { Forget(); }

void SaslLogin::Forget() {
    Wipe(user);
    Wipe(password);
}

ProtocolActions SaslLogin::Begin(std::string_view newUser, std::string_view newPassword) {
    Forget();
    plainOffered = false;
    // An empty user means no login is attempted, and the previous credentials are already wiped.
    state = newUser.empty() ? State::Off : State::Listing;
    if (!Active()) return {};
    user = newUser;
    password = newPassword;
    ProtocolActions actions;
    actions.send.push_back("CAP LS 302");
    return actions;
}

ProtocolActions SaslLogin::OnMessage(const IrcMessage& message) {
    if (!Active()) return {};
    if (message.command == "CAP") return OnCap(message);
    if (message.command == "AUTHENTICATE") return OnAuthenticate(message);
    return OnNumeric(message);
}

ProtocolActions SaslLogin::OnWelcome() {
    if (!Active()) return {};
    ProtocolActions actions;
    actions.notices.push_back(Unavailable());
    // No CAP END goes out here, only the notice that no login happened.
    return Finish(std::move(actions), false);
}

// :srv CAP * LS * :multi-prefix sasl=PLAIN,EXTERNAL   (more lines follow)
// :srv CAP * LS :away-notify
// :srv CAP * ACK :sasl
// :srv CAP * NAK :sasl
ProtocolActions SaslLogin::OnCap(const IrcMessage& message) {
    std::string_view subcommand = message.Param(1);
    if (subcommand == "LS" && state == State::Listing) return OnCapList(message);
    if (state != State::Requesting) return Taken();
    // A NAK still ends with CAP END so the sign-on continues without a login.
    if (subcommand == "NAK") return Finish(Taken({}, {Unavailable()}), true);
    if (subcommand != "ACK") return Taken();
    bool acknowledged = false;
    ForEachWord(message.Trailing(), [&](std::string_view word) { acknowledged |= word == "sasl"; });
    if (!acknowledged) return Taken();
    state = State::Authenticating;
    return Taken({"AUTHENTICATE PLAIN"});
}

ProtocolActions SaslLogin::OnCapList(const IrcMessage& message) {
    ForEachWord(message.Trailing(), [this](std::string_view word) { plainOffered |= OffersPlain(word); });
    // A continued LS line has the form "* LS * :caps", four parameters with "*" third. The last
    // line has three, and only then is the gathered plainOffered acted on.
    bool more = message.params.size() >= 4 && message.Param(2) == "*";
    if (more) return Taken();
    if (!plainOffered) return Finish(Taken({}, {Unavailable()}), true);
    state = State::Requesting;
    return Taken({"CAP REQ :sasl"});
}

// AUTHENTICATE +
// AUTHENTICATE :+     (inspircd)
ProtocolActions SaslLogin::OnAuthenticate(const IrcMessage& message) {
    if (state != State::Authenticating) return Taken();
    // Any challenge other than "+" is answered with "AUTHENTICATE *", which aborts the exchange.
    // The state stays Authenticating until a numeric ends it.
    if (message.Param(0) != "+") return Taken({"AUTHENTICATE *"});
    state = State::Answered;
    return Credentials();
}

// "user\0user\0password" in base64, cut into CHUNK-sized AUTHENTICATE lines.
ProtocolActions SaslLogin::Credentials() {
    std::string plain = user + '\0' + user + '\0' + password;
    std::string encoded = Base64(plain);
    Wipe(plain);
    Forget();
    ProtocolActions actions = Taken();
    for (std::size_t at = 0; at < encoded.size(); at += CHUNK)
        actions.send.push_back("AUTHENTICATE " + encoded.substr(at, CHUNK));
    // An exact multiple of CHUNK needs the lone "+" to mark the end. A 600-character encoding goes
    // out as 400 + 200 with no "+", while an 800-character one goes out as 400 + 400 + "+".
    if (encoded.size() % CHUNK == 0) actions.send.push_back("AUTHENTICATE +");
    Wipe(encoded);
    return actions;
}

// :srv 421 * CAP :Unknown command
// :srv 903 zelto :SASL authentication successful
// :srv 904 zelto :SASL authentication failed
ProtocolActions SaslLogin::OnNumeric(const IrcMessage& message) {
    std::string_view code = message.command;
    // A server that rejects CAP itself is not holding the sign-on, so no CAP END is sent.
    if (IsOneOf(code, {"421", "451"}) && message.Param(1) == "CAP" && state == State::Listing)
        return Finish(Taken({}, {Unavailable()}), false);
    if (IsOneOf(code, {"903", "907"})) return Finish({}, true);
    // Other numerics return default actions that are not consumed, so the parser still sees them.
    if (!IsOneOf(code, {"902", "904", "905", "906", "908"})) return {};
    std::string reason = message.TextFrom(1);
    // When the server gives no text, the numeric code itself becomes the reason.
    if (reason.empty()) reason = std::string(code);
    return Finish(Taken({}, {{NoticeKind::LoginFailed, {reason}}}), true);
}

ProtocolActions SaslLogin::Finish(ProtocolActions actions, bool sendCapEnd) {
    if (sendCapEnd) actions.send.push_back("CAP END");
    state = State::Off;
    // The credentials are wiped on every finish, including ones that never reached Credentials.
    Forget();
    return actions;
}
