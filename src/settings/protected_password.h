#pragma once
// Passwords at rest: a non-empty password is stored only in the per-user
// protected form (REG_BINARY), an empty one as an empty REG_SZ.
#include <string>

#include "settings/registry_key.h"

// The password under name: protected bytes are unprotected, any other value is
// taken as text; a missing value is created from the default. Bytes that
// cannot be unprotected (another user's, damaged) give an empty password.
std::wstring ReadPassword(RegistryKey& key, const wchar_t* name, const std::wstring& defaultPassword);
bool WritePassword(RegistryKey& key, const wchar_t* name, const std::wstring& password);
