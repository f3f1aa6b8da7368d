#pragma once
// Small pieces the event presenters and the input line share: the System tab
// they write to, the own nick they compare with, and the shapes of parameter
// text they cut.
#include <string>

#include "presentation/presenter_context.h"

// The nick the server knows us by; the chosen one before any welcome.
inline const std::wstring& NickInUse(const PresenterContext& context) {
    return context.nickInUse.empty() ? context.settings.Nick : context.nickInUse;
}

// Whether a line's nick is ours; compared exactly.
inline bool IsOwnNick(const PresenterContext& context, const std::wstring& nick) {
    return nick == NickInUse(context);
}

inline void AppendToSystem(PresenterContext& context, const std::wstring& html) {
    context.tabs.AppendLine(SYSTEM_TAB, html);
}

// Drops the first character (normally the ":" before the last parameter).
inline void DropFirstCharacter(std::wstring& text) {
    if (!text.empty()) text.erase(0, 1);
}

inline std::wstring WithoutLeadingColon(std::wstring text) {
    if (!text.empty() && text[0] == L':') text.erase(0, 1);
    return text;
}

// The text after the first ":" of parameters such as "#chan :topic", when that
// ":" is at least the third character and something follows it; the text
// before the character that precedes the ":" goes to `before`. False when the
// parameters have no such shape.
inline bool SplitAtTrailingParameter(const std::wstring& text, std::wstring& before, std::wstring& after) {
    size_t colon = text.find(L':');
    if (colon == std::wstring::npos || colon < 2 || colon + 1 >= text.size()) return false;
    before = text.substr(0, colon - 1);
    after = text.substr(colon + 1);
    return true;
}
