#pragma once
// The sign-on values of the settings checked as they will go out: in the
// server's code page. For the Preferences dialog before it takes them, and
// for the connection thread before an attempt.
#include <string>

#include "irc/core/sign_on_limits.h"
#include "settings/settings.h"

// Which of Nick, User, FullName and pwd cannot be signed on with, in that order.
SignOnProblem FindSignOnProblem(const ConnectionFields& fields);

// The text naming the problem ("Nickname too long: at most 30 characters"),
// as the dialog shows it; the System tab shows it inside IDS_CANNOT_SIGN_ON
// ("* Cannot sign on: %s"). Empty for None.
std::wstring SignOnProblemText(SignOnProblem problem);
