/*
 * Parses a small subset of CSS for the HTML viewer and turns it into text styles. Add strips
 * comments, cuts the text into selector lists and brace blocks, and stores one StyleRule per
 * simple selector, each with its own copy of the block's declarations. Resolve starts from the
 * inherited style and feeds declarations through Apply in a fixed order (element meanings, then
 * hints, then matching rules), so later ones overwrite earlier ones. Colours are read as 0xRRGGBB
 * and stored with red and blue swapped.
 */
#include "mobile/style_sheet.h"

#include <cstdlib>
#include <cwctype>

namespace {

struct NamedColour {
    const wchar_t* name;
    StyleColour rgb;  // 0xRRGGBB as written in a sheet
};
// Looked up by exact match after the value is trimmed and lower-cased; aliases such as gray and
// grey simply repeat a value.
const NamedColour NAMED_COLOURS[] = {
    {L"black", 0x000000},  {L"silver", 0xC0C0C0}, {L"gray", 0x808080},   {L"grey", 0x808080},
    {L"white", 0xFFFFFF},  {L"maroon", 0x800000}, {L"red", 0xFF0000},    {L"purple", 0x800080},
    {L"fuchsia", 0xFF00FF}, {L"magenta", 0xFF00FF}, {L"green", 0x008000}, {L"lime", 0x00FF00},
    {L"olive", 0x808000},  {L"yellow", 0xFFFF00}, {L"navy", 0x000080},   {L"blue", 0x0000FF},
    {L"teal", 0x008080},   {L"aqua", 0x00FFFF},   {L"cyan", 0x00FFFF},   {L"orange", 0xFFA500},
    {L"brown", 0xA52A2A},  {L"darkgray", 0xA9A9A9}, {L"lightgray", 0xD3D3D3}, {L"darkgreen", 0x006400},
    {L"darkred", 0x8B0000}, {L"darkblue", 0x00008B},
};

// Swaps the red and blue bytes and keeps green in place: 0x123456 becomes 0x563412.
StyleColour FromRgb(unsigned long rgb) {
    return ((rgb >> 16) & 0xFF) | (rgb & 0xFF00) | ((rgb & 0xFF) << 16);
}

std::wstring Trim(const std::wstring& text) {
    size_t start = 0, end = text.size();
    while (start < end && std::iswspace(text[start])) ++start;
    while (end > start && std::iswspace(text[end - 1])) --end;
    return text.substr(start, end - start);
}

std::wstring Lower(std::wstring text) {
    for (wchar_t& c : text) c = static_cast<wchar_t>(std::towlower(c));
    return text;
}

std::wstring StripComments(const std::wstring& text) {
    std::wstring out;
    size_t pos = 0;
    while (pos < text.size()) {
        size_t open = text.find(L"/*", pos);
        if (open == std::wstring::npos) open = text.size();
        out.append(text, pos, open - pos);
        if (open == text.size()) break;
        size_t close = text.find(L"*/", open + 2);
        pos = close == std::wstring::npos ? text.size() : close + 2;
    }
    return out;
}

// Keeps empty pieces: "a;;b;" gives a, "", b, "" and an empty text gives one empty piece; the <=
// bound is what yields the last piece after a trailing separator.
std::vector<std::wstring> Split(const std::wstring& text, wchar_t separator) {
    std::vector<std::wstring> parts;
    size_t start = 0;
    while (start <= text.size()) {
        size_t end = text.find(separator, start);
        if (end == std::wstring::npos) end = text.size();
        parts.push_back(Trim(text.substr(start, end - start)));
        start = end + 1;
    }
    return parts;
}

std::vector<StyleDeclaration> ParseDeclarations(const std::wstring& block) {
    std::vector<StyleDeclaration> declarations;
    for (const std::wstring& item : Split(block, L';')) {
        // Only the first colon splits, so a value may itself contain colons; items without a colon
        // or with an empty side are dropped.
        size_t colon = item.find(L':');
        if (colon == std::wstring::npos) continue;
        StyleDeclaration declaration{Lower(Trim(item.substr(0, colon))), Trim(item.substr(colon + 1))};
        if (!declaration.property.empty() && !declaration.value.empty())
            declarations.push_back(std::move(declaration));
    }
    return declarations;
}

// "body", ".sys", "span.sys"; anything more involved matches nothing.
bool ParseSelector(const std::wstring& selector, StyleRule& rule) {
    // Any combinator, attribute, pseudo-class or id character rejects the whole selector. Element
    // names are lower-cased but class names keep their case, and a second dot (".a.b") fails the
    // final check.
    if (selector.empty()) return false;
    for (wchar_t c : selector)
        if (std::iswspace(c) || c == L'>' || c == L'+' || c == L'~' || c == L'[' || c == L':' || c == L'#')
            return false;
    size_t dot = selector.find(L'.');
    rule.element = Lower(selector.substr(0, dot));
    rule.className = dot == std::wstring::npos ? L"" : selector.substr(dot + 1);
    return !(rule.element.empty() && rule.className.empty()) && rule.className.find(L'.') == std::wstring::npos;
}

bool HasClass(const std::wstring& classes, const std::wstring& name) {
    for (const std::wstring& item : Split(classes, L' '))
        if (item == name) return true;
    return false;
}

// Unknown properties and values not understood leave the style unchanged, except font-style and
// text-decoration, which any value resets: "none" clears underline.
void Apply(const StyleDeclaration& declaration, TextStyle& style) {
    const std::wstring& property = declaration.property;
    std::wstring value = Lower(declaration.value);
    if (property == L"color") {
        ParseStyleColour(value, style.colour);
    } else if (property == L"background-color" || property == L"background") {
        if (value == L"transparent") {
            style.hasBackground = false;
        } else if (ParseStyleColour(value, style.background)) {
            style.hasBackground = true;
        }
    } else if (property == L"font-family") {
        // Reads the original value rather than the lower-cased copy, so face names keep their
        // case.
        std::vector<std::wstring> families = ParseFontFamilies(declaration.value);
        if (!families.empty()) style.families = std::move(families);
    } else if (property == L"font-size") {
        // The current size serves as the inherited one, so em and % scale whatever earlier steps
        // set: with 10 pt inherited, h1's 150% gives 15 pt.
        ParseFontSize(value, style.sizePoints, style.sizePoints);
    } else if (property == L"font-weight") {
        if (value == L"bold" || value == L"bolder" || value == L"700" || value == L"800" || value == L"900")
            style.bold = true;
        else if (value == L"normal" || value == L"lighter" || value == L"400")
            style.bold = false;
    } else if (property == L"font-style") {
        style.italic = value == L"italic" || value == L"oblique";
    } else if (property == L"text-decoration") {
        style.underline = value.find(L"underline") != std::wstring::npos;
    }
}

struct ElementMeaning {
    const wchar_t* element;
    StyleDeclaration declaration;
};
// Applied before hints and sheet rules, so either can override them; an element with several
// entries gets each in table order.
const ElementMeaning ELEMENT_MEANINGS[] = {
    {L"b", {L"font-weight", L"bold"}},  {L"strong", {L"font-weight", L"bold"}},
    {L"i", {L"font-style", L"italic"}}, {L"em", {L"font-style", L"italic"}},
    {L"u", {L"text-decoration", L"underline"}},
    {L"h1", {L"font-weight", L"bold"}}, {L"h1", {L"font-size", L"150%"}},
    {L"h2", {L"font-weight", L"bold"}}, {L"h2", {L"font-size", L"130%"}},
    {L"h3", {L"font-weight", L"bold"}}, {L"h3", {L"font-size", L"115%"}},
    {L"h4", {L"font-weight", L"bold"}}, {L"h5", {L"font-weight", L"bold"}},
    {L"h6", {L"font-weight", L"bold"}}, {L"th", {L"font-weight", L"bold"}},
    {L"code", {L"font-family", L"\"Courier New\", monospace"}},
    {L"tt", {L"font-family", L"\"Courier New\", monospace"}},
};

}  // namespace

