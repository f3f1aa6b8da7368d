/*
 * Builds a single outgoing protocol line from literal and argument parts and appends CR LF,
 * refusing any line that exceeds the buffer or MAX_LINE.
 */
#include "irc/core/outgoing_line.h"

#include <cstring>

std::string_view ArgumentText(const char* text) {
    if (!text) return {};
    return std::string_view(text, std::strcspn(text, "\r\n"));
}

int FormatLine(char* buffer, std::size_t capacity, std::initializer_list<LinePart> parts) {
    // The smaller of capacity and MAX_LINE bounds the line, CR LF included.
    std::size_t limit = capacity < MAX_LINE ? capacity : MAX_LINE;
    std::size_t length = 0;
    auto append = [&](std::string_view piece) {
        if (length + piece.size() > limit) return false;
        std::memcpy(buffer + length, piece.data(), piece.size());
        length += piece.size();
        return true;
    };
    for (const LinePart& part : parts) {
        std::string_view piece = part.argument ? ArgumentText(part.text)
                                               : std::string_view(part.text ? part.text : "");
        if (!append(piece)) return -1;
    }
    if (!append("\r\n")) return -1;
    // A terminating zero is written only when there is a byte to spare. A 512-byte line in a
    // 513-byte buffer gets one, and in a 512-byte buffer it gets none.
    if (length < capacity) buffer[length] = '\0';
    return static_cast<int>(length);
}
