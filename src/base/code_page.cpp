/*
 * Converts between byte strings and UTF-16 with the Windows code-page functions. Each direction
 * converts the whole text in two passes, first asking for the length and then filling a buffer of
 * exactly that size, and gives empty output on failure. Text read as UTF-8 is first decoded
 * strictly, then in the ANSI code page, then leniently.
 */
#include "base/code_page.h"

#include <windows.h>

#include <cstring>

namespace {

int Decode(UINT codePage, DWORD flags, const char* text, int length, wchar_t* out, int outUnits) {
    return MultiByteToWideChar(codePage, flags, text, length, out, outUnits);
}

bool DecodeWhole(UINT codePage, DWORD flags, const char* text, int length, std::wstring& out) {
    int units = Decode(codePage, flags, text, length, nullptr, 0);
    // Empty input returns before this, so zero units can only mean failure.
    if (units <= 0) return false;
    out.resize(static_cast<size_t>(units));
    return Decode(codePage, flags, text, length, &out[0], units) == units;
}

// Invalid sequences become U+FFFD (or the code page's default character).
// On a UTF-8 connection a text that is not UTF-8 comes from an old client
// writing in the system's ANSI code page, and is read in that.
bool ConvertWhole(const char* text, size_t length, unsigned codePage, std::wstring& out) {
    out.clear();
    if (length == 0) return true;
    // The Windows functions take int lengths.
    if (length > 0x7FFFFFFF) return false;
    int bytes = static_cast<int>(length);
    if (codePage == CP_UTF8) {
        if (DecodeWhole(CP_UTF8, MB_ERR_INVALID_CHARS, text, bytes, out)) return true;
        UINT ansi = GetACP();
        // Skipped when ANSI is UTF-8 itself, since that would only repeat the strict attempt.
        if (ansi != CP_UTF8 && DecodeWhole(ansi, 0, text, bytes, out)) return true;
    }
    // Also reached when the strict UTF-8 and the ANSI attempts both fail.
    return DecodeWhole(codePage, 0, text, bytes, out);
}

bool IsHighSurrogate(wchar_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }

}  // namespace

bool IsSupportedCodePage(unsigned codePage) {
    wchar_t unit = 0;
    // CP_ACP is accepted outright; any other page must be installed and decode one ASCII letter.
    return codePage == CP_ACP || (IsValidCodePage(codePage) && Decode(codePage, 0, "a", 1, &unit, 1) == 1);
}

bool ToWide(const char* text, unsigned codePage, size_t maxUnits, std::wstring& result) {
    if (!text) return false;
    std::wstring converted;
    if (!ConvertWhole(text, strlen(text), codePage, converted)) return false;
    if (converted.size() > maxUnits) {
        size_t cut = maxUnits;
        // Cutting after a high surrogate would leave half a pair: with maxUnits 3 and a pair at
        // indexes 2 and 3, cut drops to 2.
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
