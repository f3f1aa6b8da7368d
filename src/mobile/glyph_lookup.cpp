/*
 * Answers whether a font has a glyph for a code point and caches each answer by font handle. Plane
 * 0 code points are looked up in 256-character blocks, each fetched once through GetGlyphIndicesW,
 * and the last block used is kept at hand. Higher code points are shaped one at a time through
 * Uniscribe and compared with the font's default glyph. A Uniscribe cache is made per font on
 * first use, and the destructor frees them all.
 */
#include "mobile/glyph_lookup.h"

GlyphLookup::~GlyphLookup() {
    // Frees every Uniscribe cache that Shape or HasBeyondPlane0 created through caches_[font].
    for (auto& entry : caches_) ScriptFreeCache(&entry.second);
}

bool GlyphLookup::Has(HDC dc, HFONT font, uint32_t codePoint) {
    if (codePoint > 0xFFFF) return HasBeyondPlane0(dc, font, codePoint);
    // Example: U+00E9 is bit 0xE9 of block 0x00, and U+4E2D is bit 0x2D of block 0x4E.
    uint32_t block = codePoint >> 8;
    // Consecutive characters from the same block and font skip the map lookup. last_ points into
    // blocks_, so this relies on entries never moving or being removed once added.
    if (!last_ || lastFont_ != font || lastBlock_ != block) {
        last_ = &BlockOf(dc, font, block);
        lastFont_ = font;
        lastBlock_ = block;
    }
    return last_->test(codePoint & 0xFF);
}

const GlyphLookup::Block& GlyphLookup::BlockOf(HDC dc, HFONT font, uint32_t block) {
    auto known = blocks_.find({font, block});
    if (known != blocks_.end()) return known->second;
    wchar_t characters[256];
    WORD glyphs[256];
    for (uint32_t i = 0; i < 256; ++i) characters[i] = static_cast<wchar_t>((block << 8) | i);
    Block present;
    // GGI_MARK_NONEXISTING_GLYPHS writes 0xFFFF for each missing glyph. If the call does not
    // convert all 256 characters, the block is cached with no glyph marked and is never fetched
    // again.
    if (GetGlyphIndicesW(dc, characters, 256, glyphs, GGI_MARK_NONEXISTING_GLYPHS) == 256) {
        for (uint32_t i = 0; i < 256; ++i) present[i] = glyphs[i] != 0xFFFF;
    }
    return blocks_.emplace(std::make_pair(font, block), present).first->second;
}

bool GlyphLookup::HasBeyondPlane0(HDC dc, HFONT font, uint32_t codePoint) {
    auto known = beyond_.find({font, codePoint});
    if (known != beyond_.end()) return known->second;
    // Builds the UTF-16 surrogate pair. Example: U+1F600 gives offset 0xF600, which becomes 0xD83D
    // followed by 0xDE00.
    uint32_t offset = codePoint - 0x10000;
    const wchar_t pair[2] = {static_cast<wchar_t>(0xD800 + (offset >> 10)),
                             static_cast<wchar_t>(0xDC00 + (offset & 0x3FF))};
    std::vector<WORD> glyphs, clusters;
    SCRIPT_FONTPROPERTIES properties = {};
    properties.cBytes = sizeof(properties);
    // Counts as present only when the pair shapes to a single glyph that is not the font's default
    // glyph for missing characters. The answer is cached either way.
    bool present = Shape(dc, font, pair, 2, glyphs, clusters) && glyphs.size() == 1 &&
                   ScriptGetFontProperties(dc, &caches_[font], &properties) == S_OK &&
                   glyphs[0] != properties.wgDefault;
    beyond_.emplace(std::make_pair(font, codePoint), present);
    return present;
}

bool GlyphLookup::Shape(HDC dc, HFONT font, const wchar_t* text, int length, std::vector<WORD>& glyphs,
                        std::vector<WORD>& clusters) {
    if (length <= 0) return false;
    // Example: two characters leave room for 19 glyphs.
    int room = length * 3 / 2 + 16;  // Uniscribe's own advice for the glyph buffer
    glyphs.resize(static_cast<size_t>(room));
    clusters.resize(static_cast<size_t>(length));
    attributes_.resize(static_cast<size_t>(room));
    SCRIPT_ANALYSIS analysis = {};  // no script: characters map to glyphs one by one
    int count = 0;
    // caches_[font] creates an empty cache entry on first use, which ScriptShape then fills and
    // later calls reuse.
    HRESULT result = ScriptShape(dc, &caches_[font], text, length, room, &analysis, glyphs.data(), clusters.data(),
                                 attributes_.data(), &count);
    // Any failure gives false, including a buffer too small for the glyphs produced.
    if (result != S_OK || count <= 0) return false;
    glyphs.resize(static_cast<size_t>(count));
    return true;
}
