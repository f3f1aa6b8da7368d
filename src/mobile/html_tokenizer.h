#pragma once
// Splits HTML text into tags and text, fed piece by piece: a tag or entity cut
// off at the end of one piece is completed by the next. Windows-free.
#include <string>
#include <vector>

struct HtmlToken {
    enum class Kind { Text, StartTag, EndTag };
    Kind kind = Kind::Text;
    std::wstring name;      // tag name in lower case
    std::wstring classes;   // value of the class attribute of a start tag
    bool selfClosing = false;
    std::wstring text;      // Text: entities already decoded
};

class HtmlTokenizer {
public:
    // Appends the tokens complete so far to out; keeps an unfinished tail.
    void Feed(const std::wstring& html, std::vector<HtmlToken>& out);
    void Reset() { pending_.clear(); }

private:
    std::wstring pending_;
};
