// The connection thread's loop: it waits for the socket, for queued lines, for
// the stop and for the next moment the pacing, the version-request gate or the
// link watch has something to do; it reads and parses what came, writes the
// queued lines as the pacing allows, a whole line before the next one, and
// ends a link that stayed silent.
#include <winsock2.h>

#include <algorithm>
#include <chrono>
#include <cstring>

#include "base/string_table.h"
#include "irc/irc_connection.h"
#include "resource_ids.h"

namespace {

constexpr int RECEIVE_CHUNK = 1023;
// Reads in one go before the loop looks at its other events again.
constexpr int READS_PER_TURN = 64;

using Clock = std::chrono::steady_clock;

DWORD MillisecondsUntil(Clock::time_point when) {
    if (when == Clock::time_point::max()) return INFINITE;
    auto now = Clock::now();
    if (when <= now) return 0;
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(when - now).count() + 1;
    return static_cast<DWORD>(std::min<long long>(left, INFINITE - 1));
}

// ":\x01VERSION..." sent to `nick`: a request the answer to which is automatic.
bool IsVersionRequestTo(const IrcEvent& event, const std::string& nick) {
    static const char MARKER[] = ":\x01VERSION";
    return event.kind == IrcEventKind::PrivMsg && event.header && event.header->target && event.rawText &&
           nick == event.header->target && std::strncmp(event.rawText, MARKER, sizeof MARKER - 1) == 0;
}

}  // namespace

int IrcConnection::ReceiveLoop() {
    HANDLE waits[] = {stopEvent.get(), transport.Event(), queuedEvent.get()};
    bool alive = connected;
    while (alive && connected) {
        bool moreToRead = false;
        alive = WriteReady() && ReadAvailable(moreToRead) && WatchLink();
        ReportIgnoredRequests();
        if (!alive || !connected) break;
        DWORD timeout = moreToRead ? 0 : MillisecondsToNextDeadline();
        if (WaitForMultipleObjects(3, waits, FALSE, timeout) == WAIT_OBJECT_0) break;
    }
    Close();
    return 1;
}

// Writes the rest of the line under way, then every line the pacing lets go,
// until the socket takes no more. False when the connection failed.
bool IrcConnection::WriteReady() {
    for (;;) {
        if (unwritten.empty() && !queue.TakeReady(Clock::now(), unwritten)) return true;
        int sent = transport.Send(unwritten.data(), static_cast<int>(unwritten.size()));
        if (sent < 0) return false;
        if (sent == 0) {
            // The socket says through its event when it takes more.
            if (!stalledSince) stalledSince = GetTickCount64();
            return true;
        }
        stalledSince = 0;
        unwritten.erase(0, static_cast<size_t>(sent));
        if (!unwritten.empty()) continue;
        queue.ConfirmWritten();
        SetEvent(writtenEvent.get());
    }
}

// Reads and parses what the socket holds; `more` when it may hold more than
// one turn takes. False when the connection ended.
bool IrcConnection::ReadAvailable(bool& more) {
    char buffer[RECEIVE_CHUNK];
    for (int turn = 0; turn < READS_PER_TURN; ++turn) {
        int received = transport.Receive(buffer, RECEIVE_CHUNK);
        if (received == TcpSocket::WOULD_BLOCK) return true;
        if (received <= 0) return false;
        SplitLines(buffer, static_cast<std::size_t>(received));
        // Answers to what was read (a PONG) go out before the next read.
        if (!connected || !WriteReady()) return false;
        if (!transport.MayHoldMore(received, RECEIVE_CHUNK)) return true;
    }
    more = true;
    return true;
}

// A PING after a quiet time (it goes out with the next turn's writing), or the
// end of a link that did not answer it. False when the link counts as lost.
bool IrcConnection::WatchLink() {
    ProtocolActions actions = linkWatch.Check(Clock::now());
    CarryOut(actions);
    return !actions.ended;
}

DWORD IrcConnection::MillisecondsToNextDeadline() const {
    Clock::time_point next = std::min(versionRequests.ReportDue(), linkWatch.NextCheck());
    // A line the socket has not taken whole waits for the socket, not the clock.
    if (unwritten.empty()) {
        if (std::optional<Clock::time_point> paced = queue.NextPacedAt(Clock::now())) next = std::min(next, *paced);
    }
    return MillisecondsUntil(next);
}

// Automatic answers can be provoked no faster than one per interval.
bool IrcConnection::AnswerAdmitted(const IrcEvent& event) {
    if (!IsVersionRequestTo(event, Nick())) return true;
    return versionRequests.Admit(Clock::now());
}

void IrcConnection::ReportIgnoredRequests() {
    int ignored = versionRequests.TakeIgnored(Clock::now());
    if (ignored == 0) return;
    IrcEvent event;
    event.kind = IrcEventKind::Status;
    event.text = FormatText(IDS_VERSION_REQUESTS_IGNORED, ignored);
    Deliver(event);
}
