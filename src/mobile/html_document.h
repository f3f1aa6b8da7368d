#pragma once
// The viewer's document: the visible text of everything appended (one '\n' per
// line break, white space collapsed as a browser does) and the style of each
// stretch of it. Built from HTML pieces as they arrive. Windows-free.
// Inline elements that style text: span (by its classes), b, strong, i, em,
// u, code, tt, font with its color and bgcolor attributes ("#RRGGBB" or a
// colour name), and a with an href (a link).
// Blocks of a page: p, div, h1 to h6, ul and ol with their li, blockquote,
// dl with dt and dd, table rows; each starts on a line of its own, paragraphs,
// headings, lists and tables with an empty line between them and what is
// around them; list items carry a marker ("•", or "1." in an ol) and list
// levels are indented. An element's id (or an a's name) is a place in the
// document that a link "#id" leads to. The text of a <style> element is added
// as a style sheet, that of <title> is the document's title.
#include <cstdint>
#include <map>
#include <string>
#include <unordered_map>
#include <vector>

#include "mobile/html_tokenizer.h"
#include "mobile/style_sheet.h"

struct StyleSpan {
    uint32_t start;  // offset into the content where this style begins
    uint16_t style;  // index into Styles()
};

// From `start` on (always the start of a line), lines are indented by `level`
// list steps; a list item's marker stands before its first line.
struct BlockMark {
    uint32_t start;
    uint8_t level;
    std::wstring marker;   // empty when the line has none
    uint16_t markerStyle;  // the list item's style
};

struct LinkSpan {
    uint32_t start;  // the link's text: content offsets [start, end)
    uint32_t end;
    std::wstring target;  // the href as written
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

    const std::vector<BlockMark>& Marks() const { return marks_; }
    const std::vector<LinkSpan>& Links() const { return links_; }
    // The content offset of a place named by an id or an a's name; false when
    // the document has no such place.
    bool FindPlace(const std::wstring& name, uint32_t& offset) const;
    const std::wstring& Title() const { return title_; }

    static constexpr wchar_t LINE_BREAK = L'\n';
    static constexpr wchar_t NO_BREAK_SPACE = 0x00A0;

private:
    struct OpenElement {
        std::wstring name;
        uint16_t style;
        uint8_t level = 0;     // list levels inside it
        int items = 0;         // of an ol or ul: its items so far
        int link = -1;         // of an a: its index in links_
    };

    void Handle(const HtmlToken& token);
    void HandleStartTag(const HtmlToken& token);
    void HandleEndTag(const HtmlToken& token);
    void OpenBlock(const HtmlToken& token);
    void OpenInline(const HtmlToken& token);
    void CloseImplied(const std::wstring& name);
    void CloseFrom(size_t index);
    void BlockBoundary(bool gap);
    void MarkLine(const std::wstring& marker, uint16_t markerStyle);
    std::wstring ItemMarker();
    void AddPlace(const HtmlToken& token);
    uint32_t NextOffset() const;
    void AddHiddenText(const std::wstring& text);
    void EndHidden(const std::wstring& name);
    void AddText(const std::wstring& text);
    void AddChar(wchar_t c);
    void AddBreak();
    void Put(wchar_t c, uint16_t style);
    void Push(OpenElement element);
    uint16_t CurrentStyle() const { return stack_.empty() ? bodyStyle_ : stack_.back().style; }
    uint8_t CurrentLevel() const { return stack_.empty() ? 0 : stack_.back().level; }
    uint16_t Intern(const TextStyle& style);
    uint16_t ResolveStyle(uint16_t parent, const HtmlToken& token);

    HtmlTokenizer tokenizer_;
    StyleSheet sheet_;
    std::wstring content_;
    std::vector<StyleSpan> spans_;
    std::vector<TextStyle> styles_;
    std::unordered_map<std::wstring, uint16_t> resolved_;  // "parent|element|classes|colours" -> style
    std::wstring styleKey_;  // the key being looked up, kept between lookups
    std::vector<OpenElement> stack_;  // the open elements that style text or hold blocks
    uint16_t bodyStyle_ = 0;
    std::vector<std::wstring> hidden_;  // open head/title/style/script elements: their text is not shown
    std::wstring hiddenText_;           // the text of the innermost one, for a title or a sheet
    bool pendingSpace_ = false;  // a collapsed space waits for the next visible character
    uint16_t spaceStyle_ = 0;    // and keeps the style it stood in
    bool atLineStart_ = true;
    size_t breaks_ = 0;
    size_t trailingBreaks_ = 0;  // line breaks at the end of the content
    std::vector<BlockMark> marks_;
    std::vector<LinkSpan> links_;
    std::map<std::wstring, uint32_t> places_;
    std::wstring title_;
    std::vector<HtmlToken> tokens_;  // reused between appends
};
