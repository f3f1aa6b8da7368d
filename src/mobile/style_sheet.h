#pragma once
// Style sheets of the HTML viewer: the rules for body and for classes, with
// colours, background, font family list, size and weight. Windows-free.
#include <cstdint>
#include <string>
#include <vector>

// A colour as 0x00BBGGRR, the layout of a Win32 COLORREF.
using StyleColour = uint32_t;

struct TextStyle {
    StyleColour colour = 0x000000;
    bool hasBackground = false;
    StyleColour background = 0xFFFFFF;
    std::vector<std::wstring> families;  // first installed one wins
    double sizePoints = 10;
    bool bold = false;
    bool italic = false;
    bool underline = false;

    bool operator==(const TextStyle& other) const;
};

struct StyleDeclaration {
    std::wstring property;  // lower case
    std::wstring value;
};

struct StyleRule {
    std::wstring element;    // "body", "span", ... or empty
    std::wstring className;  // without the dot, or empty
    std::vector<StyleDeclaration> declarations;
};

class StyleSheet {
public:
    // Adds the rules of one sheet after those already held.
    void Add(const std::wstring& text);
    void Clear() { rules_.clear(); }
    bool Empty() const { return rules_.empty(); }

    // The style of an element: the inherited one, then what the element itself
    // means (b, strong, th: bold; i, em: italic; u: underlined; h1 to h6: bold
    // headings, the first three larger; code, tt: a fixed-pitch face), then its
    // presentational attributes (`hints`, such as the colours of <font>), then,
    // in sheet order, every rule for this element and the given space-separated
    // classes.
    TextStyle Resolve(const TextStyle& inherited, const std::wstring& element, const std::wstring& classes,
                      const std::vector<StyleDeclaration>& hints = {}) const;

private:
    std::vector<StyleRule> rules_;
};

// Parsers of single values; false when the value is not understood.
bool ParseStyleColour(const std::wstring& value, StyleColour& colour);
bool ParseFontSize(const std::wstring& value, double inheritedPoints, double& points);
std::vector<std::wstring> ParseFontFamilies(const std::wstring& value);
