#pragma once
// Splits HTML text into tags and text, fed piece by piece: a tag or entity cut
// off at the end of one piece is completed by the next. Windows-free.
#include <string>
#include <vector>

struct HtmlAttribute {
    std::wstring name;  // lower case
    std::wstring value;
};

struct HtmlToken {
    enum class Kind { Text, StartTag, EndTag };
    Kind kind = Kind::Text;
    std::wstring name;      // tag name in lower case
    std::vector<HtmlAttribute> attributes;  // of a start tag, in order
    bool selfClosing = false;
    std::wstring text;      // Text: entities already decoded

    // The value of the first attribute of that (lower-case) name; empty when absent.
    const std::wstring& Attribute(const wchar_t* name) const;
};

class HtmlTokenizer {
public:
    // Appends the tokens complete so far to out; keeps an unfinished tail.
    void Feed(const std::wstring& html, std::vector<HtmlToken>& out);
    void Reset() { pending_.clear(); }

private:
    std::wstring pending_;
};
