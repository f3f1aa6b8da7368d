#include "mobile/html_document.h"

#include <string_view>

using namespace std::literals;

namespace {

constexpr size_t MAX_OPEN_ELEMENTS = 256;   // deeper nesting keeps the innermost style
constexpr uint8_t MAX_LEVEL = 8;            // deeper lists are indented no further
constexpr size_t MAX_HIDDEN_TEXT = 1 << 20;  // of a style sheet or a title

bool StylesText(const std::wstring& element) {
    return element == L"span"sv || element == L"b"sv || element == L"strong"sv || element == L"i"sv ||
           element == L"em"sv || element == L"u"sv || element == L"font"sv || element == L"a"sv ||
           element == L"code"sv || element == L"tt"sv || element == L"td"sv || element == L"th"sv;
}

bool IsHeading(const std::wstring& element) {
    return element.size() == 2 && element[0] == L'h' && element[1] >= L'1' && element[1] <= L'6';
}

bool IsList(const std::wstring& element) { return element == L"ul"sv || element == L"ol"sv; }

bool IsBlock(const std::wstring& element) {
    return element == L"p"sv || element == L"div"sv || IsHeading(element) || IsList(element) || element == L"li"sv ||
           element == L"blockquote"sv || element == L"dl"sv || element == L"dt"sv || element == L"dd"sv ||
           element == L"table"sv || element == L"tr"sv;
}

bool OpensLevel(const std::wstring& element) {
    return IsList(element) || element == L"blockquote"sv || element == L"dd"sv;
}

// Whether an empty line separates the block from what is around it; a list
// inside another list has none.
bool HasGap(const std::wstring& element, uint8_t outerLevel) {
    if (IsList(element)) return outerLevel == 0;
    return element == L"p"sv || IsHeading(element) || element == L"blockquote"sv || element == L"dl"sv ||
           element == L"table"sv;
}

bool HidesText(const std::wstring& element) {
    return element == L"head"sv || element == L"title"sv || element == L"style"sv || element == L"script"sv;
}

// The presentational attributes of an element, as style declarations: the
// colours of a font, the look of a link.
std::vector<StyleDeclaration> Hints(const HtmlToken& token) {
    std::vector<StyleDeclaration> hints;
    if (token.name == L"a"sv && !token.Attribute(L"href").empty()) {
        hints.push_back(StyleDeclaration{L"color", L"blue"});
        hints.push_back(StyleDeclaration{L"text-decoration", L"underline"});
    }
    if (token.name != L"font"sv) return hints;
    const std::wstring& colour = token.Attribute(L"color");
    const std::wstring& background = token.Attribute(L"bgcolor");
    if (!colour.empty()) hints.push_back(StyleDeclaration{L"color", colour});
    if (!background.empty()) hints.push_back(StyleDeclaration{L"background-color", background});
    return hints;
}

bool IsCollapsible(wchar_t c) { return c == L' ' || c == L'\t' || c == L'\r' || c == L'\n' || c == L'\f'; }

std::wstring Collapsed(const std::wstring& text) {
    std::wstring out;
    for (wchar_t c : text) {
        if (!IsCollapsible(c)) out += c;
        else if (!out.empty() && out.back() != L' ') out += L' ';
    }
    if (!out.empty() && out.back() == L' ') out.pop_back();
    return out;
}

// The element that `element` ends when it starts, searched for from the
// innermost open element outwards but not beyond `boundary` elements: a new
// list item ends the open one of its list, a new paragraph the open one.
struct ImpliedEnd {
    std::wstring_view element;
    std::wstring_view ends;
    std::wstring_view boundaries[3];
};
const ImpliedEnd IMPLIED_ENDS[] = {
    {L"li", L"li", {L"ul", L"ol", {}}},
    {L"dt", L"dt", {L"dl", {}, {}}},
    {L"dt", L"dd", {L"dl", {}, {}}},
    {L"dd", L"dt", {L"dl", {}, {}}},
    {L"dd", L"dd", {L"dl", {}, {}}},
    {L"tr", L"tr", {L"table", {}, {}}},
    {L"td", L"td", {L"tr", L"table", {}}},
    {L"td", L"th", {L"tr", L"table", {}}},
    {L"th", L"td", {L"tr", L"table", {}}},
    {L"th", L"th", {L"tr", L"table", {}}},
};

bool IsOneOf(const std::wstring& name, const std::wstring_view (&names)[3]) {
    for (std::wstring_view candidate : names)
        if (!candidate.empty() && name == candidate) return true;
    return false;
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
    hidden_.clear();
    hiddenText_.clear();
    pendingSpace_ = false;
    atLineStart_ = true;
    breaks_ = 0;
    trailingBreaks_ = 0;
    marks_.clear();
    links_.clear();
    places_.clear();
    title_.clear();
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

bool HtmlDocument::FindPlace(const std::wstring& name, uint32_t& offset) const {
    auto found = places_.find(name);
    if (found == places_.end()) return false;
    offset = found->second;
    return true;
}

void HtmlDocument::Handle(const HtmlToken& token) {
    switch (token.kind) {
    case HtmlToken::Kind::Text:
        if (hidden_.empty()) AddText(token.text);
        else AddHiddenText(token.text);
        break;
    case HtmlToken::Kind::StartTag: HandleStartTag(token); break;
    case HtmlToken::Kind::EndTag: HandleEndTag(token); break;
    }
}

void HtmlDocument::HandleStartTag(const HtmlToken& token) {
    const std::wstring& name = token.name;
    if (HidesText(name)) {
        if (!token.selfClosing) {
            hidden_.push_back(name);
            hiddenText_.clear();
        }
        return;
    }
    if (!hidden_.empty()) return;
    if (name == L"br"sv) AddBreak();
    else if (IsBlock(name) && !token.selfClosing) OpenBlock(token);
    else if (StylesText(name) && !token.selfClosing) OpenInline(token);
    // Anything else (html, body, unknown elements such as <spot/>) shows nothing.
    AddPlace(token);
}

// An end tag closes the innermost open element of its name and every element
// opened inside it; one without an open element of its name does nothing.
void HtmlDocument::HandleEndTag(const HtmlToken& token) {
    if (HidesText(token.name)) {
        EndHidden(token.name);
        return;
    }
    if (!hidden_.empty()) return;
    for (size_t open = stack_.size(); open > 0; --open) {
        if (stack_[open - 1].name != token.name) continue;
        CloseFrom(open - 1);
        return;
    }
}

void HtmlDocument::OpenBlock(const HtmlToken& token) {
    CloseImplied(token.name);
    uint8_t outer = CurrentLevel();
    BlockBoundary(HasGap(token.name, outer));
    std::wstring marker = token.name == L"li"sv ? ItemMarker() : std::wstring();
    uint8_t level = OpensLevel(token.name) && outer < MAX_LEVEL ? outer + 1 : outer;
    OpenElement element{token.name, ResolveStyle(CurrentStyle(), token), level};
    Push(element);
    MarkLine(marker, element.style);
}

void HtmlDocument::OpenInline(const HtmlToken& token) {
    const std::wstring& name = token.name;
    if (name == L"td"sv || name == L"th"sv) {
        CloseImplied(name);
        if (!atLineStart_ && !pendingSpace_) {  // cells of a row stand apart
            spaceStyle_ = CurrentStyle();
            pendingSpace_ = true;
        }
    }
    OpenElement element{name, ResolveStyle(CurrentStyle(), token), CurrentLevel()};
    std::wstring target = name == L"a"sv ? token.Attribute(L"href") : std::wstring();
    if (!target.empty()) {
        uint32_t start = NextOffset();
        element.link = static_cast<int>(links_.size());
        links_.push_back(LinkSpan{start, start, target});
    }
    Push(element);
}

void HtmlDocument::CloseImplied(const std::wstring& name) {
    if (IsBlock(name)) {
        for (size_t open = stack_.size(); open > 0; --open) {
            if (stack_[open - 1].name != L"p"sv) continue;
            CloseFrom(open - 1);
            break;
        }
    }
    for (const ImpliedEnd& rule : IMPLIED_ENDS) {
        if (name != rule.element) continue;
        for (size_t open = stack_.size(); open > 0; --open) {
            const std::wstring& inner = stack_[open - 1].name;
            if (IsOneOf(inner, rule.boundaries)) break;
            if (inner != rule.ends) continue;
            CloseFrom(open - 1);
            break;
        }
    }
}

// Closes the open element at `index` and every one inside it.
void HtmlDocument::CloseFrom(size_t index) {
    const std::wstring* outerBlock = nullptr;
    for (size_t i = index; i < stack_.size(); ++i) {
        const OpenElement& element = stack_[i];
        if (element.link >= 0) links_[element.link].end = static_cast<uint32_t>(content_.size());
        if (!outerBlock && IsBlock(element.name)) outerBlock = &element.name;
    }
    uint8_t outer = index > 0 ? stack_[index - 1].level : 0;
    bool gap = outerBlock && HasGap(*outerBlock, outer);
    bool block = outerBlock != nullptr;
    stack_.resize(index);
    if (!block) return;
    BlockBoundary(gap);
    MarkLine(std::wstring(), 0);
}

void HtmlDocument::BlockBoundary(bool gap) {
    if (!atLineStart_) AddBreak();
    if (gap && !content_.empty() && trailingBreaks_ < 2) AddBreak();
    pendingSpace_ = false;
}

// Records the indent of the line starting here, when it differs from the
// previous line's or the line has a marker.
void HtmlDocument::MarkLine(const std::wstring& marker, uint16_t markerStyle) {
    auto at = static_cast<uint32_t>(content_.size());
    uint8_t level = CurrentLevel();
    if (!marks_.empty() && marks_.back().start == at) {
        BlockMark& last = marks_.back();
        last.level = level;
        if (!marker.empty()) {
            last.marker = marker;
            last.markerStyle = markerStyle;
        }
        return;
    }
    uint8_t previous = marks_.empty() ? 0 : marks_.back().level;
    if (marker.empty() && level == previous) return;
    marks_.push_back(BlockMark{at, level, marker, markerStyle});
}

// The marker of a new item of the innermost open list: a bullet, or its number in an ol.
std::wstring HtmlDocument::ItemMarker() {
    for (size_t open = stack_.size(); open > 0; --open) {
        OpenElement& list = stack_[open - 1];
        if (!IsList(list.name)) continue;
        ++list.items;
        return list.name == L"ol"sv ? std::to_wstring(list.items) + L"." : std::wstring(1, L'\x2022');
    }
    return std::wstring(1, L'\x2022');
}

// Where the next visible character goes: after a space that waits for it.
uint32_t HtmlDocument::NextOffset() const {
    return static_cast<uint32_t>(content_.size() + (pendingSpace_ ? 1 : 0));
}

void HtmlDocument::AddPlace(const HtmlToken& token) {
    uint32_t at = NextOffset();
    const std::wstring& id = token.Attribute(L"id");
    if (!id.empty()) places_.emplace(id, at);
    std::wstring name = token.name == L"a"sv ? token.Attribute(L"name") : std::wstring();
    if (!name.empty()) places_.emplace(name, at);
}

void HtmlDocument::AddHiddenText(const std::wstring& text) {
    if (hiddenText_.size() + text.size() <= MAX_HIDDEN_TEXT) hiddenText_ += text;
}

// The end of a head, title, style or script: a title names the document, a
// style element's text is a sheet for what follows.
void HtmlDocument::EndHidden(const std::wstring& name) {
    for (size_t open = hidden_.size(); open > 0; --open) {
        if (hidden_[open - 1] != name) continue;
        if (open == hidden_.size()) {
            if (name == L"title"sv) title_ = Collapsed(hiddenText_);
            else if (name == L"style"sv) AddStyleSheet(hiddenText_);
        }
        hidden_.resize(open - 1);
        hiddenText_.clear();
        return;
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
    trailingBreaks_ = c == LINE_BREAK ? trailingBreaks_ + 1 : 0;
}

void HtmlDocument::Push(OpenElement element) {
    if (stack_.size() < MAX_OPEN_ELEMENTS) stack_.push_back(std::move(element));
    else stack_.back() = std::move(element);
}

uint16_t HtmlDocument::Intern(const TextStyle& style) {
    for (size_t i = 0; i < styles_.size(); ++i)
        if (styles_[i] == style) return static_cast<uint16_t>(i);
    if (styles_.size() >= 0xFFFF) return 0;
    styles_.push_back(style);
    return static_cast<uint16_t>(styles_.size() - 1);
}

uint16_t HtmlDocument::ResolveStyle(uint16_t parent, const HtmlToken& token) {
    const std::wstring& classes = token.Attribute(L"class");
    std::vector<StyleDeclaration> hints = Hints(token);
    // Built in a kept buffer: the same few keys come with every line.
    std::wstring& key = styleKey_;
    key.clear();
    key.append(std::to_wstring(parent)).append(1, L'|').append(token.name).append(1, L'|').append(classes);
    for (const StyleDeclaration& hint : hints)
        key.append(1, L'|').append(hint.property).append(1, L'=').append(hint.value);
    auto found = resolved_.find(key);
    if (found != resolved_.end()) return found->second;
    uint16_t style = Intern(sheet_.Resolve(styles_[parent], token.name, classes, hints));
    resolved_.emplace(key, style);
    return style;
}
