/*
 * Runs one sign-on: Begin resets the nick fallback and login and sets SigningOn, OnLine routes
 * each received line to them until the welcome (001) sets SignedOn, and End returns to Idle.
 */
#include "irc/core/sign_on_sequence.h"

#include "irc/core/irc_message.h"

ProtocolActions SignOnSequence::Begin(const SignOnIdentity& identity) {
    nicks.Begin(identity.nick);
    awaitsNick = false;
    phase = SignOnPhase::SigningOn;
    usesCap = !identity.saslUser.empty();
    return login.Begin(identity.saslUser, identity.saslPassword);
}

void SignOnSequence::End() {
    login.Begin({}, {});
    awaitsNick = false;
    phase = SignOnPhase::Idle;
}

ProtocolActions SignOnSequence::OnLine(std::string_view line) {
    IrcMessage message = ParseMessage(line);
    const std::string_view command = message.command;
    // 005 is read in every phase, so a nick length the server announces after sign-on is still
    // learned.
    if (command == "005") nicks.LearnNickLength(message);
    ProtocolActions actions;
    // CAP LS 302 also asks for later CAP NEW/DEL notices: none of them is text
    // for the user.
    if (usesCap && command == "CAP") actions.consumed = true;
    // After the welcome only the CAP consumption above still applies.
    if (phase != SignOnPhase::SigningOn) return actions;
    if (command == "001") return OnWelcome();
    if (command == "433" || command == "432" || command == "437") {
        actions.Append(nicks.OnRefused(message));
        // True once the fallback has no alternatives left.
        awaitsNick = nicks.GaveUp();
        return actions;
    }
    actions.Append(login.OnMessage(message));
    return actions;
}

ProtocolActions SignOnSequence::OnWelcome() {
    phase = SignOnPhase::SignedOn;
    awaitsNick = false;
    return login.OnWelcome();
}
