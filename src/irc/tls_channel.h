#pragma once
// TLS on the connection's non-blocking socket through the platform's
// provider, with our own check of the server's certificate. Above the channel
// the stream is the same as from the plain socket: Receive gives the
// decrypted bytes however the records cut them, and both Receive and Send
// answer as TcpSocket's do, never waiting for the network.
//
// Threads: the connection thread makes every call; the channel itself is not
// guarded. Other threads end a handshake at once through the stop event.
//
// The traffic counters count the bytes on the wire: every byte the channel
// reads from or writes to the socket, the handshake included.
#include <string>
#include <vector>

#include "irc/certificate_check.h"
#include "irc/schannel_handles.h"
#include "irc/tcp_socket.h"

enum class TlsFailure {
    None,
    NoProvider,          // the platform's TLS provider is missing or refused the credentials
    HandshakeFailed,     // the provider gave up (an alert, a protocol version, a broken message)
    NotTls,              // the server answered with something other than TLS: a plain-text port
    ConnectionClosed,    // the peer closed the connection, or the socket failed
    TimedOut,            // the handshake did not finish in time
    Stopped,             // the stop event was signalled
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

    explicit TlsChannel(TcpSocket& socket) : socket(socket) {}
    TlsChannel(const TlsChannel&) = delete;
    TlsChannel& operator=(const TlsChannel&) = delete;

    // On the freshly connected socket: runs the client handshake for
    // serverName (sent as the server name indication and checked against the
    // certificate) and checks the certificate, waiting for the socket within
    // timeoutMs and ending at once when `stop` is signalled. Whatever an
    // earlier session left is forgotten first. On failure nothing more may
    // be sent or received; the caller closes the socket.
    TlsHandshakeResult Handshake(const std::wstring& serverName, const std::wstring& pin, HANDLE stop,
                                 unsigned timeoutMs = HANDSHAKE_TIMEOUT_MS);
    bool Established() const { return established; }

    // The bytes given, encrypted into records at the first call. Returns
    // `length` once the socket has taken every record, 0 while some wait for
    // room (the socket's event tells when to call again, with the same
    // bytes), -1 on a failure.
    int Send(const char* bytes, int length);
    // Decrypted bytes from the records that have arrived whole; 0 once the
    // peer has ended the stream (close_notify or a closed connection);
    // TcpSocket::WOULD_BLOCK while the next record is not all there; -1 on a
    // failure.
    int Receive(char* buffer, int capacity);
    // Sends close_notify when the session is up and the socket takes it now,
    // after what Send still holds; afterwards Send and Receive fail. The
    // socket stays open for the caller to close.
    void Shutdown();

private:
    // The moment some milliseconds after its making.
    class Deadline {
    public:
        explicit Deadline(unsigned milliseconds) : end(GetTickCount64() + milliseconds) {}
        DWORD Remaining() const {
            ULONGLONG now = GetTickCount64();
            return now >= end ? 0 : static_cast<DWORD>(end - now);
        }

    private:
        ULONGLONG end;
    };
    enum class Read { Data, NothingYet, PeerClosed, Failed, TimedOut, Stopped };
    enum class Unwrap { Data, NeedMore, PeerClosed, Failed };

    bool AcquireCredentials(long& status);
    TlsHandshakeResult Negotiate(const std::wstring& serverName);
    SECURITY_STATUS HandshakeStep(const std::wstring& serverName, bool first);
    TlsHandshakeResult Finish(const std::wstring& serverName, const std::wstring& pin);
    void Forget();

    Unwrap DecryptRecord();
    void KeepExtra(const SecBuffer* extra);
    bool Encrypt(const char* bytes, int length);
    // Reads what the socket holds into `incoming` without waiting.
    Read ReadAvailable();
    // The handshake's reads and writes: they wait for the socket until the
    // deadline or the stop.
    Read ReadWaiting();
    bool SendWaiting(const char* bytes, int length);
    Read WaitForSocket();
    TlsFailure WhyNotSent() const;
    // Writes what `records` holds from recordsSent on; false on a failure.
    bool FlushRecords();

    TcpSocket& socket;
    CredentialsHandle credentials;
    SecurityContext context;
    SecPkgContext_StreamSizes sizes{};
    bool established = false;
    bool peerClosed = false;
    // Set while a handshake runs.
    HANDLE stop = nullptr;
    Deadline deadline{0};
    std::vector<char> incoming;  // received and not yet decrypted: part of a record, or several
    size_t incomingLength = 0;
    std::vector<char> plain;     // decrypted and not yet handed out
    size_t plainOffset = 0;
    std::vector<char> records;   // the encrypted records of the last Send
    size_t recordsSent = 0;      // how many of their bytes the socket has taken
    int recordsPlainLength = 0;  // the length of what they hold
};
