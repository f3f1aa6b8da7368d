/*
 * Builds the HTML fragments the chat tabs show for each kind of line. Each template joins a nick
 * head (nick, time stamp, colon, line break), a class span, or both, and passes variable text
 * through AppendIrcText, which escapes it and, when it holds IRC codes, wraps each run from
 * SplitIrcFormatting in its own opening and closing tags. Nothing is kept between calls.
 */
#include "presentation/line_formatter.h"

#include <windows.h>

#include <cwchar>
#include <iterator>

#include "presentation/irc_formatting.h"

namespace {

// Counts characters without the terminating null; the buffer and the size given to GetTimeFormatW
// are one more.
constexpr int MAX_TIME_STAMP = 18;

std::wstring NickHead(const std::wstring& nickHtml) {
    return L"<span class=\"nick\">" + nickHtml + L"&nbsp;</span><span class=\"time\">(" +
           LineFormatter::FormatTimeStamp() + L")</span>:<br>";
}

std::wstring HexColour(int32_t rgb) {
    wchar_t text[8];
    // Eight characters hold "#", six hex digits and the null: 0x00007F becomes "#00007F". Colours
    // here come from the parser, none above 0xFFFFFF, and DEFAULT_COLOUR is filtered out by
    // OpeningTags.
    std::swprintf(text, 8, L"#%06X", static_cast<unsigned>(rgb));
    return text;
}

std::wstring OpeningTags(const IrcLook& look) {
    std::wstring tags;
    if (look.bold) tags += L"<b>";
    if (look.italic) tags += L"<i>";
    if (look.underline) tags += L"<u>";
    bool foreground = look.foreground != IrcLook::DEFAULT_COLOUR;
    bool background = look.background != IrcLook::DEFAULT_COLOUR;
    if (foreground || background) {
        tags += L"<font";
        if (foreground) tags += L" color=\"" + HexColour(look.foreground) + L"\"";
        if (background) tags += L" bgcolor=\"" + HexColour(look.background) + L"\"";
        tags += L">";
    }
    return tags;
}

// Closes in the reverse order of OpeningTags, font first and bold last, so a run's elements nest
// properly; the font test matches the one in OpeningTags.
std::wstring ClosingTags(const IrcLook& look) {
    std::wstring tags;
    if (look.foreground != IrcLook::DEFAULT_COLOUR || look.background != IrcLook::DEFAULT_COLOUR) tags += L"</font>";
    if (look.underline) tags += L"</u>";
    if (look.italic) tags += L"</i>";
    if (look.bold) tags += L"</b>";
    return tags;
}

void AppendEscaped(std::wstring& out, const wchar_t* text, size_t length) {
    for (size_t i = 0; i < length; ++i) {
        switch (text[i]) {
        case L'"': out += L"&quot;<spot/>"; break;
        case L'&': out += L"&amp;<spot/>"; break;
        case L'<': out += L"&lt;<spot/>"; break;
        case L'>': out += L"&gt;<spot/>"; break;
        default: out += text[i]; break;
        }
    }
}

// Most lines carry no formatting code: they are escaped as they are, without
// cutting them into runs first.
void AppendIrcText(std::wstring& out, const std::wstring& text) {
    if (!HasIrcFormatting(text)) {
        AppendEscaped(out, text.data(), text.size());
        return;
    }
    // Each run opens and closes its own tags, so no element spans two runs: bold then bold red
    // gives <b>..</b><b><font ...>..</font></b>.
    for (const IrcRun& run : SplitIrcFormatting(text)) {
        out += OpeningTags(run.look);
        AppendEscaped(out, run.text.data(), run.text.size());
        out += ClosingTags(run.look);
    }
}

// <span class="cls">text</span><br> written into one string.
std::wstring ClassSpan(const wchar_t* cls, const std::wstring& text) {
    constexpr wchar_t OPEN[] = L"<span class=\"";
    constexpr wchar_t CLOSE[] = L"</span><br>";
    constexpr size_t ESCAPE_ROOM = 16;  // a few escaped characters fit without growing
    std::wstring html;
    // Reserves the fixed parts, the text and a little room for entities; more escapes or any tags
    // only make the string grow.
    html.reserve(std::size(OPEN) + std::wcslen(cls) + text.size() + ESCAPE_ROOM + std::size(CLOSE));
    html += OPEN;
    html += cls;
    html += L"\">";
    AppendIrcText(html, text);
    html += CLOSE;
    return html;
}

}  // namespace

std::wstring LineFormatter::FormatMessageLine(std::wstring nick, std::wstring text) {
    // The nick goes through FormatIrcText as well, so its codes are drawn and its markup
    // characters escaped.
    return NickHead(FormatIrcText(nick)) + FormatIrcText(text) + L"<br>";
}

std::wstring LineFormatter::FormatActionLine(std::wstring nick, std::wstring text) {
    return NickHead(FormatIrcText(nick)) + ClassSpan(L"me", text);
}

std::wstring LineFormatter::FormatSysLine(std::wstring text) { return ClassSpan(L"sys", text); }

std::wstring LineFormatter::FormatInfoLine(std::wstring text) { return ClassSpan(L"info", text); }

std::wstring LineFormatter::FormatTopicLine(std::wstring text) {
    return L"<span class=\"time\">(" + FormatTimeStamp() + L")</span>:&nbsp;" +
           ClassSpan(L"topic", text);
}

std::wstring LineFormatter::FormatNoticeLine(std::wstring name, std::wstring text, bool outgoing) {
    std::wstring arrow = outgoing ? L"-->" : L"<--";
    return NickHead(arrow + L" " + FormatIrcText(name)) + ClassSpan(L"notice", text);
}

std::wstring LineFormatter::EscapeHtml(std::wstring text) {
    std::wstring out;
    // Only a lower bound: each entity adds characters and the string grows as needed.
    out.reserve(text.size());
    AppendEscaped(out, text.data(), text.size());
    return out;
}

std::wstring LineFormatter::FormatIrcText(std::wstring text) {
    std::wstring html;
    html.reserve(text.size());
    AppendIrcText(html, text);
    return html;
}

std::wstring LineFormatter::FormatTimeStamp() {
    wchar_t buffer[MAX_TIME_STAMP + 1];
    int written = GetTimeFormatW(LOCALE_USER_DEFAULT,
                                 TIME_NOSECONDS | TIME_NOTIMEMARKER | TIME_FORCE24HOURFORMAT,
                                 nullptr, nullptr, buffer, MAX_TIME_STAMP + 1);
    // GetTimeFormatW returns 0 on failure, including a buffer too small for the locale's format.
    if (written <= 0) return std::wstring();
    return std::wstring(buffer);
}