// Backgrounds are compared only when present, so two styles without one are equal whatever their
// unused background value.
bool TextStyle::operator==(const TextStyle& other) const {
    return colour == other.colour && hasBackground == other.hasBackground &&
           (!hasBackground || background == other.background) && families == other.families &&
           sizePoints == other.sizePoints && bold == other.bold && italic == other.italic &&
           underline == other.underline;
}

bool ParseStyleColour(const std::wstring& text, StyleColour& colour) {
    std::wstring value = Lower(Trim(text));
    if (!value.empty() && value[0] == L'#') {
        std::wstring hex = value.substr(1);
        if (hex.size() != 3 && hex.size() != 6) return false;
        for (wchar_t c : hex)
            if (!std::iswxdigit(c)) return false;
        // A 3-digit form doubles each digit: "#f80" becomes "ff8800", stored as 0x0088FF.
        if (hex.size() == 3) hex = {hex[0], hex[0], hex[1], hex[1], hex[2], hex[2]};
        colour = FromRgb(std::wcstoul(hex.c_str(), nullptr, 16));
        return true;
    }
    // Each component must be a whole decimal integer with nothing after it; out-of-range values
    // are clamped, so rgb(300,-5,0) gives 0xFF0000 before the swap.
    if (value.compare(0, 4, L"rgb(") == 0 && value.back() == L')') {
        std::vector<std::wstring> parts = Split(value.substr(4, value.size() - 5), L',');
        if (parts.size() != 3) return false;
        unsigned long rgb = 0;
        for (const std::wstring& part : parts) {
            wchar_t* end = nullptr;
            long component = std::wcstol(part.c_str(), &end, 10);
            if (part.empty() || *end != 0) return false;
            rgb = (rgb << 8) | static_cast<unsigned long>(component < 0 ? 0 : component > 255 ? 255 : component);
        }
        colour = FromRgb(rgb);
        return true;
    }
    for (const NamedColour& named : NAMED_COLOURS) {
        if (value == named.name) {
            colour = FromRgb(named.rgb);
            return true;
        }
    }
    return false;
}

