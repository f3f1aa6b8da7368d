#pragma once
// Conversion between UTF-16 and the 8-bit text of a code page (0 = the active
// code page, 65001 = UTF-8).
#include <cstddef>
#include <string>

// Converts a zero-terminated 8-bit text into at most maxUnits UTF-16 units and
// stores it in result. Bytes that are invalid in the code page make the
// conversion fail; on failure result keeps its previous value and false is
// returned. A text longer than maxUnits is cut at a character boundary.
bool ToWide(const char* text, unsigned codePage, size_t maxUnits, std::wstring& result);

// Converts a whole 8-bit text; an empty string when it cannot be converted.
std::wstring ToWide(const std::string& text, unsigned codePage);

// Converts UTF-16 text into the code page; characters the code page lacks
// become the code page's default character. Empty when the conversion fails.
std::string ToNarrow(const std::wstring& text, unsigned codePage);
