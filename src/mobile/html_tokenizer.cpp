/*
 * Turns HTML text, arriving in pieces, into text and tag tokens. Feed joins the kept tail with the
 * new piece and scans text runs, '<' tags and comments, and '&' entities. Decoded text collects
 * until a tag flushes it as one Text token. A construct that may still be completed by the next
 * piece stops the scan, and everything from there is kept in pending_. ParseTag, Attributes and
 * DecodeEntity turn the consumed pieces into names, attributes and characters.
 */
#include "mobile/html_tokenizer.h"

#include <cwctype>
#include <string_view>

namespace {

// Feed stops scanning an entity body once it runs longer than this.
constexpr size_t MAX_ENTITY = 9;    // "#x10FFFF" is the longest entity body decoded
constexpr size_t MAX_TAG = 4096;   // an unclosed tag longer than this is taken as text

struct Entity {
    const wchar_t* name;
    wchar_t value;
};
// Only these six names are decoded; any other named entity stays as text.
const Entity NAMED_ENTITIES[] = {
    {L"amp", L'&'}, {L"lt", L'<'}, {L"gt", L'>'}, {L"quot", L'"'}, {L"nbsp", 0x00A0}, {L"apos", L'\''},
};

// Tag and attribute names are ASCII: the C library's call is kept for the rest.
wchar_t Lower(wchar_t c) {
    // ASCII letters are lowered directly, without the locale-dependent call.
    if (c < 0x80) return c >= L'A' && c <= L'Z' ? static_cast<wchar_t>(c + (L'a' - L'A')) : c;
    return static_cast<wchar_t>(std::towlower(c));
}

bool IsSpace(wchar_t c) { return c == L' ' || c == L'\t' || c == L'\r' || c == L'\n' || c == L'\f'; }

void AppendCodePoint(std::wstring& text, unsigned long cp) {
    // Zero, values above the Unicode range and lone surrogate values become U+FFFD.
    if (cp == 0 || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) cp = 0xFFFD;
    // For example, U+1F600 minus 0x10000 is 0xF600, which gives 0xD83D and 0xDE00.
    if (cp >= 0x10000) {
        cp -= 0x10000;
        text += static_cast<wchar_t>(0xD800 + (cp >> 10));
        text += static_cast<wchar_t>(0xDC00 + (cp & 0x3FF));
    } else {
        text += static_cast<wchar_t>(cp);
    }
}

// Decodes the entity body between '&' and ';' into text; false when unknown.
bool DecodeEntity(const std::wstring& body, std::wstring& text) {
    // A bare "#" or "#x" has no digits and fails, leaving the '&' as text.
    if (body.size() >= 2 && body[0] == L'#') {
        bool hex = body[1] == L'x' || body[1] == L'X';
        size_t start = hex ? 2 : 1;
        if (start >= body.size()) return false;
        unsigned long cp = 0;
        for (size_t i = start; i < body.size(); ++i) {
            wchar_t c = body[i];
            int digit = (c >= L'0' && c <= L'9') ? c - L'0'
                        : hex && Lower(c) >= L'a' && Lower(c) <= L'f' ? Lower(c) - L'a' + 10
                                                                    : -1;
            if (digit < 0) return false;
            cp = cp * (hex ? 16 : 10) + digit;
            // Clamping keeps long digit strings from overflowing and still yields U+FFFD.
            if (cp > 0x10FFFF) cp = 0x110000;
        }
        AppendCodePoint(text, cp);
        return true;
    }
    for (const Entity& entity : NAMED_ENTITIES) {
        // Names are compared case-sensitively.
        if (body == entity.name) {
            text += entity.value;
            return true;
        }
    }
    return false;
}

// Reads the attributes of a tag body (after the name).
std::vector<HtmlAttribute> Attributes(std::wstring_view tag, size_t pos) {
    std::vector<HtmlAttribute> attributes;
    while (pos < tag.size()) {
        while (pos < tag.size() && (IsSpace(tag[pos]) || tag[pos] == L'/')) ++pos;
        size_t nameStart = pos;
        while (pos < tag.size() && !IsSpace(tag[pos]) && tag[pos] != L'=' && tag[pos] != L'/') ++pos;
        std::wstring name;
        for (size_t i = nameStart; i < pos; ++i) name += Lower(tag[i]);
        while (pos < tag.size() && IsSpace(tag[pos])) ++pos;
        std::wstring value;
        if (pos < tag.size() && tag[pos] == L'=') {
            ++pos;
            while (pos < tag.size() && IsSpace(tag[pos])) ++pos;
            if (pos < tag.size() && (tag[pos] == L'"' || tag[pos] == L'\'')) {
                wchar_t quote = tag[pos++];
                size_t end = tag.find(quote, pos);
                if (end == std::wstring_view::npos) end = tag.size();
                value = tag.substr(pos, end - pos);
                pos = end + 1;
            } else {
                size_t start = pos;
                while (pos < tag.size() && !IsSpace(tag[pos])) ++pos;
                value = tag.substr(start, pos - start);
            }
        }
        // An attribute without a name, as in "=x", is dropped.
        if (!name.empty()) attributes.push_back(HtmlAttribute{std::move(name), std::move(value)});
        if (pos == nameStart) ++pos;  // a stray character: step over it
    }
    return attributes;
}

// Turns the text between '<' and '>' into a token; false for comments,
// declarations and processing instructions, which show nothing.
bool ParseTag(std::wstring_view tag, HtmlToken& token) {
    size_t pos = 0;
    bool end = !tag.empty() && tag[0] == L'/';
    if (end) ++pos;
    size_t nameStart = pos;
    while (pos < tag.size() && !IsSpace(tag[pos]) && tag[pos] != L'/') ++pos;
    // An empty name, as in "</>", yields no token.
    if (pos == nameStart) return false;
    token = HtmlToken{};
    token.kind = end ? HtmlToken::Kind::EndTag : HtmlToken::Kind::StartTag;
    token.name.reserve(pos - nameStart);
    for (size_t i = nameStart; i < pos; ++i) token.name += Lower(tag[i]);
    if (!end) {
        // In "<br/>" the name stops at the '/', and this flag is set.
        token.selfClosing = tag.back() == L'/';
        token.attributes = Attributes(tag, pos);
    }
    return true;
}

bool StartsTag(wchar_t next) {
    // A '<' before anything else, as in "a < b", is kept as text.
    return std::iswalpha(next) || next == L'/' || next == L'!' || next == L'?';
}

}  // namespace

