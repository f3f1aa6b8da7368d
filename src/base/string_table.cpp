/*
 * Looks texts up in the running module's string table and fills templates in one pass, copying
 * each character and replacing directives with the arguments in order.
 */
#include "base/string_table.h"

#include <windows.h>

std::wstring LoadText(unsigned id) {
    const wchar_t* text = nullptr;
    // With a buffer size of 0 the call hands back a pointer into the resource itself.
    int length = LoadStringW(GetModuleHandleW(nullptr), id, reinterpret_cast<wchar_t*>(&text), 0);
    if (length <= 0 || !text) return std::wstring();
    return std::wstring(text, static_cast<size_t>(length));
}

std::wstring FillTemplate(const std::wstring& format, const std::vector<std::wstring>& arguments) {
    std::wstring out;
    out.reserve(format.size() + 64);
    size_t next = 0;
    for (size_t i = 0; i < format.size(); ++i) {
        wchar_t c = format[i];
        // A lone % as the last character is copied as it is, since no directive follows it.
        if (c != L'%' || i + 1 >= format.size()) {
            out += c;
            continue;
        }
        wchar_t directive = format[i + 1];
        if (directive == L'%') {
            out += L'%';
            ++i;
        } else if (directive == L's' || directive == L'd' || directive == L'i' || directive == L'u') {
            // The argument index moves on even after the arguments run out, so "%s-%s" with the
            // single argument "a" gives "a-".
            if (next < arguments.size()) out += arguments[next];
            ++next;
            ++i;
        } else {
            // An unknown directive keeps its %, and the next pass copies the following character,
            // so "%x" stays "%x".
            out += c;
        }
    }
    return out;
}
