#pragma once
// A pinned server certificate: the SHA-256 fingerprint of the one certificate
// the user accepts for a server whatever its chain and name say.
#include <string>

inline constexpr size_t PIN_DIGITS = 64;

// The pin in `text` as 64 upper-case hex digits: colons anywhere and the case
// of the digits do not matter. Anything else is no pin: an empty text.
std::wstring NormalizedPin(const std::wstring& text);