bool ParseFontSize(const std::wstring& text, double inheritedPoints, double& points) {
    std::wstring value = Lower(Trim(text));
    wchar_t* end = nullptr;
    double number = std::wcstod(value.c_str(), &end);
    // Rejects text without a leading number, zero, negatives, NaN and anything over 500.
    if (end == value.c_str() || !(number > 0) || number > 500) return false;
    std::wstring unit = Trim(end);
    if (unit == L"pt") points = number;
    else if (unit == L"px" || unit.empty()) points = number * 72 / 96;
    else if (unit == L"em") points = number * inheritedPoints;
    else if (unit == L"%") points = number * inheritedPoints / 100;
    else return false;
    return true;
}

std::vector<std::wstring> ParseFontFamilies(const std::wstring& value) {
    std::vector<std::wstring> families;
    for (std::wstring family : Split(value, L',')) {
        // Strips one pair of matching quotes around a name; entries left empty are skipped.
        if (family.size() >= 2 && (family[0] == L'"' || family[0] == L'\'') && family.back() == family[0])
            family = Trim(family.substr(1, family.size() - 2));
        if (!family.empty()) families.push_back(family);
    }
    return families;
}

void StyleSheet::Add(const std::wstring& text) {
    std::wstring sheet = StripComments(text);
    size_t pos = 0;
    // Each round takes the text from pos to the next '{' as a selector list and up to the next '}'
    // as its block; an open block runs to the end, and text after the last block with no '{' is
    // ignored.
    while (pos < sheet.size()) {
        size_t open = sheet.find(L'{', pos);
        if (open == std::wstring::npos) break;
        size_t close = sheet.find(L'}', open + 1);
        if (close == std::wstring::npos) close = sheet.size();
        std::vector<StyleDeclaration> declarations = ParseDeclarations(sheet.substr(open + 1, close - open - 1));
        // "b, .x {...}" adds two rules sharing the same declarations; a rejected selector is
        // skipped without affecting its neighbours.
        for (const std::wstring& selector : Split(sheet.substr(pos, open - pos), L',')) {
            StyleRule rule;
            if (!ParseSelector(selector, rule)) continue;
            rule.declarations = declarations;
            rules_.push_back(std::move(rule));
        }
        pos = close + 1;
    }
}

TextStyle StyleSheet::Resolve(const TextStyle& inherited, const std::wstring& element, const std::wstring& classes,
                              const std::vector<StyleDeclaration>& hints) const {
    TextStyle style = inherited;
    style.hasBackground = false;  // a background is not inherited: the parent's shows through
    for (const ElementMeaning& meaning : ELEMENT_MEANINGS)
        if (element == meaning.element) Apply(meaning.declaration, style);
    for (const StyleDeclaration& hint : hints) Apply(hint, style);
    // Rules apply in the order added, so a later rule overrides an earlier one regardless of
    // specificity; only a lower-case element name can match, since rule elements are lower-cased.
    for (const StyleRule& rule : rules_) {
        if (!rule.element.empty() && rule.element != element) continue;
        if (!rule.className.empty() && !HasClass(classes, rule.className)) continue;
        for (const StyleDeclaration& declaration : rule.declarations) Apply(declaration, style);
    }
    return style;
}
