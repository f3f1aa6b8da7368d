/*
 * Checks the sign-on fields from the connection settings. Each field is converted to the
 * configured code page and passed to the core's check, and the problem found is turned into text
 * for the dialog.
 */
#include "irc/sign_on_check.h"

#include "base/code_page.h"
#include "base/string_table.h"
#include "irc/code_page_shape.h"
#include "resources/resource_ids.h"

SignOnProblem FindSignOnProblem(const ConnectionFields& fields) {
    unsigned codePage = fields.CodePage;
    // The narrowed strings are temporaries that live until the end of the full expression, so
    // their c_str pointers stay valid throughout the inner call.
    return FindSignOnProblem(DescribeCodePage(codePage), ToNarrow(fields.Nick, codePage).c_str(),
                             ToNarrow(fields.User, codePage).c_str(), ToNarrow(fields.FullName, codePage).c_str(),
                             ToNarrow(fields.pwd, codePage).c_str());
}

std::wstring SignOnProblemText(SignOnProblem problem) {
    switch (problem) {
        // The two length problems insert their character limit into the text; the full-name and
        // password ones use fixed text.
        case SignOnProblem::NickTooLong: return FormatText(IDS_NICK_TOO_LONG, static_cast<unsigned>(MAX_NICK_CHARACTERS));
        case SignOnProblem::UserTooLong: return FormatText(IDS_USER_TOO_LONG, static_cast<unsigned>(MAX_USER_CHARACTERS));
        case SignOnProblem::FullNameTooLong: return LoadText(IDS_FULL_NAME_TOO_LONG);
        case SignOnProblem::PasswordTooLong: return LoadText(IDS_PASSWORD_TOO_LONG);
        case SignOnProblem::None: break;
    }
    // None, or any value the switch does not list, yields empty text.
    return std::wstring();
}
