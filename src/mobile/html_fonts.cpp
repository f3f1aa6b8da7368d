/*
 * Chooses and caches GDI fonts for text styles, finds fallback fonts for characters a style's font
 * has no glyph for, and measures and draws text. HtmlFonts owns a memory DC, made in the
 * constructor, for enumerating faces, reading metrics, checking coverage and measuring. FontFor
 * creates each font once per FontKey, and byStyle_ and fallbacks_ keep pointers to the entries it
 * returns. Measure fills extents_, glyphs_, clusters_ and byGlyph_, and TextWidth, FittingChars
 * and Draw read them right after it. Widths of characters below ADVANCE_TABLE are learned per font
 * from measurements and reused without asking GDI again.
 */
#include "mobile/html_fonts.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cwctype>

namespace {

std::wstring Lower(std::wstring text) {
    for (wchar_t& c : text) c = static_cast<wchar_t>(std::towlower(c));
    return text;
}

// Faces tried for the generic family names, in order.
std::vector<std::wstring> GenericFaces(const std::wstring& family) {
    // Generic names match case-insensitively; any other family gives an empty list, which PickFace
    // takes as a face to test by name.
    std::wstring name = Lower(family);
    if (name == L"sans-serif") return {L"Tahoma", L"Arial", L"Verdana", L"DejaVu Sans"};
    if (name == L"serif") return {L"Times New Roman", L"DejaVu Serif"};
    if (name == L"monospace") return {L"Courier New", L"DejaVu Sans Mono"};
    return {};
}

// Faces tried, in order, for a character the style's own font has no glyph for.
const wchar_t* const FALLBACK_FACES[] = {L"Tahoma", L"DejaVu Sans", L"Segoe UI Symbol", L"Symbola"};

// The code point at pos, and in `units` how many UTF-16 units it takes; a
// broken pair is taken unit by unit.
uint32_t CodePointAt(const wchar_t* text, int length, int pos, int& units) {
    wchar_t c = text[pos];
    units = 1;
    // A high surrogate followed by a low one is combined: D83D DE00 gives 0x10000 + (0x3D << 10) +
    // 0x200 = 0x1F600.
    if (c >= 0xD800 && c <= 0xDBFF && pos + 1 < length && text[pos + 1] >= 0xDC00 && text[pos + 1] <= 0xDFFF) {
        units = 2;
        return 0x10000 + ((static_cast<uint32_t>(c) - 0xD800) << 10) + (static_cast<uint32_t>(text[pos + 1]) - 0xDC00);
    }
    return c;
}

// Sets the caller's flag on the first face enumerated and returns 0 to stop the enumeration there.
int CALLBACK FoundFace(const LOGFONTW*, const TEXTMETRICW*, DWORD, LPARAM found) {
    *reinterpret_cast<bool*>(found) = true;
    return 0;
}

}  // namespace

// LOGPIXELSY is kept for converting point sizes to pixels; the DC's first font is kept so the
// destructor can select it back before the DC is deleted.
HtmlFonts::HtmlFonts() : dc_(CreateCompatibleDC(nullptr)) {
    if (dc_) {
        pixelsPerInch_ = GetDeviceCaps(dc_, LOGPIXELSY);
        originalFont_ = GetCurrentObject(dc_, OBJ_FONT);
    }
}

HtmlFonts::~HtmlFonts() {
    if (!dc_) return;
    SelectObject(dc_, originalFont_);
    DeleteDC(dc_);
}

bool HtmlFonts::IsInstalled(const std::wstring& face) {
    // Results, false ones included, are cached under the lower-cased name; a name of LF_FACESIZE
    // units or more is never asked about and counts as not installed.
    std::wstring key = Lower(face);
    auto known = installed_.find(key);
    if (known != installed_.end()) return known->second;
    bool found = false;
    if (dc_ && face.size() < LF_FACESIZE) {
        LOGFONTW query = {};
        query.lfCharSet = DEFAULT_CHARSET;
        // copy writes no terminator; the zeroed LOGFONTW supplies it.
        face.copy(query.lfFaceName, face.size());
        EnumFontFamiliesExW(dc_, &query, FoundFace, reinterpret_cast<LPARAM>(&found), 0);
    }
    installed_.emplace(key, found);
    return found;
}

