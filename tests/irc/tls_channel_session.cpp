// The TLS channel against real TLS servers on 127.0.0.1: ngircd with
// certificates the test made (trusted, another host name, self-signed,
// expired, an unknown issuer) and a scripted server that cuts records and TCP
// writes on purpose. tls_channel_test.sh makes the certificates, trusts the
// test CA in this prefix, starts the servers and passes their ports and the
// certificates' fingerprints.
#include <winsock2.h>

#include <doctest/doctest.h>

#include <cstdlib>
#include <cwctype>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "irc/core/line_splitter.h"
#include "base/scoped_handles.h"
#include "irc/tls_channel.h"
#include "settings/traffic_counters.h"
#include "support/loopback_socket.h"

namespace {

const wchar_t SERVER_NAME[] = L"localhost";

std::string Env(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

std::wstring WideEnv(const char* name) {
    std::string value = Env(name);
    return std::wstring(value.begin(), value.end());
}

int PortOf(const char* name) {
    int port = std::atoi(Env(name).c_str());
    REQUIRE_MESSAGE(port > 0, name, " is set by tls_channel_test.sh");
    return port;
}

bool StartsWith(const std::string& text, const std::string& prefix) {
    return text.compare(0, prefix.size(), prefix) == 0;
}

// A TLS connection to 127.0.0.1 and the lines read from it, split exactly as
// the connection thread splits a plain socket's bytes. Like the connection
// thread it waits on the socket's event whenever the channel would block.
struct TlsClient {
    static constexpr DWORD WAIT_MS = 30000;
    ScopedHandle stop{CreateEventW(nullptr, TRUE, FALSE, nullptr)};
    TcpSocket socket;
    TlsChannel channel{socket};
    LineSplitter splitter;
    std::vector<std::string> lines;
    bool ended = false;  // Receive gave 0: the peer ended the stream
    bool failed = false; // Receive gave -1, or nothing came in time

    explicit TlsClient(int port) {
        REQUIRE(socket.Open(htonl(INADDR_LOOPBACK), static_cast<uint16_t>(port), stop.get()));
    }

    TlsHandshakeResult Handshake(const std::wstring& pin = L"", unsigned timeoutMs = 20000) {
        return channel.Handshake(SERVER_NAME, pin, stop.get(), timeoutMs);
    }

    // Until the socket has news; false when none came in time.
    bool WaitForSocket(DWORD timeoutMs = WAIT_MS) {
        return WaitForSingleObject(socket.Event(), timeoutMs) == WAIT_OBJECT_0;
    }

    bool Send(const std::string& bytes) {
        for (;;) {
            int sent = channel.Send(bytes.data(), static_cast<int>(bytes.size()));
            if (sent == static_cast<int>(bytes.size())) return true;
            if (sent != 0 || !WaitForSocket()) return false;
        }
    }

    bool SendLine(const std::string& line) { return Send(line + "\r\n"); }

    // Reads until a line read from now on satisfies `wanted`; that line, or
    // "" when the stream ended first.
    std::string ReadUntil(const std::function<bool(const std::string&)>& wanted) {
        size_t checked = lines.size();
        for (;;) {
            for (; checked < lines.size(); ++checked)
                if (wanted(lines[checked])) return lines[checked];
            if (!ReadOnce()) return "";
        }
    }

    std::string ReadUntilPrefix(const std::string& prefix) {
        return ReadUntil([&](const std::string& line) { return StartsWith(line, prefix); });
    }

    // Reads until the stream ends; true when it ended with 0, not a failure.
    bool ReadToEnd() {
        while (ReadOnce()) {
        }
        return ended;
    }

    bool ReadOnce() {
        char buffer[1024];
        int received;
        while ((received = channel.Receive(buffer, sizeof buffer)) == TcpSocket::WOULD_BLOCK) {
            if (!WaitForSocket()) {
                failed = true;
                return false;
            }
        }
        if (received <= 0) {
            (received == 0 ? ended : failed) = true;
            return false;
        }
        splitter.Feed(buffer, static_cast<size_t>(received), [&](char* line) { lines.emplace_back(line); });
        return true;
    }
};

// A listening socket on 127.0.0.1 whose one accepted connection is handed to
// `serve` on a thread of its own.
struct ScriptedTcpServer {
    int port = 0;
    SOCKET listener;
    std::thread thread;

    explicit ScriptedTcpServer(std::function<void(SOCKET)> serve) : listener(BindLoopback(port)) {
        listen(listener, 1);
        thread = std::thread([this, serve] {
            SOCKET accepted = accept(listener, nullptr, nullptr);
            if (accepted != INVALID_SOCKET) serve(accepted);
            closesocket(accepted);
        });
    }
    ~ScriptedTcpServer() {
        closesocket(listener);
        thread.join();
        WSACleanup();
    }
};

// Waits (at most 30 s) for the client's next bytes: the client hello first.
bool ReadClientHello(SOCKET peer) {
    DWORD timeout = 30000;
    setsockopt(peer, SOL_SOCKET, SO_RCVTIMEO, reinterpret_cast<const char*>(&timeout), sizeof timeout);
    char hello[4096];
    return recv(peer, hello, sizeof hello, 0) > 0;
}

// A server that reads the client hello, sends `answer` and then waits
// until the client gives up (or 30 s pass).
std::function<void(SOCKET)> AnswerHelloWith(std::string answer) {
    return [answer](SOCKET peer) {
        ReadClientHello(peer);
        if (!answer.empty()) send(peer, answer.data(), static_cast<int>(answer.size()), 0);
        ReadClientHello(peer);
    };
}

}  // namespace

TEST_CASE("a trusted certificate: sign-on and PING/PONG in both directions through a real server") {
    TlsClient client(PortOf("ZELTO_TLS_TRUSTED_PORT"));
    TlsHandshakeResult result = client.Handshake();
    REQUIRE(result.ok());
    CHECK(result.certificate.accepted);
    CHECK_FALSE(result.certificate.pinned);
    CHECK(result.certificate.problem == CertificateProblem::None);
    CHECK(result.certificate.fingerprint == WideEnv("ZELTO_TLS_TRUSTED_FINGERPRINT"));

    REQUIRE(client.SendLine("NICK tlsuser"));
    REQUIRE(client.SendLine("USER tlsuser 0 * :TLS user"));
    // This server welcomes a client only once it has answered its PING.
    std::string ping = client.ReadUntilPrefix("PING ");
    REQUIRE(!ping.empty());
    REQUIRE(client.SendLine("PONG " + ping.substr(5)));
    CHECK(!client.ReadUntilPrefix(":irc.zelto.test 001 tlsuser ").empty());

    REQUIRE(client.SendLine("PING :zelto-check"));
    std::string pong = client.ReadUntil([](const std::string& line) {
        return line.find(" PONG ") != std::string::npos && line.find("zelto-check") != std::string::npos;
    });
    CHECK(!pong.empty());

    REQUIRE(client.SendLine("QUIT :done"));
    CHECK(!client.ReadUntilPrefix("ERROR ").empty());
    CHECK(client.ReadToEnd());
}

TEST_CASE("a refused certificate gives its reason and its fingerprint") {
    const struct {
        const char* server;
        CertificateProblem problem;
    } cases[] = {
        {"OTHER_NAME", CertificateProblem::NameMismatch},
        {"SELF_SIGNED", CertificateProblem::UntrustedRoot},
        {"EXPIRED", CertificateProblem::Expired},
        // The server sends its certificate alone and nobody here knows the issuer.
        {"UNKNOWN_ISSUER", CertificateProblem::PartialChain},
    };
    for (const auto& c : cases) {
        std::string server = c.server;
        CAPTURE(server);
        TlsClient client(PortOf(("ZELTO_TLS_" + server + "_PORT").c_str()));
        TlsHandshakeResult result = client.Handshake();
        REQUIRE(result.failure == TlsFailure::CertificateRefused);
        CAPTURE(result.certificate.status);
        CHECK_FALSE(result.certificate.accepted);
        CHECK(result.certificate.problem == c.problem);
        CHECK(result.certificate.status != 0);
        CHECK(result.certificate.fingerprint ==
              WideEnv(("ZELTO_TLS_" + server + "_FINGERPRINT").c_str()));
        // Nothing goes through a refused channel.
        CHECK(client.channel.Send("x\r\n", 3) == -1);
        char byte;
        CHECK(client.channel.Receive(&byte, 1) == -1);
    }
}

TEST_CASE("a pin accepts the certificate it names whatever its chain and name, and no other") {
    std::wstring selfSigned = WideEnv("ZELTO_TLS_SELF_SIGNED_FINGERPRINT");
    std::wstring otherName = WideEnv("ZELTO_TLS_OTHER_NAME_FINGERPRINT");
    REQUIRE(selfSigned.size() == 64);
    // The form a user may paste: lower case, with colons.
    std::wstring pasted;
    for (size_t i = 0; i < selfSigned.size(); i += 2)
        pasted += (i ? L":" : L"") + std::wstring{static_cast<wchar_t>(towlower(selfSigned[i])),
                                                   static_cast<wchar_t>(towlower(selfSigned[i + 1]))};

    {
        TlsClient client(PortOf("ZELTO_TLS_SELF_SIGNED_PORT"));
        TlsHandshakeResult result = client.Handshake(pasted);
        REQUIRE(result.ok());
        CHECK(result.certificate.pinned);
        REQUIRE(client.SendLine("NICK pinned"));
        REQUIRE(client.SendLine("USER pinned 0 * :Pinned"));
        CHECK(!client.ReadUntilPrefix(":irc.zelto.test 001 pinned ").empty());
    }
    {
        TlsClient client(PortOf("ZELTO_TLS_OTHER_NAME_PORT"));
        TlsHandshakeResult result = client.Handshake(otherName);
        REQUIRE(result.ok());
        CHECK(result.certificate.pinned);
        // The server says nothing before a sign-on: a read finds nothing and
        // does not wait for it.
        char byte;
        CHECK(client.channel.Receive(&byte, 1) == TcpSocket::WOULD_BLOCK);
    }
    {
        TlsClient client(PortOf("ZELTO_TLS_SELF_SIGNED_PORT"));
        TlsHandshakeResult result = client.Handshake(otherName);
        CHECK(result.failure == TlsFailure::CertificateRefused);
        CHECK(result.certificate.problem == CertificateProblem::UntrustedRoot);
    }
}

TEST_CASE("records cut every way give the stream as sent; sends of any size; bytes counted on the wire") {
    TrafficCounters& counters = TrafficCounters::instance();
    uint32_t sentBefore = counters.sentSinceStart();
    uint32_t receivedBefore = counters.receivedSinceStart();
    TlsClient client(PortOf("ZELTO_TLS_RECORDS_PORT"));
    REQUIRE(client.Handshake().ok());

    // The scripted server: two lines in the record that shares a write with
    // its last handshake message; a line cut across two records in one write;
    // 250 lines in one record trickled in pieces, its header cut; then the
    // first bytes of a record with a PING, and its rest only once we have
    // spoken: a read that waited for a whole record would never let us.
    REQUIRE(!client.ReadUntilPrefix(":peer NOTICE * :line 00249 ").empty());
    char byte;
    REQUIRE(client.WaitForSocket());
    CHECK(client.channel.Receive(&byte, 1) == TcpSocket::WOULD_BLOCK);
    REQUIRE(client.SendLine("HALF"));
    REQUIRE(!client.ReadUntilPrefix("PING ").empty());
    std::vector<std::string> expected = {":peer NOTICE * :first", ":peer NOTICE * :second",
                                         ":peer NOTICE * :split across records"};
    for (int i = 0; i < 250; ++i) {
        char line[80];
        snprintf(line, sizeof line, ":peer NOTICE * :line %05d %s", i, std::string(40, 'x').c_str());
        expected.push_back(line);
    }
    expected.push_back("PING :scripted");
    CHECK(client.lines == expected);

    REQUIRE(client.SendLine("PONG :scripted"));
    // One send larger than a record.
    std::string bulk;
    for (int i = 0; i < 1000; ++i) bulk += "PRIVMSG #bulk :bulk line " + std::to_string(i) + " of a long send\r\n";
    bulk += "COUNT\r\n";
    REQUIRE(bulk.size() > 40000);
    REQUIRE(client.Send(bulk));
    CHECK(client.ReadUntilPrefix(":peer COUNTED ") == ":peer COUNTED 1000 " + std::to_string(bulk.size() - 7));

    // The server reports the bytes it has read from and written to its socket.
    uint32_t received = counters.receivedSinceStart() - receivedBefore;
    REQUIRE(client.SendLine("STATS"));
    uint32_t sent = counters.sentSinceStart() - sentBefore;
    CHECK(client.ReadUntilPrefix(":peer STATS ") ==
          ":peer STATS " + std::to_string(sent) + " " + std::to_string(received));

    // Our close_notify; the server answers with its own and closes.
    client.channel.Shutdown();
    CHECK(client.channel.Send("x\r\n", 3) == -1);
}

TEST_CASE("the peer ends the stream: close_notify, or a connection closed inside a record") {
    {
        // The server keeps its side open after close_notify.
        TlsClient client(PortOf("ZELTO_TLS_CLOSE_NOTIFY_PORT"));
        REQUIRE(client.Handshake().ok());
        ULONGLONG start = GetTickCount64();
        CHECK(client.ReadToEnd());
        CHECK(client.lines == std::vector<std::string>{":peer NOTICE * :last words"});
        CHECK(GetTickCount64() - start < 10000);  // ended by close_notify, not by the server's 30 s wait
        char byte;
        CHECK(client.channel.Receive(&byte, 1) == 0);
        client.channel.Shutdown();
    }
    {
        TlsClient client(PortOf("ZELTO_TLS_TRUNCATED_PORT"));
        REQUIRE(client.Handshake().ok());
        CHECK(client.ReadToEnd());
        CHECK(client.lines == std::vector<std::string>{":peer NOTICE * :whole line"});
    }
}

TEST_CASE("a handshake that cannot finish fails in bounded time") {
    SUBCASE("the server closes after the client hello") {
        ScriptedTcpServer server([](SOCKET peer) { ReadClientHello(peer); });
        TlsClient client(server.port);
        CHECK(client.Handshake().failure == TlsFailure::ConnectionClosed);
    }
    SUBCASE("the server answers in plain text: TLS asked of a plain port") {
        ScriptedTcpServer server(AnswerHelloWith(":irc.zelto.test NOTICE * :*** Looking up your hostname\r\n"));
        TlsClient client(server.port);
        CHECK(client.Handshake().failure == TlsFailure::NotTls);
    }
    SUBCASE("the server refuses the handshake with a fatal alert") {
        ScriptedTcpServer server(AnswerHelloWith(std::string{21, 3, 3, 0, 2, 2, 40}));  // handshake_failure
        TlsClient client(server.port);
        TlsHandshakeResult result = client.Handshake();
        CHECK(result.failure == TlsFailure::HandshakeFailed);
        CHECK(result.status != 0);
    }
    SUBCASE("the server stalls: the deadline ends it") {
        ScriptedTcpServer server(AnswerHelloWith(""));
        TlsClient client(server.port);
        CHECK(client.Handshake(L"", 1000).failure == TlsFailure::TimedOut);
    }
    SUBCASE("the server stalls: the stop event from another thread ends it") {
        ScriptedTcpServer server(AnswerHelloWith(""));
        TlsClient client(server.port);
        std::thread stopper([&] {
            Sleep(300);
            SetEvent(client.stop.get());
        });
        CHECK(client.Handshake(L"", 60000).failure == TlsFailure::Stopped);
        stopper.join();
    }
}
