#pragma once
// Recognises the text commands of the input line ("/join chan", ".me waves",
// ",notice bob hi", "/list"). Windows-free: it only looks at the text.
#include <string>

enum class TextCommandKind {
    Unknown,       // a command letter followed by no word of it: ignored
    Join,
    Mode,
    Me,
    Notice,
    Nick,
    Part,
    Query,
    TopicSet,      // "/topic " with the new text as argument
    TopicRequest,  // "/topic" alone (or any word that begins with it)
    Version,
    Whois,
    Raw,           // anything else: sent to the server without its prefix
};

struct TextCommand {
    TextCommandKind kind = TextCommandKind::Unknown;
    std::wstring argument;  // everything after the command word, untrimmed
};

// A line that begins with "/", "," or "." is a command line.
bool IsCommandLine(const std::wstring& line);

// Chooses the command of a command line by its second character (either case)
// and the exact characters after it.
TextCommand ParseCommandLine(const std::wstring& line);

// Whether the command needs an argument and refuses an empty one.
bool TakesArgument(TextCommandKind kind);
