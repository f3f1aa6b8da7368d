#pragma once
// The server's side of one sign-on, from the TCP connect to the welcome (001):
// the SASL login when a SASL user is set, and the alternatives to a refused
// nick. The connection thread feeds it every received line; the window thread
// asks whether we are still signing on (the input line then takes only /nick).
//
// Connection thread:
//   Begin(identity)  after the TCP connect; send its lines before PASS/NICK/USER
//   OnLine(line)     for every received line, before the parser (which writes
//                    into the line); send its lines, show its notices, and
//                    leave a consumed line out of the parser
//   End()            once the connection is closed
// Any thread: Phase(), AwaitsNickFromUser().
#include <atomic>
#include <string>
#include <string_view>

#include "irc/core/nick_fallback.h"
#include "irc/core/protocol_actions.h"
#include "irc/core/sasl_login.h"

enum class SignOnPhase { Idle, SigningOn, SignedOn };

struct SignOnIdentity {
    std::string nick;          // as the user chose it in the settings
    std::string saslUser;      // empty: no login, sign-on exactly as without one
    std::string saslPassword;
};

class SignOnSequence {
public:
    ProtocolActions Begin(const SignOnIdentity& identity);
    ProtocolActions OnLine(std::string_view line);
    void End();

    SignOnPhase Phase() const { return phase.load(); }
    // Every alternative nick was refused: only the user's /nick goes on.
    bool AwaitsNickFromUser() const { return awaitsNick.load(); }

private:
    ProtocolActions OnWelcome();

    std::atomic<SignOnPhase> phase{SignOnPhase::Idle};
    std::atomic<bool> awaitsNick{false};
    bool usesCap = false;  // CAP lines are negotiation only while we asked for them
    SaslLogin login;
    NickFallback nicks;
};
