#pragma once
// IRC formatting codes in a message text: what each stretch of the text looks
// like, with the codes themselves taken out. Windows-free and stateless.
//
// Codes: bold \x02, italic \x1D, underline \x1F, reverse \x16, reset \x0F,
// colour \x03 (up to two foreground digits, then optionally "," and up to two
// background digits) and hex colour \x04 (RRGGBB, optionally "," RRGGBB).
// Monospace \x11 and strikethrough \x1E are taken out without effect.
#include <cstdint>
#include <string>
#include <vector>

struct IrcLook {
    static constexpr int32_t DEFAULT_COLOUR = -1;  // the text's own colour

    bool bold = false;
    bool italic = false;
    bool underline = false;
    int32_t foreground = DEFAULT_COLOUR;  // 0xRRGGBB
    int32_t background = DEFAULT_COLOUR;

    bool operator==(const IrcLook& other) const;
    bool operator!=(const IrcLook& other) const { return !(*this == other); }
};

struct IrcRun {
    IrcLook look;
    std::wstring text;
};

// The text cut into runs of one look each, in order, codes removed; reverse is
// already applied (foreground and background swapped, white on black when
// neither was set). Empty runs are left out.
std::vector<IrcRun> SplitIrcFormatting(const std::wstring& text);

// Whether the text holds any of the codes above.
bool HasIrcFormatting(const std::wstring& text);

// 0xRRGGBB of the standard colours 0 (white) to 15 (light grey);
// DEFAULT_COLOUR for any other number (99 means the default, 16 to 98 are the
// extended colours, not drawn).
int32_t IrcColour(int number);
