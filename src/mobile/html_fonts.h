#pragma once
// Fonts of the viewer's text styles, and text measured and drawn in them: each
// style's family list is matched against the installed fonts (first one
// present wins), sizes in points become pixel heights of the screen. A
// character the style's font has no glyph for (an emoji, a symbol) is drawn
// with the first fallback face that has one.
//
// Text is drawn at exactly the advances it was measured with: for fonts with
// embedded bitmaps (Wine's Tahoma) GDI draws narrower than it measures, which
// would leave gaps of varying width behind every run.
#include <windows.h>

#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "base/scoped_handles.h"
#include "mobile/glyph_lookup.h"
#include "mobile/style_sheet.h"

using FontKey = std::tuple<std::wstring, int, bool, bool, bool>;  // face, pixel height, bold, italic, underline

struct StyleFont {
    HFONT font = nullptr;
    int ascent = 0;
    int descent = 0;
    FontKey key;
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

    // How many UTF-16 units from the start of text one font draws, and which
    // one: `fallback` 0 for `font` itself (also for characters no font has),
    // n for its n-th fallback. A surrogate pair is never cut.
    int FontRun(const StyleFont& font, const wchar_t* text, int length, uint8_t& fallback);
    // The font FontRun named: 0 is `font` itself.
    const StyleFont& Fallback(const StyleFont& font, uint8_t fallback);

    int TextWidth(const StyleFont& font, const wchar_t* text, int length);
    // How many of the UTF-16 units fit in maxWidth pixels (at least one
    // character); a surrogate pair stays whole.
    int FittingChars(const StyleFont& font, const wchar_t* text, int length, int maxWidth);
    // Draws text with its baseline's left end at x, y + font.ascent; `opaque`
    // (may be null) is filled with the DC's background colour first.
    void Draw(HDC dc, int x, int y, const RECT* opaque, const StyleFont& font, const wchar_t* text, int length);

private:
    std::wstring PickFace(const std::vector<std::wstring>& families);
    bool IsInstalled(const std::wstring& face);
    const StyleFont& FontFor(const FontKey& key);
    const std::vector<const StyleFont*>& FallbacksOf(const StyleFont& font);
    uint8_t FontIndexFor(const StyleFont& font, uint32_t codePoint);
    void Select(HFONT font);
    // Fills extents_ (the width of the first i + 1 units drawn) and, for text
    // holding surrogates, glyphs_ and clusters_; returns the units measured.
    int Measure(const StyleFont& font, const wchar_t* text, int length);
    // The advances GDI gave each character of `font` so far, for characters
    // below ADVANCE_TABLE (UNKNOWN_ADVANCE where none was measured yet).
    std::vector<int16_t>& AdvancesOf(HFONT font);
    // The width of text summed from known advances; -1 when one is not known.
    int KnownWidth(const StyleFont& font, const wchar_t* text, int length);
    void LearnAdvances(const StyleFont& font, const wchar_t* text, int units);

    HDC dc_ = nullptr;  // a screen-compatible memory DC used for measuring
    HGDIOBJ originalFont_ = nullptr;
    HFONT selected_ = nullptr;
    int pixelsPerInch_ = 96;
    std::map<FontKey, ScopedFont> owned_;
    std::map<FontKey, StyleFont> metrics_;
    std::map<std::wstring, bool> installed_;
    std::vector<const StyleFont*> byStyle_;
    std::map<const StyleFont*, std::vector<const StyleFont*>> fallbacks_;
    GlyphLookup glyphLookup_;
    // GDI measures text as the sum of its characters' advances (no kerning):
    // a word made of characters measured before is measured without it.
    static constexpr wchar_t ADVANCE_TABLE = 0x0800;
    static constexpr int16_t UNKNOWN_ADVANCE = -1;
    std::map<HFONT, std::vector<int16_t>> knownAdvances_;
    HFONT advancesFont_ = nullptr;  // the font asked for last, and its table
    std::vector<int16_t>* lastAdvances_ = nullptr;
    // The last measurement, reused between calls.
    bool byGlyph_ = false;
    std::vector<INT> extents_;
    std::vector<INT> advances_;
    std::vector<WORD> glyphs_;
    std::vector<WORD> clusters_;
};
