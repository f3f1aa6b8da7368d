// Signs on to a real server on 127.0.0.1 with the protocol core's sign-on steps
// and link watch over a plain socket, the way the connection thread drives
// them, and prints what happens as a transcript (see tests/irc/protocol_transcript.h):
//
//   sign_on_probe PORT NICK [--sasl USER PASSWORD] [--watch QUIET_MS ANSWER_MS] [--stay SECONDS]
//
// Once the server has welcomed us and sent its message of the day, the probe
// asks WHOIS of the nick it was welcomed with and, unless told to stay, quits
// after the answer. With --stay it reads on until the link watch ends the
// connection, the server closes it or the time is up.
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>

#include "irc/core/irc_message.h"
#include "irc/core/line_splitter.h"
#include "irc/core/link_watch.h"
#include "irc/core/sign_on_sequence.h"
#include "irc/protocol_transcript.h"

namespace {

using Clock = LinkWatch::Clock;

struct Options {
    int port = 0;
    SignOnIdentity identity;
    LinkWatchIntervals intervals;
    std::chrono::seconds stay{0};
};

Options ReadOptions(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: sign_on_probe PORT NICK [--sasl USER PASSWORD]"
                             " [--watch QUIET_MS ANSWER_MS] [--stay SECONDS]\n");
        std::exit(2);
    }
    Options options;
    options.port = std::atoi(argv[1]);
    options.identity.nick = argv[2];
    for (int i = 3; i < argc; ++i) {
        std::string option = argv[i];
        if (option == "--sasl" && i + 2 < argc) {
            options.identity.saslUser = argv[++i];
            options.identity.saslPassword = argv[++i];
        } else if (option == "--watch" && i + 2 < argc) {
            options.intervals.quiet = std::chrono::milliseconds(std::atoi(argv[++i]));
            options.intervals.answer = std::chrono::milliseconds(std::atoi(argv[++i]));
        } else if (option == "--stay" && i + 1 < argc) {
            options.stay = std::chrono::seconds(std::atoi(argv[++i]));
        }
    }
    return options;
}

int ConnectLoopback(int port) {
    int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (fd < 0 || connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        std::perror("connect");
        std::exit(1);
    }
    return fd;
}

class Probe {
public:
    explicit Probe(const Options& options) : options(options), watch(options.intervals) {}

    int Run() {
        fd = ConnectLoopback(options.port);
        watch.Start(Clock::now());
        Print(sequence.Begin(options.identity));
        SendShown("NICK " + options.identity.nick);
        SendShown("USER " + options.identity.nick + " 0 * :sign-on probe");
        while (open) {
            if (stayUntil && Clock::now() >= *stayUntil) break;
            Clock::time_point until = std::min(watch.NextCheck(), stayUntil.value_or(Clock::time_point::max()));
            if (!Wait(until)) continue;
            Receive();
            if (open) Print(watch.Check(Clock::now()));
        }
        close(fd);
        return 0;
    }

private:
    // False when the time came before anything arrived (the watch is checked).
    bool Wait(Clock::time_point until) {
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - Clock::now()).count();
        pollfd entry{fd, POLLIN, 0};
        if (poll(&entry, 1, static_cast<int>(std::clamp<long long>(left, 0, 60000))) > 0) return true;
        Print(watch.Check(Clock::now()));
        return false;
    }

    void Receive() {
        char buffer[4096];
        ssize_t count = recv(fd, buffer, sizeof buffer, 0);
        if (count <= 0) {
            std::printf("# closed\n");
            open = false;
            return;
        }
        splitter.Feed(buffer, static_cast<std::size_t>(count), [this](char* line) { OnLine(line); });
        std::fflush(stdout);
    }

    void OnLine(const std::string& line) {
        ProtocolActions actions = sequence.OnLine(line);
        ProtocolActions life = watch.OnLine(line, Clock::now());
        actions.consumed = actions.consumed || life.consumed;
        Print(line, actions);
        IrcMessage message = ParseMessage(line);
        if (message.command == "PING") SendShown("PONG :" + std::string(message.Trailing()));
        if (message.command == "001") welcomed = message.Param(0);
        if (message.command == "376" || message.command == "422") SendShown("WHOIS " + welcomed);
        if (message.command == "318") AfterWhois();
    }

    void AfterWhois() {
        if (options.stay.count() > 0) {
            stayUntil = Clock::now() + options.stay;
            return;
        }
        SendShown("QUIT");
    }

    void Print(const std::string& line, const ProtocolActions& actions) {
        Transcript transcript;
        transcript.Received(line, actions);
        Emit(transcript, actions);
    }

    void Print(const ProtocolActions& actions) {
        Transcript transcript;
        transcript.Add(actions);
        Emit(transcript, actions);
    }

    void Emit(const Transcript& transcript, const ProtocolActions& actions) {
        std::fputs(transcript.Text().c_str(), stdout);
        std::fflush(stdout);
        for (const std::string& line : actions.send) Send(line);
        if (actions.ended) open = false;
    }

    void SendShown(const std::string& line) {
        std::printf("> %s\n", line.c_str());
        Send(line);
    }

    void Send(const std::string& line) {
        std::string wire = line + "\r\n";
        if (send(fd, wire.data(), wire.size(), MSG_NOSIGNAL) < 0) open = false;
    }

    const Options& options;
    SignOnSequence sequence;
    LinkWatch watch;
    LineSplitter splitter;
    int fd = -1;
    bool open = true;
    std::string welcomed;
    std::optional<Clock::time_point> stayUntil;
};

}  // namespace

int main(int argc, char** argv) {
    Options options = ReadOptions(argc, argv);
    return Probe(options).Run();
}
