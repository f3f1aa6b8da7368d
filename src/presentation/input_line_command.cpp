// Recognises the text commands of the input line by their words.
#include "presentation/input_line_command.h"

namespace {

struct CommandWord {
    wchar_t letter;      // the second character of the line, in lower case
    const wchar_t* rest; // compared exactly with the characters after it
    TextCommandKind kind;
};

// Words that share a letter are tried in this order ("/mode " before "/me ").
constexpr CommandWord COMMAND_WORDS[] = {
    {L'j', L"oin ", TextCommandKind::Join},
    {L'm', L"ode ", TextCommandKind::Mode},
    {L'm', L"e ", TextCommandKind::Me},
    {L'n', L"otice ", TextCommandKind::Notice},
    {L'n', L"ick ", TextCommandKind::Nick},
    {L'p', L"art ", TextCommandKind::Part},
    {L'q', L"uery ", TextCommandKind::Query},
    {L't', L"opic ", TextCommandKind::TopicSet},
    {L't', L"opic", TextCommandKind::TopicRequest},
    {L'v', L"ersion ", TextCommandKind::Version},
    {L'w', L"hois ", TextCommandKind::Whois},
};

wchar_t AsciiLower(wchar_t c) { return (c >= L'A' && c <= L'Z') ? static_cast<wchar_t>(c + (L'a' - L'A')) : c; }

}  // namespace

bool IsCommandLine(const std::wstring& line) {
    return !line.empty() && (line[0] == L'/' || line[0] == L',' || line[0] == L'.');
}

TextCommand ParseCommandLine(const std::wstring& line) {
    if (line.size() < 2) return {TextCommandKind::Raw, L""};
    wchar_t letter = AsciiLower(line[1]);
    bool knownLetter = false;
    for (const CommandWord& word : COMMAND_WORDS) {
        if (word.letter != letter) continue;
        knownLetter = true;
        std::wstring rest(word.rest);
        if (line.compare(2, rest.size(), rest) == 0) return {word.kind, line.substr(2 + rest.size())};
    }
    if (knownLetter) return {TextCommandKind::Unknown, L""};
    return {TextCommandKind::Raw, line.substr(1)};
}

bool TakesArgument(TextCommandKind kind) {
    switch (kind) {
        case TextCommandKind::Unknown:
        case TextCommandKind::TopicRequest:
        case TextCommandKind::Raw: return false;
        default: return true;
    }
}
