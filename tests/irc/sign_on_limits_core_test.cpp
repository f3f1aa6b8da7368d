/*
 * Tests FindSignOnProblem on raw UTF-8 strings. Nick and user are limited in characters, 30 and
 * 10, while the full name and password are limited by the bytes left on the line that carries
 * them, and the user's bytes take from the room for the full name. When several values are too
 * long, the nick is named first, and null values count as no problem.
 */
#include <doctest/doctest.h>

#include <string>

#include "irc/core/sign_on_limits.h"

namespace {

// Repeats a multi-byte piece so that lengths in characters and in bytes differ.
std::string Times(std::size_t count, const std::string& piece) {
    std::string text;
    for (std::size_t i = 0; i < count; ++i) text += piece;
    return text;
}

const std::string ZHE = "\xD0\xB6";  // ж in UTF-8

}  // namespace

TEST_CASE("sign-on values: which one is too long") {
    // Only the kind is set, which is enough for UTF-8 measuring.
    CodePageShape utf8;
    utf8.kind = CodePageShape::Kind::Utf8;
    using P = SignOnProblem;
    // "USER u * 0 :" and CR LF leave 498 bytes of the line for the full name.
    struct {
        const char* name;
        // The password limit follows from "PASS " (5 bytes), 505 bytes and CR LF, 512 in all, just
        // as 12 + 498 + 2 is 512 for the full name. Ten ZHE make a 20-byte user, which leaves 479
        // bytes, so a full name of 480 is over.
        std::string nick, user, fullName, password;
        SignOnProblem problem;
    } cases[] = {
        {"the defaults", "zelto", "zelto_user", "zelto_username", "", P::None},
        {"every value at its limit", std::string(30, 'n'), "u", std::string(498, 'f'), std::string(505, 'p'), P::None},
        {"a nick of 31 characters", std::string(31, 'n'), "u", "f", "", P::NickTooLong},
        {"a nick is counted in characters, not bytes", Times(30, ZHE), Times(10, ZHE), "f", "", P::None},
        {"31 Cyrillic characters", Times(31, ZHE), "u", "f", "", P::NickTooLong},
        {"a user of 11 characters", "n", std::string(11, 'u'), "f", "", P::UserTooLong},
        {"a full name one byte over the line", "n", "u", std::string(499, 'f'), "", P::FullNameTooLong},
        {"the user's bytes take from the full name", "n", Times(10, ZHE), std::string(480, 'f'), "",
         P::FullNameTooLong},
        {"a password one byte over the line", "n", "u", "f", std::string(506, 'p'), P::PasswordTooLong},
        {"the nick is named first", std::string(31, 'n'), std::string(11, 'u'), "f", "", P::NickTooLong},
    };
    for (const auto& test : cases) {
        CAPTURE(std::string(test.name));
        CHECK(FindSignOnProblem(utf8, test.nick.c_str(), test.user.c_str(), test.fullName.c_str(),
                                test.password.c_str()) == test.problem);
    }
    // Null pointers for every value report no problem.
    CHECK(FindSignOnProblem(utf8, nullptr, nullptr, nullptr, nullptr) == P::None);
}
