#include "presentation/line_formatter.h"

#include <windows.h>

#include <cwchar>

#include "presentation/irc_formatting.h"

namespace {

constexpr int MAX_TIME_STAMP = 18;

std::wstring NickHead(const std::wstring& nickHtml) {
    return L"<span class=\"nick\">" + nickHtml + L"&nbsp;</span><span class=\"time\">(" +
           LineFormatter::FormatTimeStamp() + L")</span>:<br>";
}

std::wstring ClassSpan(const wchar_t* cls, const std::wstring& html) {
    return L"<span class=\"" + std::wstring(cls) + L"\">" + html + L"</span><br>";
}

std::wstring HexColour(int32_t rgb) {
    wchar_t text[8];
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

std::wstring ClosingTags(const IrcLook& look) {
    std::wstring tags;
    if (look.foreground != IrcLook::DEFAULT_COLOUR || look.background != IrcLook::DEFAULT_COLOUR) tags += L"</font>";
    if (look.underline) tags += L"</u>";
    if (look.italic) tags += L"</i>";
    if (look.bold) tags += L"</b>";
    return tags;
}

}  // namespace

std::wstring LineFormatter::FormatMessageLine(std::wstring nick, std::wstring text) {
    return NickHead(FormatIrcText(nick)) + FormatIrcText(text) + L"<br>";
}

std::wstring LineFormatter::FormatActionLine(std::wstring nick, std::wstring text) {
    return NickHead(FormatIrcText(nick)) + ClassSpan(L"me", FormatIrcText(text));
}

std::wstring LineFormatter::FormatSysLine(std::wstring text) {
    return ClassSpan(L"sys", FormatIrcText(text));
}

std::wstring LineFormatter::FormatInfoLine(std::wstring text) {
    return ClassSpan(L"info", FormatIrcText(text));
}

std::wstring LineFormatter::FormatTopicLine(std::wstring text) {
    return L"<span class=\"time\">(" + FormatTimeStamp() + L")</span>:&nbsp;" +
           ClassSpan(L"topic", FormatIrcText(text));
}

std::wstring LineFormatter::FormatNoticeLine(std::wstring name, std::wstring text, bool outgoing) {
    std::wstring arrow = outgoing ? L"-->" : L"<--";
    return NickHead(arrow + L" " + FormatIrcText(name)) + ClassSpan(L"notice", FormatIrcText(text));
}

std::wstring LineFormatter::EscapeHtml(std::wstring text) {
    std::wstring out;
    out.reserve(text.size());
    for (wchar_t c : text) {
        switch (c) {
        case L'"': out += L"&quot;<spot/>"; break;
        case L'&': out += L"&amp;<spot/>"; break;
        case L'<': out += L"&lt;<spot/>"; break;
        case L'>': out += L"&gt;<spot/>"; break;
        default: out += c; break;
        }
    }
    return out;
}

std::wstring LineFormatter::FormatIrcText(std::wstring text) {
    std::wstring html;
    for (const IrcRun& run : SplitIrcFormatting(text))
        html += OpeningTags(run.look) + EscapeHtml(run.text) + ClosingTags(run.look);
    return html;
}

std::wstring LineFormatter::FormatTimeStamp() {
    wchar_t buffer[MAX_TIME_STAMP + 1];
    int written = GetTimeFormatW(LOCALE_USER_DEFAULT,
                                 TIME_NOSECONDS | TIME_NOTIMEMARKER | TIME_FORCE24HOURFORMAT,
                                 nullptr, nullptr, buffer, MAX_TIME_STAMP + 1);
    if (written <= 0) return std::wstring();
    return std::wstring(buffer);
}
