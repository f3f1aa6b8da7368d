#include "base/code_page.h"

#include <windows.h>

#include <cstring>

namespace {

// Some code pages (the ISO-2022 family, UTF-7, symbol) refuse the strict flag.
int MultiByteToWideStrict(UINT codePage, const char* text, int length, wchar_t* out, int outUnits) {
    int written = MultiByteToWideChar(codePage, MB_ERR_INVALID_CHARS, text, length, out, outUnits);
    if (written == 0 && GetLastError() == ERROR_INVALID_FLAGS)
        written = MultiByteToWideChar(codePage, 0, text, length, out, outUnits);
    return written;
}

bool ConvertWhole(const char* text, size_t length, unsigned codePage, std::wstring& out) {
    out.clear();
    if (length == 0) return true;
    if (length > 0x7FFFFFFF) return false;
    int units = MultiByteToWideStrict(codePage, text, static_cast<int>(length), nullptr, 0);
    if (units <= 0) return false;
    out.resize(static_cast<size_t>(units));
    return MultiByteToWideStrict(codePage, text, static_cast<int>(length), &out[0], units) == units;
}

bool IsHighSurrogate(wchar_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }

}  // namespace

bool ToWide(const char* text, unsigned codePage, size_t maxUnits, std::wstring& result) {
    if (!text) return false;
    std::wstring converted;
    if (!ConvertWhole(text, strlen(text), codePage, converted)) return false;
    if (converted.size() > maxUnits) {
        size_t cut = maxUnits;
        if (cut > 0 && IsHighSurrogate(converted[cut - 1])) --cut;
        converted.resize(cut);
    }
    result = std::move(converted);
    return true;
}

std::wstring ToWide(const std::string& text, unsigned codePage) {
    std::wstring converted;
    if (!ConvertWhole(text.data(), text.size(), codePage, converted)) converted.clear();
    return converted;
}

std::string ToNarrow(const std::wstring& text, unsigned codePage) {
    if (text.empty() || text.size() > 0x7FFFFFFF) return std::string();
    int length = static_cast<int>(text.size());
    int bytes = WideCharToMultiByte(codePage, 0, text.data(), length, nullptr, 0, nullptr, nullptr);
    if (bytes <= 0) return std::string();
    std::string out(static_cast<size_t>(bytes), '\0');
    if (WideCharToMultiByte(codePage, 0, text.data(), length, &out[0], bytes, nullptr, nullptr) != bytes)
        return std::string();
    return out;
}
