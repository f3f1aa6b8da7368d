/*
 * Turns typed pin text into the canonical 64 upper-case hex digits, and turns those digits back
 * into colon-separated byte pairs for display.
 */
#include "settings/certificate_pin.h"

namespace {

// Only ASCII hex digits: the classification functions also take other
// scripts' digits on some platforms.
bool IsHexDigit(wchar_t c) { return (c >= L'0' && c <= L'9') || (c >= L'a' && c <= L'f') || (c >= L'A' && c <= L'F'); }

}  // namespace

std::wstring NormalizedPin(const std::wstring& text) {
    std::wstring digits;
    for (wchar_t c : text) {
        if (c == L':') continue;
        // Stops at a 65th digit, so an over-long pin is refused rather than cut.
        if (!IsHexDigit(c) || digits.size() == PIN_DIGITS) return std::wstring();
        digits += (c >= L'a') ? static_cast<wchar_t>(c - L'a' + L'A') : c;
    }
    return digits.size() == PIN_DIGITS ? digits : std::wstring();
}

std::wstring ReadableFingerprint(const std::wstring& digits, size_t groupBytes) {
    std::wstring text;
    for (size_t i = 0; i < digits.size(); i += 2) {
        // Example: "ABCDEF01" with groupBytes 2 gives "AB:CD EF:01".
        if (i) text += groupBytes > 0 && (i / 2) % groupBytes == 0 ? L' ' : L':';
        text += digits.substr(i, 2);
    }
    return text;
}
