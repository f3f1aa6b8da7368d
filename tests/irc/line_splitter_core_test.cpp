/*
 * Checks that LineSplitter, fed raw reads one after another, hands each finished line to its
 * callback without the line feed or a CR just before it, even when a line spans reads. A tail with
 * no line feed is never handed over. A line longer than MAX_PENDING is dropped up to its line
 * feed.
 */
#include <doctest/doctest.h>

#include <string>
#include <vector>

#include "irc/core/line_splitter.h"

namespace {

// One splitter takes all the reads in order, so an unfinished tail carries into the next read.
// Brackets show empty lines and boundaries; the line is read as a C string, so text after a zero
// byte is not seen.
std::string Lines(const std::vector<std::string>& reads) {
    LineSplitter splitter;
    std::string lines;
    for (const std::string& read : reads)
        splitter.Feed(read.data(), read.size(), [&](char* line) { lines += std::string("[") + line + "]"; });
    return lines;
}

}  // namespace

TEST_CASE("line splitting across reads") {
    using namespace std::string_literals;
    // longLine is one byte past MAX_PENDING and is dropped; longestKept sits exactly at the limit
    // and is kept, and its CR LF does not push it over.
    std::string longLine(LineSplitter::MAX_PENDING + 1, 'x');
    std::string longestKept(LineSplitter::MAX_PENDING, 'y');
    struct {
        const char* name;
        std::vector<std::string> reads;
        std::string lines;
    } cases[] = {
        {"tail joined with the next read", {"abc\r\nde", "f\r\n"}, "[abc][def]"},
        {"CR and LF in different reads", {"abc\r", "\nx\n"}, "[abc][x]"},
        {"read beginning with a line feed", {"\nabc\n"}, "[][abc]"},
        {"bare CR does not end a line", {"a\rb\n"}, "[a\rb]"},
        {"zero byte ends only its own line", {"ab\0cd\nef\n"s}, "[ab][ef]"},
        {"unterminated tail is not a line", {"abc"}, ""},
        {"over-long line dropped up to its line feed", {longLine.substr(0, 5000), longLine.substr(5000), "\nok\n"},
         "[ok]"},
        {"longest line kept", {longestKept + "\r\n"}, "[" + longestKept + "]"},
    };
    for (const auto& test : cases) {
        CAPTURE(test.name);
        CHECK(Lines(test.reads) == test.lines);
    }
}
