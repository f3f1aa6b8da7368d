#include "presentation/line_formatter.h"

#include <windows.h>

namespace {

constexpr int MAX_TIME_STAMP = 18;

std::wstring NickHead(const std::wstring& nickHtml) {
    return L"<span class=\"nick\">" + nickHtml + L"&nbsp;</span><span class=\"time\">(" +
           LineFormatter::FormatTimeStamp() + L")</span>:<br>";
}

std::wstring ClassSpan(const wchar_t* cls, const std::wstring& html) {
    return L"<span class=\"" + std::wstring(cls) + L"\">" + html + L"</span><br>";
}

}  // namespace

std::wstring LineFormatter::FormatMessageLine(std::wstring nick, std::wstring text) {
    return NickHead(EscapeHtml(nick)) + EscapeHtml(text) + L"<br>";
}

std::wstring LineFormatter::FormatActionLine(std::wstring nick, std::wstring text) {
    return NickHead(EscapeHtml(nick)) + ClassSpan(L"me", EscapeHtml(text));
}

std::wstring LineFormatter::FormatSysLine(std::wstring text) {
    return ClassSpan(L"sys", EscapeHtml(text));
}

std::wstring LineFormatter::FormatInfoLine(std::wstring text) {
    return ClassSpan(L"info", EscapeHtml(text));
}

std::wstring LineFormatter::FormatTopicLine(std::wstring text) {
    return L"<span class=\"time\">(" + FormatTimeStamp() + L")</span>:&nbsp;" +
           ClassSpan(L"topic", EscapeHtml(text));
}

std::wstring LineFormatter::FormatNoticeLine(std::wstring name, std::wstring text, bool outgoing) {
    std::wstring arrow = outgoing ? L"-->" : L"<--";
    return NickHead(arrow + L" " + EscapeHtml(name)) + ClassSpan(L"notice", EscapeHtml(text));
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

std::wstring LineFormatter::FormatTimeStamp() {
    wchar_t buffer[MAX_TIME_STAMP + 1];
    int written = GetTimeFormatW(LOCALE_USER_DEFAULT,
                                 TIME_NOSECONDS | TIME_NOTIMEMARKER | TIME_FORCE24HOURFORMAT,
                                 nullptr, nullptr, buffer, MAX_TIME_STAMP + 1);
    if (written <= 0) return std::wstring();
    return std::wstring(buffer);
}
