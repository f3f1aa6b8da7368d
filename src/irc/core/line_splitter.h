#pragma once
// Cuts the received byte stream into lines. The unterminated tail of one read is
// kept and joined with the next, so a line survives however TCP splits it.
#include <cstddef>
#include <functional>
#include <string>

class LineSplitter {
public:
    // Longest line kept; a longer one is dropped up to its line feed.
    static constexpr std::size_t MAX_PENDING = 8192;
    using LineSink = std::function<void(char* line)>;

    // Hands every complete line of `data` (without CR LF, zero-terminated,
    // writable) to `sink`. A zero byte ends only the line it is in.
    void Feed(const char* data, std::size_t length, const LineSink& sink);
    void Reset();

private:
    std::string pending;
    bool discarding = false;
};
