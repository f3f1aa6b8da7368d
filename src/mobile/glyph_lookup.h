#pragma once
// The glyphs of fonts: whether a font has one for a character, and the glyphs
// of a text. GDI's text calls take a surrogate pair (a character beyond the
// Basic Multilingual Plane, such as an emoji) as two characters; Uniscribe
// reads it as one, so text holding pairs is turned into glyphs here.
// Coverage is asked of GDI once per block of 256 characters of the plane and
// once per character beyond it, and kept: the fonts asked about must live as
// long as this object.
#include <windows.h>

#include <bitset>
#include <cstdint>
#include <map>
#include <unordered_map>
#include <utility>
#include <vector>

#include <usp10.h>

class GlyphLookup {
public:
    GlyphLookup() = default;
    ~GlyphLookup();
    GlyphLookup(const GlyphLookup&) = delete;
    GlyphLookup& operator=(const GlyphLookup&) = delete;

    // True when `font`, selected into `dc`, has a glyph for the code point.
    bool Has(HDC dc, HFONT font, uint32_t codePoint);

    // The glyphs of text in `font` (selected into `dc`), and for each UTF-16
    // unit the index of the first glyph of its character. False when
    // Uniscribe cannot shape it.
    bool Shape(HDC dc, HFONT font, const wchar_t* text, int length, std::vector<WORD>& glyphs,
               std::vector<WORD>& clusters);

private:
    using Block = std::bitset<256>;
    const Block& BlockOf(HDC dc, HFONT font, uint32_t block);
    bool HasBeyondPlane0(HDC dc, HFONT font, uint32_t codePoint);

    std::map<std::pair<HFONT, uint32_t>, Block> blocks_;
    std::map<std::pair<HFONT, uint32_t>, bool> beyond_;
    std::unordered_map<HFONT, SCRIPT_CACHE> caches_;
    std::vector<SCRIPT_VISATTR> attributes_;  // reused between calls
    // The block asked for last: the same one is asked for character after character.
    HFONT lastFont_ = nullptr;
    uint32_t lastBlock_ = 0;
    const Block* last_ = nullptr;
};

// True for the UTF-16 units of a surrogate pair (or of a broken one).
inline bool IsSurrogate(wchar_t c) { return c >= 0xD800 && c <= 0xDFFF; }