std::wstring HtmlFonts::PickFace(const std::vector<std::wstring>& families) {
    for (const std::wstring& family : families) {
        std::vector<std::wstring> generic = GenericFaces(family);
        // A generic name is never tested as a face itself, only the faces it stands for.
        if (generic.empty() && IsInstalled(family)) return family;
        for (const std::wstring& face : generic)
            if (IsInstalled(face)) return face;
    }
    return L"Tahoma";  // the system's own face; the font mapper picks the nearest
}

const StyleFont& HtmlFonts::FontFor(const FontKey& key) {
    auto known = metrics_.find(key);
    if (known != metrics_.end()) return known->second;

    const auto& [face, pixels, bold, italic, underline] = key;
    LOGFONTW description = {};
    // A negative height asks GDI for the character height rather than the cell height.
    description.lfHeight = -pixels;
    description.lfWeight = bold ? FW_BOLD : FW_NORMAL;
    description.lfItalic = italic;
    description.lfUnderline = underline;
    description.lfCharSet = DEFAULT_CHARSET;
    // Crisp like the rest of the screen's small text: smoothed, the outlines of
    // a symbol font's emoji come out too pale to read at 8 pt.
    description.lfQuality = NONANTIALIASED_QUALITY;
    // At most LF_FACESIZE - 1 units are copied, so the zeroed last unit stays a terminator.
    face.copy(description.lfFaceName, LF_FACESIZE - 1);
    ScopedFont font(CreateFontIndirectW(&description));
    StyleFont entry;
    entry.key = key;
    // When creation fails, the stock GUI font stands in and the empty ScopedFont is still stored
    // under the key.
    entry.font = font ? font.get() : static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
    TEXTMETRICW metrics = {};
    Select(entry.font);
    if (dc_ && GetTextMetricsW(dc_, &metrics)) {
        entry.ascent = metrics.tmAscent;
        entry.descent = metrics.tmDescent;
    } else {
        // Without metrics the size itself is used: 16 pixels gives ascent 16, descent 4.
        entry.ascent = pixels;
        entry.descent = pixels / 4;
    }
    owned_.emplace(key, std::move(font));
    return metrics_.emplace(key, entry).first->second;
}

const StyleFont& HtmlFonts::ForStyle(uint16_t id, const std::vector<TextStyle>& styles) {
    // Grown to cover both the style list and id: id 5 with 3 styles gives 6 slots. An id beyond
    // styles gets a default TextStyle.
    if (id >= byStyle_.size()) byStyle_.resize(styles.size() > id ? styles.size() : id + 1u, nullptr);
    if (!byStyle_[id]) {
        TextStyle style = id < styles.size() ? styles[id] : TextStyle{};
        // Points to pixels: 10 pt at 96 pixels per inch is 10 * 96 / 72 = 13.33, rounded to 13;
        // never below 1.
        int pixels = static_cast<int>(std::lround(style.sizePoints * pixelsPerInch_ / 72.0));
        byStyle_[id] = &FontFor(FontKey{PickFace(style.families), pixels < 1 ? 1 : pixels, style.bold, style.italic,
                                        style.underline});
    }
    return *byStyle_[id];
}

const std::vector<const StyleFont*>& HtmlFonts::FallbacksOf(const StyleFont& font) {
    // Keyed by the StyleFont's address, so it relies on FontFor's entries staying where they are.
    auto known = fallbacks_.find(&font);
    if (known != fallbacks_.end()) return known->second;
    std::vector<const StyleFont*> fallbacks;
    for (const wchar_t* face : FALLBACK_FACES) {
        // The font's own face and faces not installed are skipped; fallback number n is entry n -
        // 1 of this list.
        if (Lower(face) == Lower(std::get<0>(font.key)) || !IsInstalled(face)) continue;
        FontKey key = font.key;
        std::get<0>(key) = face;
        fallbacks.push_back(&FontFor(key));
    }
    return fallbacks_.emplace(&font, std::move(fallbacks)).first->second;
}

