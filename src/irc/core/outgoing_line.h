#pragma once
// Builds one outgoing command line. Arguments are cut at their first CR, LF or
// zero byte so no text can smuggle a second command onto the wire.
#include <cstddef>
#include <initializer_list>
#include <string_view>

// Servers drop a client whose line, CR LF included, is longer than this.
constexpr std::size_t MAX_LINE = 512;

struct LinePart {
    const char* text;
    bool argument;  // cut at CR, LF or zero byte; literals are taken whole
};

inline LinePart Literal(const char* text) { return {text, false}; }
inline LinePart Argument(const char* text) { return {text, true}; }

// The part of an argument that may go on the wire.
std::string_view ArgumentText(const char* text);

// Writes the parts and CR LF into `buffer`; returns the length, or -1 when the
// line would be longer than MAX_LINE or `capacity`.
int FormatLine(char* buffer, std::size_t capacity, std::initializer_list<LinePart> parts);
