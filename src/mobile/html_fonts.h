#pragma once
// Fonts of the viewer's text styles and text measurement: each style's family
// list is matched against the installed fonts (first one present wins), sizes
// in points become pixel heights of the screen.
#include <windows.h>

#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "base/scoped_handles.h"
#include "mobile/style_sheet.h"

struct StyleFont {
    HFONT font = nullptr;
    int ascent = 0;
    int descent = 0;
};

class HtmlFonts {
public:
    HtmlFonts();
    ~HtmlFonts();
    HtmlFonts(const HtmlFonts&) = delete;
    HtmlFonts& operator=(const HtmlFonts&) = delete;

    // The font of document style `id`; styles are numbered by the document.
    const StyleFont& ForStyle(uint16_t id, const std::vector<TextStyle>& styles);
    // The document was cleared: its style numbers mean something else now.
    void ForgetStyles() { byStyle_.clear(); }

    int TextWidth(const StyleFont& font, const wchar_t* text, int length);
    // How many of the characters fit in maxWidth pixels (at least 1).
    int FittingChars(const StyleFont& font, const wchar_t* text, int length, int maxWidth);

private:
    using FontKey = std::tuple<std::wstring, int, bool, bool>;  // face, pixel height, bold, italic

    std::wstring PickFace(const std::vector<std::wstring>& families);
    bool IsInstalled(const std::wstring& face);
    const StyleFont& FontFor(const TextStyle& style);
    void Select(HFONT font);

    HDC dc_ = nullptr;  // a screen-compatible memory DC used for measuring
    HGDIOBJ originalFont_ = nullptr;
    HFONT selected_ = nullptr;
    int pixelsPerInch_ = 96;
    std::map<FontKey, ScopedFont> owned_;
    std::map<FontKey, StyleFont> metrics_;
    std::map<std::wstring, bool> installed_;
    std::vector<const StyleFont*> byStyle_;
};
