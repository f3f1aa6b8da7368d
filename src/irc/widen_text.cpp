/*
 * Converts a NUL-terminated code-page string to UTF-16 in two passes: the first measures, the
 * second fills.
 */
#include "irc/widen_text.h"

#include <windows.h>

std::wstring WidenText(const char* text, unsigned codePage) {
    std::wstring wide;
    if (!text || !*text) return wide;
    int length = MultiByteToWideChar(codePage, 0, text, -1, nullptr, 0);
    if (length <= 0) return wide;
    wide.resize(length);
    MultiByteToWideChar(codePage, 0, text, -1, wide.data(), length);
    // Passing -1 makes the length count the terminator, so "ab" gives 3, which is trimmed to 2.
    wide.resize(length - 1);
    return wide;
}
