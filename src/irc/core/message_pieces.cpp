/*
 * Splits outgoing message text into pieces of at most `room` bytes. Text that fits is returned
 * whole, plain text is cut at code-page character boundaries, and a CTCP ACTION is cut inside its
 * framing so that each piece is a complete action. Cut returns either every piece or none, so the
 * caller sends all or nothing.
 */
#include "irc/core/message_pieces.h"

namespace {

constexpr char CTCP_DELIMITER = '\x01';
constexpr std::string_view ACTION_START = "\x01" "ACTION ";

// Pieces of at most `room` bytes, each framed by `start` and `end`.
std::vector<std::string> Cut(const CodePageShape& shape, std::string_view text, std::size_t room,
                             std::string_view start = {}, std::string_view end = {}) {
    std::vector<std::string> pieces;
    std::size_t framing = start.size() + end.size();
    // When the framing alone fills the room, no text could ever fit, so the result is empty and
    // the caller treats the text as unsendable.
    if (room <= framing) return pieces;
    room -= framing;
    while (!text.empty()) {
        std::size_t cut = CutAtCharacterBoundary(shape, text.data(), text.size(), room);
        // A piece that cannot end on a character boundary within the room fails the whole text
        // rather than sending part of it.
        if (cut == 0) return {};
        pieces.push_back(std::string(start).append(text.substr(0, cut)).append(end));
        text.remove_prefix(cut);
    }
    return pieces;
}

}  // namespace

std::vector<std::string> SplitMessageText(const CodePageShape& shape, std::string_view text, std::size_t room) {
    if (text.size() <= room) return {std::string(text)};
    // Reaching this line means the text is longer than `room`, so it is never empty and front()
    // has a byte to read.
    if (text.front() != CTCP_DELIMITER) return Cut(shape, text, room);
    if (text.substr(0, ACTION_START.size()) != ACTION_START) return {};
    std::string_view action = text.substr(ACTION_START.size());
    if (!action.empty() && action.back() == CTCP_DELIMITER) action.remove_suffix(1);
    // The closing delimiter is stripped first and then re-added to each piece. With room 20, each
    // piece gets 20 - 9 = 11 action bytes between the 8-byte start and the 1-byte end.
    return Cut(shape, action, room, ACTION_START, std::string_view(&CTCP_DELIMITER, 1));
}
