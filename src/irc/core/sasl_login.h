#pragma once
// Logging in to an account with SASL PLAIN while signing on. Asks the server's
// capabilities with CAP LS 302 (sent before NICK and USER, so the server holds
// the sign-on until CAP END), requests sasl when it is offered with PLAIN,
// answers "AUTHENTICATE +" with the credentials and always ends with CAP END:
// a login that fails or is not offered never stops the sign-on, it only leaves
// a System line saying why.
//
// The password leaves this class only inside the AUTHENTICATE lines it returns,
// and is wiped once they are built. Connection thread only.
#include <cstddef>
#include <string>
#include <string_view>

#include "irc/core/irc_message.h"
#include "irc/core/protocol_actions.h"

class SaslLogin {
public:
    // The base64 credentials go out in pieces of this many characters; a lone
    // "+" follows a last piece of exactly this length.
    static constexpr std::size_t CHUNK = 400;

    SaslLogin() = default;
    SaslLogin(const SaslLogin&) = delete;
    SaslLogin& operator=(const SaslLogin&) = delete;
    ~SaslLogin();

    // A new connection: "CAP LS 302" when a user is given, else nothing and the
    // login stays off.
    ProtocolActions Begin(std::string_view user, std::string_view password);
    // A received line while Active(): CAP, AUTHENTICATE and the SASL replies
    // (900-908), and 421/451 for a server that does not know CAP.
    ProtocolActions OnMessage(const IrcMessage& message);
    // The server welcomed us (001) before the login was over.
    ProtocolActions OnWelcome();
    bool Active() const { return state != State::Off; }

private:
    enum class State { Off, Listing, Requesting, Authenticating, Answered };

    ProtocolActions OnCap(const IrcMessage& message);
    ProtocolActions OnCapList(const IrcMessage& message);
    ProtocolActions OnAuthenticate(const IrcMessage& message);
    ProtocolActions OnNumeric(const IrcMessage& message);
    ProtocolActions Credentials();
    ProtocolActions Finish(ProtocolActions actions, bool sendCapEnd);
    void Forget();

    State state = State::Off;
    std::string user;
    std::string password;
    bool plainOffered = false;  // gathered over the lines of a multi-line CAP LS
};
