#pragma once
// Where 8-bit text in a server code page may be cut without splitting a
// character. The Windows side describes the code page; the core only cuts.
#include <array>
#include <cstddef>

struct CodePageShape {
    enum class Kind { SingleByte, Utf8, DoubleByte };
    Kind kind = Kind::SingleByte;
    // For DoubleByte: the bytes that start a two-byte character.
    std::array<bool, 256> leadByte{};
};

// The largest length not above `limit` at which `text` (of `length` bytes) can
// be cut at a character boundary; 0 when not even one character fits.
std::size_t CutAtCharacterBoundary(const CodePageShape& shape, const char* text,
                                   std::size_t length, std::size_t limit);

// The number of characters in `text` (of `length` bytes): for UTF-8 the bytes
// that are no continuation byte, for a double-byte code page a lead byte and
// the byte after it count once.
std::size_t CountCharacters(const CodePageShape& shape, const char* text, std::size_t length);
