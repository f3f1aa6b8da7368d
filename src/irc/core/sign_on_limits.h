#pragma once
// Which of the values the sign-on sends cannot go out: a NICK or USER line
// that no server takes, or one longer than a line may be.
#include <cstddef>

#include "irc/core/character_boundary.h"

enum class SignOnProblem { None, NickTooLong, UserTooLong, FullNameTooLong, PasswordTooLong };

constexpr std::size_t MAX_NICK_CHARACTERS = 30;
constexpr std::size_t MAX_USER_CHARACTERS = 10;

// The values in the server's code page, as the sign-on sends them ("PASS pw",
// "NICK nick", "USER user * 0 :full name"); null counts as empty. Returns the
// first problem in the order nick, user, full name, password. (A nick of at
// most 30 characters always fits its line.)
SignOnProblem FindSignOnProblem(const CodePageShape& shape, const char* nick, const char* user,
                                const char* fullName, const char* password);