const StyleFont& HtmlFonts::Fallback(const StyleFont& font, uint8_t fallback) {
    // 0 means the font itself, and so does a number beyond the list.
    if (fallback == 0) return font;
    const std::vector<const StyleFont*>& fallbacks = FallbacksOf(font);
    return fallback <= fallbacks.size() ? *fallbacks[fallback - 1u] : font;
}

uint8_t HtmlFonts::FontIndexFor(const StyleFont& font, uint32_t codePoint) {
    // The font is selected first because the glyph lookup asks about the font selected into the
    // DC.
    Select(font.font);
    if (!dc_ || glyphLookup_.Has(dc_, font.font, codePoint)) return 0;
    const std::vector<const StyleFont*>& fallbacks = FallbacksOf(font);
    for (size_t i = 0; i < fallbacks.size(); ++i) {
        Select(fallbacks[i]->font);
        if (glyphLookup_.Has(dc_, fallbacks[i]->font, codePoint)) return static_cast<uint8_t>(i + 1);
    }
    // A character that no font has is drawn in the style's own font.
    return 0;
}

// Returns how many UTF-16 units from the start take the same font index, and that index in
// `fallback`; a surrogate pair counts as two units and is never split.
int HtmlFonts::FontRun(const StyleFont& font, const wchar_t* text, int length, uint8_t& fallback) {
    int pos = 0;
    while (pos < length) {
        int units = 1;
        uint32_t codePoint = CodePointAt(text, length, pos, units);
        uint8_t index = FontIndexFor(font, codePoint);
        if (pos == 0) fallback = index;
        else if (index != fallback) break;
        pos += units;
    }
    return pos;
}

void HtmlFonts::Select(HFONT font) {
    if (!dc_ || font == selected_) return;
    SelectObject(dc_, font);
    selected_ = font;
}

int HtmlFonts::Measure(const StyleFont& font, const wchar_t* text, int length) {
    byGlyph_ = false;
    if (!dc_ || length <= 0) return 0;
    Select(font.font);
    // Only text holding a surrogate is shaped; when shaping fails it is measured unit by unit.
    // extents_ receives cumulative widths.
    byGlyph_ = std::any_of(text, text + length, IsSurrogate) &&
               glyphLookup_.Shape(dc_, font.font, text, length, glyphs_, clusters_);
    int units = byGlyph_ ? static_cast<int>(glyphs_.size()) : length;
    extents_.resize(static_cast<size_t>(units));
    SIZE size = {};
    BOOL measured = byGlyph_ ? GetTextExtentExPointI(dc_, glyphs_.data(), units, 0, nullptr, extents_.data(), &size)
                             : GetTextExtentExPointW(dc_, text, units, 0, nullptr, extents_.data(), &size);
    // 0 when GDI fails, which callers take as unmeasured.
    return measured ? units : 0;
}

std::vector<int16_t>& HtmlFonts::AdvancesOf(HFONT font) {
    // The last table used is kept so runs in one font skip the map lookup.
    if (!lastAdvances_ || advancesFont_ != font) {
        std::vector<int16_t>& table = knownAdvances_[font];
        if (table.empty()) table.assign(ADVANCE_TABLE, UNKNOWN_ADVANCE);
        advancesFont_ = font;
        lastAdvances_ = &table;
    }
    return *lastAdvances_;
}

int HtmlFonts::KnownWidth(const StyleFont& font, const wchar_t* text, int length) {
    const std::vector<int16_t>& advances = AdvancesOf(font.font);
    int width = 0;
    for (int i = 0; i < length; ++i) {
        wchar_t c = text[i];
        // -1 when any unit lies beyond the table or has not been learned yet.
        if (c >= ADVANCE_TABLE || advances[c] == UNKNOWN_ADVANCE) return -1;
        width += advances[c];
    }
    return width;
}

