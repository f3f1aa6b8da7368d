#pragma once
// Conversion between UTF-16 and the 8-bit text of a code page (0 = the active
// code page, 65001 = UTF-8).
#include <cstddef>
#include <string>

// Whether text can be converted in this code page here (0, the active code
// page, always can).
bool IsSupportedCodePage(unsigned codePage);

// Converts a zero-terminated 8-bit text into at most maxUnits UTF-16 units and
// stores it in result. Bytes that are invalid in the code page become U+FFFD
// (or its default character); in UTF-8, a text that is not valid UTF-8 is
// read in the system's ANSI code page instead. Only a code page the system
// does not support makes it fail: result then keeps its previous value and
// false is returned. A text longer than maxUnits is cut at a character
// boundary.
bool ToWide(const char* text, unsigned codePage, size_t maxUnits, std::wstring& result);

// Converts a whole 8-bit text as above; an empty string when the code page is
// not supported.
std::wstring ToWide(const std::string& text, unsigned codePage);

// Converts UTF-16 text into the code page; characters the code page lacks
// become the code page's default character. Empty when the conversion fails.
std::string ToNarrow(const std::wstring& text, unsigned codePage);
