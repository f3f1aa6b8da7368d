/*
 * Checks that NoticeText turns each Notice kind and its byte-string arguments into the wide System
 * line shown to the user. The second case shows that the arguments are read in the code page
 * passed in.
 */
#include <doctest/doctest.h>

#include "irc/notice_text.h"

TEST_CASE("every notice of the sign-on and the link watch has its System line") {
    struct Case {
        Notice notice;
        const wchar_t* text;
    };
    // NickRefused takes the refused nick, the server's reason and the nick tried next; NoNickFree
    // takes the last refused nick and the reason.
    const Case cases[] = {
        {{NoticeKind::LoginUnavailable, {}}, L"* The server offers no login; signing on without it"},
        {{NoticeKind::LoginFailed, {"SASL authentication failed"}},
         L"* Login failed (SASL authentication failed); signing on without it"},
        {{NoticeKind::NickRefused, {"zelto", "Nickname is already in use", "zelto_"}},
         L"* Nickname zelto refused (Nickname is already in use), trying zelto_"},
        {{NoticeKind::NoNickFree, {"zelto___", "Nickname is already in use"}},
         L"* Nickname zelto___ refused (Nickname is already in use); no nickname was free: type /nick NAME"},
        {{NoticeKind::LinkLost, {}}, L"* Connection to server lost (no answer for 90 s)"},
    };
    for (const Case& test : cases) CHECK(NoticeText(test.notice, 65001) == test.text);
}

TEST_CASE("a notice's arguments are read in the server's code page") {
    // These bytes are only valid text when read as code page 1251; the expected line is written as
    // wide escapes.
    Notice notice{NoticeKind::LoginFailed, {"\xcf\xf0\xe8\xe2\xe5\xf2"}};
    CHECK(NoticeText(notice, 1251) == L"* Login failed (\x041f\x0440\x0438\x0432\x0435\x0442); signing on without it");
}
