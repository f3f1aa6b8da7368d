#pragma once
// A pinned server certificate: the SHA-256 fingerprint of the one certificate
// the user accepts for a server whatever its chain and name say.
#include <string>

inline constexpr size_t PIN_DIGITS = 64;

// The pin in `text` as 64 upper-case hex digits: colons anywhere and the case
// of the digits do not matter. Anything else is no pin: an empty text.
std::wstring NormalizedPin(const std::wstring& text);

// "AB:CD:..." from the hex digits: a pair per byte, as a pin may be written.
// With groupBytes above 0 a space stands in for the colon after every
// groupBytes bytes, so that a narrow screen can wrap the text there.
std::wstring ReadableFingerprint(const std::wstring& digits, size_t groupBytes = 0);
