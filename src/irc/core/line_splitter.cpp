/*
 * Feed collects bytes in pending until a line feed; while discarding is set, the rest of an
 * overlong line is skipped up to its line feed, even across calls.
 */
#include "irc/core/line_splitter.h"

#include <cstring>

void LineSplitter::Reset() {
    pending.clear();
    discarding = false;
}

void LineSplitter::Feed(const char* data, std::size_t length, const LineSink& sink) {
    const char* end = data + length;
    while (data < end) {
        const char* feed = static_cast<const char*>(std::memchr(data, '\n', end - data));
        const char* stop = feed ? feed : end;
        if (!discarding) {
            pending.append(data, stop);
            if (pending.size() > MAX_PENDING + 1) {  // room for the CR of the longest line
                pending.clear();
                discarding = true;
            }
        }
        if (!feed) return;
        if (!discarding) {
            if (!pending.empty() && pending.back() == '\r') pending.pop_back();
            // A line of 8192 bytes plus CR is delivered as 8192 bytes; 8193 bytes without a CR
            // pass the check above but are dropped here.
            if (pending.size() <= MAX_PENDING) sink(pending.data());
        }
        pending.clear();
        discarding = false;
        data = feed + 1;
    }
}
