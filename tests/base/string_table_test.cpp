/*
 * Checks loading texts from the string table, filling templates with %s, %i and %% markers, and
 * FormatText, which loads a table text and fills it from a mix of string and number arguments.
 */
#include <doctest/doctest.h>

#include "base/string_table.h"
#include "resource_ids.h"

TEST_CASE("texts load from the string table by number") {
    CHECK(LoadText(IDS_WELCOME) == L"Welcome to Zelto!");
    CHECK(LoadText(IDS_COMMANDS) == L"Commands");
    CHECK(LoadText(IDS_CP_21866) == L"21866 Urkanian - KOI8");
    // An id with no string gives an empty text.
    CHECK(LoadText(12345).empty());
}

// In these cases %s and %i each take the next argument and %% gives one %. A marker with no
// argument left gives nothing, extra arguments are ignored, and an unknown or trailing % stays as
// written.
TEST_CASE("templates are filled in order and never read past their arguments") {
    struct Case {
        const wchar_t* format;
        std::vector<std::wstring> arguments;
        const wchar_t* expected;
    };
    const Case cases[] = {
        {L"* %s has joined %s", {L"bob", L"#chan"}, L"* bob has joined #chan"},
        {L"%i.%i (%s)", {L"5", L"2", L"PocketPC"}, L"5.2 (PocketPC)"},
        {L"100%% %s", {L"sure"}, L"100% sure"},
        {L"%s and %s", {L"one"}, L"one and "},
        {L"plain", {L"unused"}, L"plain"},
        {L"%x stays, trailing %", {}, L"%x stays, trailing %"},
    };
    for (const Case& c : cases) CHECK(FillTemplate(c.format, c.arguments) == c.expected);
}

TEST_CASE("FormatText fills a table text with strings and numbers") {
    CHECK(FormatText(IDS_KICKED, L"op", std::wstring(L"bob"), L"spam") == L"* op has kicked bob (spam)");
    CHECK(FormatText(IDS_VERSION_ANSWER, 5, 2, L"Smartphone") ==
          L"Zelto for Windows Mobile, running on Windows CE 5.2 (Smartphone)");
}