const std::wstring& HtmlToken::Attribute(const wchar_t* wanted) const {
    // A static empty string lets an absent attribute still be returned by reference.
    static const std::wstring NONE;
    for (const HtmlAttribute& attribute : attributes)
        if (attribute.name == wanted) return attribute.value;
    return NONE;
}

void HtmlTokenizer::Feed(const std::wstring& html, std::vector<HtmlToken>& out) {
    // Most pieces end where a tag or the text ends: nothing waits to be joined to them.
    std::wstring joined;
    if (!pending_.empty()) {
        joined = pending_ + html;
        pending_.clear();
    }
    const std::wstring& input = joined.empty() ? html : joined;
    std::wstring text;
    auto flushText = [&] {
        if (text.empty()) return;
        HtmlToken token;
        token.text = std::move(text);
        out.push_back(std::move(token));
        text.clear();
    };
    size_t pos = 0;
    while (pos < input.size()) {
        wchar_t c = input[pos];
        if (c == L'<') {
            // Whether this is a tag depends on the next character, which has not arrived yet.
            if (pos + 1 >= input.size()) break;  // decided by the next piece
            if (!StartsTag(input[pos + 1])) {
                text += c;
                ++pos;
                continue;
            }
            bool comment = input.compare(pos, 4, L"<!--") == 0;
            size_t close = comment ? input.find(L"-->", pos + 4) : input.find(L'>', pos);
            if (close == std::wstring::npos) {
                // A tag left open for more than MAX_TAG characters is shown as a literal '<', and
                // scanning goes on after it.
                if (input.size() - pos <= MAX_TAG) break;  // the rest comes with the next piece
                text += c;  // never closed: show it as text rather than hide the rest
                ++pos;
                continue;
            }
            // Text is flushed first so tokens stay in document order.
            flushText();
            HtmlToken token;
            // Comments, "<!" declarations and "<?" instructions are consumed but never emitted.
            if (!comment && ParseTag(std::wstring_view(input).substr(pos + 1, close - pos - 1), token) &&
                input[pos + 1] != L'!' && input[pos + 1] != L'?')
                out.push_back(std::move(token));
            pos = close + (comment ? 3 : 1);
        } else if (c == L'&') {
            size_t end = pos + 1;
            while (end < input.size() && end - pos <= MAX_ENTITY &&
                   (std::iswalnum(input[end]) || input[end] == L'#'))
                ++end;
            // The body ran into the end of the input while still short enough: the ';' may come in
            // the next piece.
            if (end >= input.size() && end - pos <= MAX_ENTITY) break;  // may still come
            // A missing ';' or an unknown body leaves the '&' as text, and scanning resumes right
            // after it.
            if (end < input.size() && input[end] == L';' && DecodeEntity(input.substr(pos + 1, end - pos - 1), text)) {
                pos = end + 1;
            } else {
                text += c;
                ++pos;
            }
        } else {
            // Plain text is copied up to the next '<' or '&' in one step.
            size_t next = input.find_first_of(L"<&", pos);
            if (next == std::wstring::npos) next = input.size();
            text.append(input, pos, next - pos);
            pos = next;
        }
    }
    flushText();
    // When all the input was consumed this is empty; otherwise it holds the tail from the
    // construct that stopped the scan.
    pending_.assign(input, pos, std::wstring::npos);
}
