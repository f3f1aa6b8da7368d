#pragma once
// Texts of the program's string table, looked up by number and filled in
// printf style.
#include <string>
#include <vector>

// The text with this number, or an empty string when there is none.
std::wstring LoadText(unsigned id);

// Fills a template: each %s, %d, %i or %u takes the next argument in turn
// ("%%" is a percent sign). A directive without an argument left becomes
// empty and arguments left over are ignored, so a template never reads past
// what it was given.
std::wstring FillTemplate(const std::wstring& format, const std::vector<std::wstring>& arguments);

namespace text_detail {
inline std::wstring AsText(const std::wstring& value) { return value; }
inline std::wstring AsText(const wchar_t* value) { return value ? value : L""; }
inline std::wstring AsText(int value) { return std::to_wstring(value); }
inline std::wstring AsText(unsigned value) { return std::to_wstring(value); }
inline std::wstring AsText(long value) { return std::to_wstring(value); }
inline std::wstring AsText(unsigned long value) { return std::to_wstring(value); }
}  // namespace text_detail

// The text with this number filled with the arguments: FormatText(IDS_JOINED, nick, channel).
template <typename... Arguments>
std::wstring FormatText(unsigned id, const Arguments&... arguments) {
    return FillTemplate(LoadText(id), {text_detail::AsText(arguments)...});
}