void HtmlFonts::LearnAdvances(const StyleFont& font, const wchar_t* text, int units) {
    std::vector<int16_t>& advances = AdvancesOf(font.font);
    for (int i = 0; i < units; ++i) {
        // Each advance is the difference of cumulative extents: 7, 14, 18 gives 7, 7, 4.
        int advance = extents_[i] - (i > 0 ? extents_[i - 1] : 0);
        if (text[i] < ADVANCE_TABLE && advance >= 0 && advance <= INT16_MAX)
            advances[text[i]] = static_cast<int16_t>(advance);
    }
}

int HtmlFonts::TextWidth(const StyleFont& font, const wchar_t* text, int length) {
    if (length <= 0) return 0;
    int known = KnownWidth(font, text, length);
    if (known >= 0) return known;
    int units = Measure(font, text, length);
    // Unmeasured text gets an estimate: 5 units at ascent 12 give 5 * (6 + 1) = 35.
    if (units <= 0) return length * (font.ascent / 2 + 1);
    // Glyph extents do not line up with UTF-16 units, so only unit-by-unit measurements are
    // learned.
    if (!byGlyph_) LearnAdvances(font, text, units);
    return extents_[static_cast<size_t>(units) - 1];
}

int HtmlFonts::FittingChars(const StyleFont& font, const wchar_t* text, int length, int maxWidth) {
    int units = Measure(font, text, length);
    // upper_bound counts the leading entries whose cumulative width is within maxWidth: extents 5,
    // 11, 18 with maxWidth 11 give 2.
    auto fitting = std::upper_bound(extents_.begin(), extents_.begin() + units, maxWidth);
    int fit = static_cast<int>(fitting - extents_.begin());
    if (byGlyph_) {
        // fit counts glyphs: take the characters whose glyphs all fit.
        auto glyphs = static_cast<WORD>(fit);
        // clusters_[i] is the first glyph of unit i's character: units are taken while that glyph
        // lies within the fitted glyphs, then the count is moved back to the start of a cluster so
        // no character is cut.
        const std::vector<WORD>& cluster = clusters_;
        fit = 0;
        while (fit < length && cluster[fit] < glyphs) ++fit;
        while (fit > 0 && fit < length && cluster[fit] == cluster[fit - 1]) --fit;
    }
    // At least one unit is always returned so a caller laying out lines moves forward. A cut
    // between a pair's two units moves back one, or forward to take the whole pair when it would
    // leave nothing.
    if (units <= 0 || fit < 1) fit = 1;
    // Keep a surrogate pair together.
    if (fit < length && text[fit] >= 0xDC00 && text[fit] <= 0xDFFF) fit = fit > 1 ? fit - 1 : fit + 1;
    return fit;
}

void HtmlFonts::Draw(HDC dc, int x, int y, const RECT* opaque, const StyleFont& font, const wchar_t* text,
                     int length) {
    // Selecting a font into a window's DC costs far more than drawing a short
    // piece of text: only a change is selected.
    if (GetCurrentObject(dc, OBJ_FONT) != font.font) SelectObject(dc, font.font);
    UINT options = opaque ? ETO_OPAQUE : 0;
    int units = Measure(font, text, length);
    if (units <= 0) {  // nothing measured: let GDI place the characters itself
        ExtTextOutW(dc, x, y, options, opaque, text, static_cast<UINT>(length), nullptr);
        return;
    }
    advances_.resize(static_cast<size_t>(units));
    // Advances come from the measured extents, so drawn positions match what TextWidth and
    // FittingChars measured.
    for (int i = 0; i < units; ++i) advances_[i] = extents_[i] - (i > 0 ? extents_[i - 1] : 0);
    if (byGlyph_) options |= ETO_GLYPH_INDEX;
    // With ETO_GLYPH_INDEX, GDI reads the buffer as glyph indices, so the shaped glyphs go in
    // place of the text.
    const wchar_t* drawn = byGlyph_ ? reinterpret_cast<const wchar_t*>(glyphs_.data()) : text;
    ExtTextOutW(dc, x, y, options, opaque, drawn, static_cast<UINT>(units), advances_.data());
}
