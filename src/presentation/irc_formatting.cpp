/*
 * Turns a message text carrying IRC formatting codes into runs of plain text, each with one look.
 * SplitIrcFormatting finds the next code, puts the text before it into a run with the look the
 * codes so far have set, then lets ApplyCode change that state; for the two colour codes ApplyCode
 * hands over to ReadColours. The state starts plain on each call and nothing is kept between
 * calls.
 */
#include "presentation/irc_formatting.h"

namespace {

constexpr wchar_t BOLD = 0x02;
constexpr wchar_t COLOUR = 0x03;
constexpr wchar_t HEX_COLOUR = 0x04;
constexpr wchar_t RESET = 0x0F;
constexpr wchar_t MONOSPACE = 0x11;
constexpr wchar_t REVERSE = 0x16;
constexpr wchar_t ITALIC = 0x1D;
constexpr wchar_t STRIKETHROUGH = 0x1E;
constexpr wchar_t UNDERLINE = 0x1F;
// The trailing 0 ends the list as a C string for find_first_of, so it is never itself searched
// for.
constexpr wchar_t CODES[] = {BOLD, COLOUR, HEX_COLOUR, RESET, MONOSPACE, REVERSE, ITALIC, STRIKETHROUGH, UNDERLINE, 0};

// Indexed by the colour number read after the colour code; IrcColour maps any other number to the
// default.
constexpr int32_t STANDARD_COLOURS[16] = {
    0xFFFFFF, 0x000000, 0x00007F, 0x009300, 0xFF0000, 0x7F0000, 0x9C009C, 0xFC7F00,
    0xFFFF00, 0x00FC00, 0x009393, 0x00FFFF, 0x0000FC, 0xFF00FF, 0x7F7F7F, 0xD2D2D2,
};
constexpr int32_t WHITE = 0xFFFFFF;
constexpr int32_t BLACK = 0x000000;

// The state the codes so far have set; reverse is resolved only when a run is cut.
struct CodeState {
    IrcLook look;
    bool reverse = false;

    // Reverse swaps the colours, using white for a default background and black for a default
    // foreground: red (0xFF0000) on no background shows white on red.
    IrcLook Shown() const {
        IrcLook shown = look;
        if (reverse) {
            shown.foreground = look.background == IrcLook::DEFAULT_COLOUR ? WHITE : look.background;
            shown.background = look.foreground == IrcLook::DEFAULT_COLOUR ? BLACK : look.foreground;
        }
        return shown;
    }
};

bool IsDigit(wchar_t c) { return c >= L'0' && c <= L'9'; }

int HexValue(wchar_t c) {
    if (IsDigit(c)) return c - L'0';
    if (c >= L'a' && c <= L'f') return c - L'a' + 10;
    if (c >= L'A' && c <= L'F') return c - L'A' + 10;
    return -1;
}

// Reads up to two digits at pos; -1 when there is none.
int ReadNumber(const std::wstring& text, size_t& pos) {
    if (pos >= text.size() || !IsDigit(text[pos])) return -1;
    int number = text[pos++] - L'0';
    // At most two digits are taken: after the colour code, "123" reads colour 12 and leaves "3" as
    // text.
    if (pos < text.size() && IsDigit(text[pos])) number = number * 10 + (text[pos++] - L'0');
    return number;
}

// Reads six hex digits at pos; -1 (and pos unchanged) when they are not there.
int32_t ReadHex(const std::wstring& text, size_t& pos) {
    // With fewer than six characters left it fails at once, so the loop never reads past the end;
    // a non-hex digit also fails before pos moves.
    if (text.size() - pos < 6) return -1;
    int32_t rgb = 0;
    for (size_t i = pos; i < pos + 6; ++i) {
        int digit = HexValue(text[i]);
        if (digit < 0) return -1;
        rgb = rgb * 16 + digit;
    }
    pos += 6;
    return rgb;
}

// The colour pair after \x03 or \x04: "fg", "fg,bg", or nothing (both back to
// the default). A comma not followed by a background stays text.
size_t ReadColours(const std::wstring& text, size_t pos, bool hex, IrcLook& look) {
    auto read = [&](size_t& at) -> int32_t {
        if (hex) return ReadHex(text, at);
        int number = ReadNumber(text, at);
        // A number past 15, such as 99, still counts as read and yields the default colour.
        return number < 0 ? -1 : IrcColour(number);
    };
    size_t start = pos;
    int32_t foreground = read(pos);
    // Nothing read, because no digit follows or, for hex, no full six hex digits: both colours go
    // back to the default and those characters stay text.
    if (pos == start) {
        look.foreground = look.background = IrcLook::DEFAULT_COLOUR;
        return pos;
    }
    look.foreground = foreground;
    if (pos < text.size() && text[pos] == L',') {
        size_t afterComma = pos + 1;
        int32_t background = read(afterComma);
        // Only a background actually read moves pos past the comma; in "4,x" the comma stays text.
        if (afterComma != pos + 1) {
            look.background = background;
            pos = afterComma;
        }
    }
    return pos;
}

// Applies the code at pos; returns where the text goes on.
size_t ApplyCode(const std::wstring& text, size_t pos, CodeState& state) {
    switch (text[pos]) {
    case BOLD: state.look.bold = !state.look.bold; break;
    case ITALIC: state.look.italic = !state.look.italic; break;
    case UNDERLINE: state.look.underline = !state.look.underline; break;
    case REVERSE: state.reverse = !state.reverse; break;
    case RESET: state = CodeState{}; break;
    case COLOUR: return ReadColours(text, pos + 1, false, state.look);
    case HEX_COLOUR: return ReadColours(text, pos + 1, true, state.look);
    default: break;  // monospace, strikethrough: not drawn
    }
    return pos + 1;
}

}  // namespace

bool IrcLook::operator==(const IrcLook& other) const {
    return bold == other.bold && italic == other.italic && underline == other.underline &&
           foreground == other.foreground && background == other.background;
}

int32_t IrcColour(int number) {
    return number >= 0 && number < 16 ? STANDARD_COLOURS[number] : IrcLook::DEFAULT_COLOUR;
}

bool HasIrcFormatting(const std::wstring& text) { return text.find_first_of(CODES) != std::wstring::npos; }

std::vector<IrcRun> SplitIrcFormatting(const std::wstring& text) {
    std::vector<IrcRun> runs;
    CodeState state;
    size_t pos = 0;
    while (pos < text.size()) {
        size_t code = text.find_first_of(CODES, pos);
        if (code == std::wstring::npos) code = text.size();
        if (code > pos) {
            IrcLook look = state.Shown();
            // Text joins the last run when the shown look is unchanged, so codes that cancel out,
            // like two bolds in a row, do not split a run; text is added only when some lies
            // before the code, so no run is empty.
            if (runs.empty() || runs.back().look != look) runs.push_back(IrcRun{look, std::wstring()});
            runs.back().text.append(text, pos, code - pos);
        }
        pos = code < text.size() ? ApplyCode(text, code, state) : code;
    }
    return runs;
}
