/*
 * Finds cut points and character counts for text in a server code page; each public function picks
 * the rule for UTF-8, double-byte or single-byte text by shape.kind.
 */
#include "irc/core/character_boundary.h"

namespace {

bool IsUtf8Continuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }

std::size_t CutUtf8(const unsigned char* text, std::size_t limit) {
    // For "aé" (bytes 61 C3 A9) with limit 2, byte 2 is a continuation byte, so the cut moves back
    // to 1.
    std::size_t cut = limit;
    // Step back over at most three continuation bytes to the start of the
    // character that the limit falls into.
    for (int step = 0; step < 3 && cut > 0 && IsUtf8Continuation(text[cut]); ++step) --cut;
    return cut;
}

std::size_t CutDoubleByte(const CodePageShape& shape, const unsigned char* text, std::size_t limit) {
    // Walks forward from the start because a trail byte can have the same value as a lead byte, so
    // only a forward scan knows where characters begin; a lead byte at position 0 with limit 1
    // gives 0.
    std::size_t position = 0;
    while (position < limit) {
        std::size_t width = shape.leadByte[text[position]] ? 2 : 1;
        if (position + width > limit) break;
        position += width;
    }
    return position;
}

}  // namespace

std::size_t CutAtCharacterBoundary(const CodePageShape& shape, const char* text,
                                   std::size_t length, std::size_t limit) {
    if (length <= limit) return length;
    const auto* bytes = reinterpret_cast<const unsigned char*>(text);
    switch (shape.kind) {
    case CodePageShape::Kind::Utf8: return CutUtf8(bytes, limit);
    case CodePageShape::Kind::DoubleByte: return CutDoubleByte(shape, bytes, limit);
    case CodePageShape::Kind::SingleByte: break;
    }
    // Single-byte text can be cut after any byte.
    return limit;
}

std::size_t CountCharacters(const CodePageShape& shape, const char* text, std::size_t length) {
    const auto* bytes = reinterpret_cast<const unsigned char*>(text);
    std::size_t count = 0;
    for (std::size_t position = 0; position < length; ++position) {
        if (shape.kind == CodePageShape::Kind::Utf8 && IsUtf8Continuation(bytes[position])) continue;
        if (shape.kind == CodePageShape::Kind::DoubleByte && shape.leadByte[bytes[position]]) ++position;
        ++count;
    }
    return count;
}
