#include "mobile/html_document.h"

namespace {

constexpr size_t MAX_OPEN_ELEMENTS = 256;  // deeper nesting keeps the innermost style

bool StylesText(const std::wstring& element) {
    return element == L"span" || element == L"b" || element == L"strong" || element == L"i" || element == L"em" ||
           element == L"u" || element == L"font";
}

// The presentational attributes of a font element, as style declarations.
std::vector<StyleDeclaration> FontHints(const HtmlToken& token) {
    std::vector<StyleDeclaration> hints;
    if (token.name != L"font") return hints;
    std::wstring colour = token.Attribute(L"color"), background = token.Attribute(L"bgcolor");
    if (!colour.empty()) hints.push_back(StyleDeclaration{L"color", colour});
    if (!background.empty()) hints.push_back(StyleDeclaration{L"background-color", background});
    return hints;
}

bool IsCollapsible(wchar_t c) { return c == L' ' || c == L'\t' || c == L'\r' || c == L'\n' || c == L'\f'; }

bool HidesText(const std::wstring& element) {
    return element == L"head" || element == L"title" || element == L"style" || element == L"script";
}

}  // namespace

HtmlDocument::HtmlDocument() { Clear(); }

void HtmlDocument::Clear() {
    tokenizer_.Reset();
    sheet_.Clear();
    content_.clear();
    spans_.clear();
    styles_.clear();
    resolved_.clear();
    stack_.clear();
    hidden_ = 0;
    pendingSpace_ = false;
    atLineStart_ = true;
    breaks_ = 0;
    bodyStyle_ = Intern(TextStyle{});
}

void HtmlDocument::AddStyleSheet(const std::wstring& sheet) {
    sheet_.Add(sheet);
    resolved_.clear();
    bodyStyle_ = Intern(sheet_.Resolve(TextStyle{}, L"body", L""));
}

void HtmlDocument::Append(const std::wstring& text, bool asHtml) {
    if (!asHtml) {
        for (wchar_t c : text) {
            if (c == L'\n') AddBreak();
            else if (c != L'\r') AddChar(c);
        }
        return;
    }
    tokens_.clear();
    tokenizer_.Feed(text, tokens_);
    for (const HtmlToken& token : tokens_) Handle(token);
}

void HtmlDocument::Handle(const HtmlToken& token) {
    switch (token.kind) {
    case HtmlToken::Kind::Text:
        if (hidden_ == 0) AddText(token.text);
        break;
    case HtmlToken::Kind::StartTag: HandleStartTag(token); break;
    case HtmlToken::Kind::EndTag: HandleEndTag(token); break;
    }
}

void HtmlDocument::HandleStartTag(const HtmlToken& token) {
    const std::wstring& name = token.name;
    if (name == L"br") {
        if (hidden_ == 0) AddBreak();
    } else if (StylesText(name) && !token.selfClosing) {
        OpenElement element{name, ResolveStyle(CurrentStyle(), token)};
        if (stack_.size() < MAX_OPEN_ELEMENTS) stack_.push_back(std::move(element));
        else stack_.back() = std::move(element);
    } else if (HidesText(name) && !token.selfClosing) {
        ++hidden_;
    }
    // Anything else (html, body, unknown elements such as <spot/>) shows nothing.
}

// An end tag closes the innermost open element of its name and every element
// opened inside it; one without an open element of its name does nothing.
void HtmlDocument::HandleEndTag(const HtmlToken& token) {
    if (StylesText(token.name)) {
        for (size_t open = stack_.size(); open > 0; --open) {
            if (stack_[open - 1].name != token.name) continue;
            stack_.resize(open - 1);
            break;
        }
    } else if (HidesText(token.name)) {
        if (hidden_ > 0) --hidden_;
    }
}

void HtmlDocument::AddText(const std::wstring& text) {
    for (wchar_t c : text) {
        if (IsCollapsible(c)) {
            // The space kept of a run of white space has the style it stood in.
            if (!atLineStart_ && !pendingSpace_) spaceStyle_ = CurrentStyle();
            if (!atLineStart_) pendingSpace_ = true;
        } else {
            AddChar(c);
        }
    }
}

void HtmlDocument::AddChar(wchar_t c) {
    if (pendingSpace_) Put(L' ', spaceStyle_);
    Put(c, CurrentStyle());
    pendingSpace_ = false;
    atLineStart_ = false;
}

void HtmlDocument::AddBreak() {
    Put(LINE_BREAK, CurrentStyle());
    ++breaks_;
    pendingSpace_ = false;
    atLineStart_ = true;
}

void HtmlDocument::Put(wchar_t c, uint16_t style) {
    if (spans_.empty() || spans_.back().style != style)
        spans_.push_back(StyleSpan{static_cast<uint32_t>(content_.size()), style});
    content_ += c;
}

uint16_t HtmlDocument::Intern(const TextStyle& style) {
    for (size_t i = 0; i < styles_.size(); ++i)
        if (styles_[i] == style) return static_cast<uint16_t>(i);
    if (styles_.size() >= 0xFFFF) return 0;
    styles_.push_back(style);
    return static_cast<uint16_t>(styles_.size() - 1);
}

uint16_t HtmlDocument::ResolveStyle(uint16_t parent, const HtmlToken& token) {
    std::wstring classes = token.Attribute(L"class");
    std::vector<StyleDeclaration> hints = FontHints(token);
    std::wstring key = std::to_wstring(parent) + L'|' + token.name + L'|' + classes;
    for (const StyleDeclaration& hint : hints) key += L'|' + hint.property + L'=' + hint.value;
    auto found = resolved_.find(key);
    if (found != resolved_.end()) return found->second;
    uint16_t style = Intern(sheet_.Resolve(styles_[parent], token.name, classes, hints));
    resolved_.emplace(std::move(key), style);
    return style;
}
