#pragma once
// The viewer's document: the visible text of everything appended (one '\n' per
// line break, white space collapsed as a browser does) and the style of each
// stretch of it. Built from HTML pieces as they arrive. Windows-free.
// Inline elements that style text: span (by its classes), b, strong, i, em, u,
// and font with its color and bgcolor attributes ("#RRGGBB" or a colour name).
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "mobile/html_tokenizer.h"
#include "mobile/style_sheet.h"

struct StyleSpan {
    uint32_t start;  // offset into the content where this style begins
    uint16_t style;  // index into Styles()
};

class HtmlDocument {
public:
    HtmlDocument();

    // Drops the content, the style sheets and any unfinished tag.
    void Clear();
    // Adds a sheet; it applies to what is appended after it.
    void AddStyleSheet(const std::wstring& sheet);
    // Appends HTML, or plain text when asHtml is false (a newline then breaks the line).
    void Append(const std::wstring& text, bool asHtml);

    const std::wstring& Content() const { return content_; }
    const std::vector<StyleSpan>& Spans() const { return spans_; }
    const std::vector<TextStyle>& Styles() const { return styles_; }
    uint16_t BodyStyle() const { return bodyStyle_; }
    // Line breaks so far: the visible text is Content() with "\r\n" per break.
    size_t BreakCount() const { return breaks_; }

    static constexpr wchar_t LINE_BREAK = L'\n';
    static constexpr wchar_t NO_BREAK_SPACE = 0x00A0;

private:
    struct OpenElement {
        std::wstring name;
        uint16_t style;
    };

    void Handle(const HtmlToken& token);
    void HandleStartTag(const HtmlToken& token);
    void HandleEndTag(const HtmlToken& token);
    void AddText(const std::wstring& text);
    void AddChar(wchar_t c);
    void AddBreak();
    void Put(wchar_t c, uint16_t style);
    uint16_t CurrentStyle() const { return stack_.empty() ? bodyStyle_ : stack_.back().style; }
    uint16_t Intern(const TextStyle& style);
    uint16_t ResolveStyle(uint16_t parent, const HtmlToken& token);

    HtmlTokenizer tokenizer_;
    StyleSheet sheet_;
    std::wstring content_;
    std::vector<StyleSpan> spans_;
    std::vector<TextStyle> styles_;
    std::unordered_map<std::wstring, uint16_t> resolved_;  // "parent|element|classes|colours" -> style
    std::vector<OpenElement> stack_;  // the open inline elements
    uint16_t bodyStyle_ = 0;
    int hidden_ = 0;            // open head/title/style/script elements: their text is not shown
    bool pendingSpace_ = false;  // a collapsed space waits for the next visible character
    uint16_t spaceStyle_ = 0;    // and keeps the style it stood in
    bool atLineStart_ = true;
    size_t breaks_ = 0;
    std::vector<HtmlToken> tokens_;  // reused between appends
};
