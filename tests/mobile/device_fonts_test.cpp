/*
 * Checks that the faces the program asks for really draw. DrawnFamily selects an 11-pixel font of
 * the asked face into a memory DC and reads back, from the outline text metrics, the family GDI
 * actually used. Nina and Verdana are expected to come out as Tahoma.
 */
#include <doctest/doctest.h>
#include <windows.h>

#include <string>

#include "base/scoped_handles.h"

namespace {

// The family GDI really draws with when asked for `face`.
std::wstring DrawnFamily(const wchar_t* face) {
    LOGFONTW description = {};
    description.lfHeight = -11;
    description.lfCharSet = DEFAULT_CHARSET;
    // Copies at most LF_FACESIZE - 1 characters, so the zeroed last slot keeps the name
    // terminated.
    wcsncpy(description.lfFaceName, face, LF_FACESIZE - 1);
    ScopedFont font(CreateFontIndirectW(&description));
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, font.get());
    std::wstring family;
    // The first call, with no buffer, returns the size needed; a font without outline metrics
    // leaves family empty and the check fails on "".
    UINT size = GetOutlineTextMetricsW(dc, 0, nullptr);
    if (size > 0) {
        std::string buffer(size, '\0');
        auto* metrics = reinterpret_cast<OUTLINETEXTMETRICW*>(&buffer[0]);
        if (GetOutlineTextMetricsW(dc, size, metrics))
            family = reinterpret_cast<const wchar_t*>(&buffer[reinterpret_cast<size_t>(metrics->otmpFamilyName)]);
    }
    SelectObject(dc, old);
    DeleteDC(dc);
    return family;
}

}  // namespace

// The faces the program asks for exist in the prefixes the scripts make.
TEST_CASE("the device's faces are installed: dialogs, input line and emoji") {
    struct Case { const wchar_t* asked; const wchar_t* drawn; };
    const Case cases[] = {
        {L"Tahoma", L"Tahoma"}, {L"Nina", L"Tahoma"}, {L"Verdana", L"Tahoma"}, {L"Symbola", L"Symbola"},
    };
    for (const Case& c : cases) {
        CAPTURE(std::string(c.asked, c.asked + wcslen(c.asked)));
        CHECK(DrawnFamily(c.asked) == c.drawn);
    }
}
