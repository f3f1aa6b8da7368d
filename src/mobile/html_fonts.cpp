#include "mobile/html_fonts.h"

#include <cmath>
#include <cwctype>

namespace {

std::wstring Lower(std::wstring text) {
    for (wchar_t& c : text) c = static_cast<wchar_t>(std::towlower(c));
    return text;
}

// Faces tried for the generic family names, in order.
std::vector<std::wstring> GenericFaces(const std::wstring& family) {
    std::wstring name = Lower(family);
    if (name == L"sans-serif") return {L"Tahoma", L"Arial", L"Verdana", L"DejaVu Sans"};
    if (name == L"serif") return {L"Times New Roman", L"DejaVu Serif"};
    if (name == L"monospace") return {L"Courier New", L"DejaVu Sans Mono"};
    return {};
}

int CALLBACK FoundFace(const LOGFONTW*, const TEXTMETRICW*, DWORD, LPARAM found) {
    *reinterpret_cast<bool*>(found) = true;
    return 0;
}

}  // namespace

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
    std::wstring key = Lower(face);
    auto known = installed_.find(key);
    if (known != installed_.end()) return known->second;
    bool found = false;
    if (dc_ && face.size() < LF_FACESIZE) {
        LOGFONTW query = {};
        query.lfCharSet = DEFAULT_CHARSET;
        face.copy(query.lfFaceName, face.size());
        EnumFontFamiliesExW(dc_, &query, FoundFace, reinterpret_cast<LPARAM>(&found), 0);
    }
    installed_.emplace(key, found);
    return found;
}

std::wstring HtmlFonts::PickFace(const std::vector<std::wstring>& families) {
    for (const std::wstring& family : families) {
        std::vector<std::wstring> generic = GenericFaces(family);
        if (generic.empty() && IsInstalled(family)) return family;
        for (const std::wstring& face : generic)
            if (IsInstalled(face)) return face;
    }
    return L"Tahoma";  // the system's own face; the font mapper picks the nearest
}

const StyleFont& HtmlFonts::FontFor(const TextStyle& style) {
    int pixels = static_cast<int>(std::lround(style.sizePoints * pixelsPerInch_ / 72.0));
    if (pixels < 1) pixels = 1;
    FontKey key{PickFace(style.families), pixels, style.bold, style.italic};
    auto known = metrics_.find(key);
    if (known != metrics_.end()) return known->second;

    LOGFONTW description = {};
    description.lfHeight = -pixels;
    description.lfWeight = style.bold ? FW_BOLD : FW_NORMAL;
    description.lfItalic = style.italic;
    description.lfCharSet = DEFAULT_CHARSET;
    std::get<0>(key).copy(description.lfFaceName, LF_FACESIZE - 1);
    ScopedFont font(CreateFontIndirectW(&description));
    StyleFont entry;
    entry.font = font ? font.get() : static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
    TEXTMETRICW metrics = {};
    Select(entry.font);
    if (dc_ && GetTextMetricsW(dc_, &metrics)) {
        entry.ascent = metrics.tmAscent;
        entry.descent = metrics.tmDescent;
    } else {
        entry.ascent = pixels;
        entry.descent = pixels / 4;
    }
    owned_.emplace(key, std::move(font));
    return metrics_.emplace(key, entry).first->second;
}

const StyleFont& HtmlFonts::ForStyle(uint16_t id, const std::vector<TextStyle>& styles) {
    if (id >= byStyle_.size()) byStyle_.resize(styles.size() > id ? styles.size() : id + 1u, nullptr);
    if (!byStyle_[id]) byStyle_[id] = &FontFor(id < styles.size() ? styles[id] : TextStyle{});
    return *byStyle_[id];
}

void HtmlFonts::Select(HFONT font) {
    if (!dc_ || font == selected_) return;
    SelectObject(dc_, font);
    selected_ = font;
}

int HtmlFonts::TextWidth(const StyleFont& font, const wchar_t* text, int length) {
    if (length <= 0) return 0;
    Select(font.font);
    SIZE size = {};
    if (!dc_ || !GetTextExtentPoint32W(dc_, text, length, &size)) return length * (font.ascent / 2 + 1);
    return size.cx;
}

int HtmlFonts::FittingChars(const StyleFont& font, const wchar_t* text, int length, int maxWidth) {
    Select(font.font);
    INT fit = 0;
    SIZE size = {};
    if (!dc_ || !GetTextExtentExPointW(dc_, text, length, maxWidth, &fit, nullptr, &size)) fit = 1;
    if (fit < 1) fit = 1;
    // Keep a surrogate pair together.
    if (fit < length && text[fit] >= 0xDC00 && text[fit] <= 0xDFFF) fit = fit > 1 ? fit - 1 : fit + 1;
    return fit;
}
