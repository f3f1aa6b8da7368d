/*
 * Checks FindSignOnProblem on connection fields. Lengths are measured in the server's chosen code
 * page, a nick is limited to 30 characters, and each problem kind has a message to show.
 */
#include <doctest/doctest.h>
#include <windows.h>

#include "irc/sign_on_check.h"

TEST_CASE("sign-on values are measured in the server's code page and the problem is named") {
    ConnectionFields fields{L"127.0.0.1", L"", L"zelto", L"zelto_user", L"zelto_username", 6667, CP_UTF8, 0, L"", L"", L""};
    CHECK(FindSignOnProblem(fields) == SignOnProblem::None);
    CHECK(SignOnProblemText(SignOnProblem::None).empty());

    // 31 characters is one over the 30-character nick limit; the 62 UTF-8 bytes do not matter for
    // the nick.
    fields.Nick = std::wstring(31, L'\u0436');  // 31 characters, 62 bytes in UTF-8
    CHECK(FindSignOnProblem(fields) == SignOnProblem::NickTooLong);
    CHECK(SignOnProblemText(SignOnProblem::NickTooLong) == L"Nickname too long: at most 30 characters");
    fields.Nick = L"zelto";

    // 400 Cyrillic characters take 400 bytes in 1251 and 800 in UTF-8.
    fields.FullName = std::wstring(400, L'\u0436');
    CHECK(FindSignOnProblem(fields) == SignOnProblem::FullNameTooLong);
    // In code page 1251 each of the 400 characters takes one byte, so the same full name now fits.
    fields.CodePage = 1251;
    CHECK(FindSignOnProblem(fields) == SignOnProblem::None);

    CHECK(SignOnProblemText(SignOnProblem::UserTooLong) == L"User name too long: at most 10 characters");
    for (SignOnProblem problem : {SignOnProblem::FullNameTooLong, SignOnProblem::PasswordTooLong})
        CHECK_FALSE(SignOnProblemText(problem).empty());
}
