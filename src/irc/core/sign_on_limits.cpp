/*
 * Checks sign-on values before anything is sent: nick and user by characters in the server's code
 * page, full name and password by the bytes of their whole line. The first failing check is
 * returned.
 */
#include "irc/core/sign_on_limits.h"

#include <string_view>

#include "irc/core/outgoing_line.h"

namespace {

// The fixed bytes of "USER user * 0 :full name\r\n" and "PASS pw\r\n".
constexpr std::size_t USER_LINE_FRAME = sizeof "USER " - 1 + sizeof " * 0 :" - 1 + 2;
// The USER frame comes to 5 + 6 + 2 = 13 bytes and this one to 5 + 2 = 7, CR LF included.
constexpr std::size_t PASS_LINE_FRAME = sizeof "PASS " - 1 + 2;

std::size_t Characters(const CodePageShape& shape, std::string_view text) {
    return CountCharacters(shape, text.data(), text.size());
}

}  // namespace

SignOnProblem FindSignOnProblem(const CodePageShape& shape, const char* nick, const char* user,
                                const char* fullName, const char* password) {
    std::string_view userText = ArgumentText(user);
    if (Characters(shape, ArgumentText(nick)) > MAX_NICK_CHARACTERS) return SignOnProblem::NickTooLong;
    if (Characters(shape, userText) > MAX_USER_CHARACTERS) return SignOnProblem::UserTooLong;
    if (USER_LINE_FRAME + userText.size() + ArgumentText(fullName).size() > MAX_LINE)
        return SignOnProblem::FullNameTooLong;
    if (PASS_LINE_FRAME + ArgumentText(password).size() > MAX_LINE) return SignOnProblem::PasswordTooLong;
    return SignOnProblem::None;
}
