#pragma once
// TLS on an already connected socket through the platform's provider, with our
// own check of the server's certificate. Above the channel the stream is the
// same as from a plain socket: Receive gives the decrypted bytes however the
// records cut them, Send takes any run of bytes.
//
// Threads: one thread (the connection thread) makes every call; the channel
// itself is not guarded. Any other thread may Close the socket at any moment:
// a handshake or Receive blocked on it then fails at once.
//
// The traffic counters count the bytes on the wire: every byte the channel
// reads from or writes to the socket, the handshake included.
#include <string>
#include <vector>

#include "irc/certificate_check.h"
#include "irc/schannel_handles.h"
#include "irc/shared_socket.h"

enum class TlsFailure {
    None,
    NoProvider,          // the platform's TLS provider is missing or refused the credentials
    HandshakeFailed,     // the provider gave up (an alert, a protocol version, a broken message)
    NotTls,              // the server answered with something other than TLS: a plain-text port
    ConnectionClosed,    // the peer closed, or the socket was closed under us
    TimedOut,            // the handshake did not finish in time
    CertificateRefused,  // see `certificate`
};

struct TlsHandshakeResult {
    TlsFailure failure = TlsFailure::None;
    long status = 0;                 // the provider's status behind a failure
    CertificateVerdict certificate;  // set once the server's certificate was seen
    bool ok() const { return failure == TlsFailure::None; }
};

class TlsChannel {
public:
    static constexpr unsigned HANDSHAKE_TIMEOUT_MS = 30000;

    explicit TlsChannel(SharedSocket& socket) : socket(socket) {}
    TlsChannel(const TlsChannel&) = delete;
    TlsChannel& operator=(const TlsChannel&) = delete;

    // Runs the client handshake for serverName (sent as the server name
    // indication and checked against the certificate) and checks the
    // certificate, all within timeoutMs. On failure nothing more may be sent
    // or received; the caller closes the socket.
    TlsHandshakeResult Handshake(const std::wstring& serverName, const std::wstring& pin,
                                 unsigned timeoutMs = HANDSHAKE_TIMEOUT_MS);

    // As SharedSocket: the bytes given, all of them encrypted and sent; -1 on
    // any failure.
    int Send(const char* bytes, int length);
    // As SharedSocket: blocks for at least one decrypted byte; 0 once the peer
    // has ended the stream (close_notify or a closed connection), -1 on a
    // failure or when the socket was closed under us.
    int Receive(char* buffer, int capacity);
    // Sends close_notify when the session is up; afterwards Send and Receive
    // fail. The socket stays open for the caller to close.
    void Shutdown();

private:
    // The moment some milliseconds after its making.
    class Deadline {
    public:
        explicit Deadline(unsigned milliseconds) : end(GetTickCount64() + milliseconds) {}
        unsigned Remaining() const {
            ULONGLONG now = GetTickCount64();
            return now >= end ? 0 : static_cast<unsigned>(end - now);
        }

    private:
        ULONGLONG end;
    };
    enum class Read { Data, PeerClosed, Failed, TimedOut };
    enum class Unwrap { Data, NeedMore, PeerClosed, Failed };

    bool AcquireCredentials(long& status);
    TlsHandshakeResult Negotiate(const std::wstring& serverName, const Deadline& deadline);
    SECURITY_STATUS HandshakeStep(const std::wstring& serverName, bool first);
    TlsHandshakeResult Finish(const std::wstring& serverName, const std::wstring& pin);

    Unwrap DecryptRecord();
    Read ReadMore(const Deadline* deadline);
    void KeepExtra(const SecBuffer* extra);
    bool SendRaw(const char* bytes, int length);

    SharedSocket& socket;
    CredentialsHandle credentials;
    SecurityContext context;
    SecPkgContext_StreamSizes sizes{};
    bool established = false;
    bool peerClosed = false;
    std::vector<char> incoming;  // received and not yet decrypted: part of a record, or several
    size_t incomingLength = 0;
    std::vector<char> plain;     // decrypted and not yet handed out
    size_t plainOffset = 0;
    std::vector<char> outgoing;  // one record being encrypted
};
