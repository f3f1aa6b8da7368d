// The TLS channel's handshake: credentials, the exchange of handshake
// messages until the provider has a session, and the check of the server's
// certificate.
#include "irc/tls_channel.h"

#include <schannel.h>
#include <winsock2.h>

#include "settings/traffic_counters.h"

namespace {

constexpr DWORD CONTEXT_REQUIREMENTS = ISC_REQ_SEQUENCE_DETECT | ISC_REQ_REPLAY_DETECT | ISC_REQ_CONFIDENTIALITY |
                                       ISC_REQ_EXTENDED_ERROR | ISC_REQ_ALLOCATE_MEMORY | ISC_REQ_STREAM |
                                       ISC_REQ_MANUAL_CRED_VALIDATION;

// A server may ask for a client certificate; we have none and go on without
// one. More requests than this are a server going round in circles.
constexpr int MAX_CREDENTIAL_REQUESTS = 2;

// HandshakeStep's status when its answer could not be sent: the connection's
// failure, no status the provider itself gives.
const SECURITY_STATUS ANSWER_NOT_SENT = HRESULT_FROM_WIN32(WSAECONNRESET);

// Every TLS record starts with its type (20 to 24) and the major version 3.
// The provider would wait for the rest of a "record" that is really a plain
// server's greeting, up to the deadline.
bool StartsLikeTlsRecord(const std::vector<char>& bytes, size_t length) {
    if (length < 2) return true;
    unsigned char type = static_cast<unsigned char>(bytes[0]);
    return type >= 20 && type <= 24 && bytes[1] == 3;
}

struct RemoteCertificate {
    PCCERT_CONTEXT context = nullptr;
    ~RemoteCertificate() {
        if (context) CertFreeCertificateContext(context);
    }
};

}  // namespace

TlsHandshakeResult TlsChannel::Handshake(const std::wstring& serverName, const std::wstring& pin, HANDLE stopEvent,
                                         unsigned timeoutMs) {
    Forget();
    stop = stopEvent;
    deadline = Deadline(timeoutMs);
    TlsHandshakeResult result;
    if (!AcquireCredentials(result.status)) {
        result.failure = TlsFailure::NoProvider;
        return result;
    }
    result = Negotiate(serverName);
    stop = nullptr;
    if (!result.ok()) return result;
    return Finish(serverName, pin);
}

void TlsChannel::Forget() {
    established = peerClosed = false;
    context.reset();
    credentials.reset();
    incomingLength = 0;
    plain.clear();
    plainOffset = 0;
    records.clear();
    recordsSent = 0;
}

// TLS 1.2, the one version every provider this runs on speaks, with the
// provider's own check of the server switched off: CheckServerCertificate
// does it.
bool TlsChannel::AcquireCredentials(long& status) {
    SCHANNEL_CRED wanted{};
    wanted.dwVersion = SCHANNEL_CRED_VERSION;
    wanted.grbitEnabledProtocols = SP_PROT_TLS1_2_CLIENT;
    wanted.dwFlags = SCH_CRED_MANUAL_CRED_VALIDATION | SCH_CRED_NO_DEFAULT_CREDS;
    TimeStamp expiry;
    status = AcquireCredentialsHandleW(nullptr, const_cast<wchar_t*>(UNISP_NAME_W), SECPKG_CRED_OUTBOUND, nullptr,
                                       &wanted, nullptr, nullptr, credentials.receive(), &expiry);
    if (status != SEC_E_OK) return false;
    credentials.markValid();
    return true;
}

// Client hello, then the server's messages as they come, each answered, until
// the provider reports the session up. Bytes after the server's last
// handshake message stay in `incoming` as the first record(s) of the stream.
TlsHandshakeResult TlsChannel::Negotiate(const std::wstring& serverName) {
    TlsHandshakeResult result;
    SECURITY_STATUS status = HandshakeStep(serverName, true);
    int credentialRequests = 0;
    for (;;) {
        if (status == SEC_E_OK) return result;
        if (status == SEC_I_INCOMPLETE_CREDENTIALS && ++credentialRequests <= MAX_CREDENTIAL_REQUESTS) {
            status = HandshakeStep(serverName, false);
            continue;
        }
        if (status != SEC_I_CONTINUE_NEEDED && status != SEC_E_INCOMPLETE_MESSAGE) {
            result.failure = status == ANSWER_NOT_SENT ? WhyNotSent() : TlsFailure::HandshakeFailed;
            result.status = status;
            return result;
        }
        if (status == SEC_E_INCOMPLETE_MESSAGE || incomingLength == 0) {
            switch (ReadWaiting()) {
            case Read::Data: break;
            case Read::TimedOut: result.failure = TlsFailure::TimedOut; return result;
            case Read::Stopped: result.failure = TlsFailure::Stopped; return result;
            default: result.failure = TlsFailure::ConnectionClosed; return result;
            }
        }
        // The provider takes whole records only: `incoming` starts with one.
        if (!StartsLikeTlsRecord(incoming, incomingLength)) {
            result.failure = TlsFailure::NotTls;
            return result;
        }
        status = HandshakeStep(serverName, false);
    }
}

// One call of the provider: the first makes the client hello, each later one
// takes what `incoming` holds. Whatever the provider answers is sent at once;
// ANSWER_NOT_SENT when that fails.
SECURITY_STATUS TlsChannel::HandshakeStep(const std::wstring& serverName, bool first) {
    SecBuffer input[2] = {{static_cast<unsigned long>(incomingLength), SECBUFFER_TOKEN, incoming.data()},
                          {0, SECBUFFER_EMPTY, nullptr}};
    SecBufferDesc inputDescription{SECBUFFER_VERSION, 2, input};
    ProviderToken output;
    unsigned long attributes = 0;
    SECURITY_STATUS status = InitializeSecurityContextW(
        credentials.get(), first ? nullptr : context.get(), const_cast<wchar_t*>(serverName.c_str()),
        CONTEXT_REQUIREMENTS, 0, 0, first ? nullptr : &inputDescription, 0, first ? context.receive() : nullptr,
        &output.description, &attributes, nullptr);
    if (first && (status == SEC_E_OK || status == SEC_I_CONTINUE_NEEDED)) context.markValid();
    // An answer goes out even with a failure: it is then the alert that tells
    // the server why.
    if (output.size() > 0 && !SendWaiting(output.bytes(), output.size())) return ANSWER_NOT_SENT;
    if (first || status == SEC_E_INCOMPLETE_MESSAGE || status == SEC_I_INCOMPLETE_CREDENTIALS) return status;
    KeepExtra(input[1].BufferType == SECBUFFER_EXTRA ? &input[1] : nullptr);
    return status;
}

TlsHandshakeResult TlsChannel::Finish(const std::wstring& serverName, const std::wstring& pin) {
    TlsHandshakeResult result;
    RemoteCertificate certificate;
    result.status = QueryContextAttributesW(context.get(), SECPKG_ATTR_REMOTE_CERT_CONTEXT, &certificate.context);
    result.certificate = CheckServerCertificate(result.status == SEC_E_OK ? certificate.context : nullptr,
                                                serverName, pin);
    if (!result.certificate.accepted) {
        result.failure = TlsFailure::CertificateRefused;
        return result;
    }
    result.status = QueryContextAttributesW(context.get(), SECPKG_ATTR_STREAM_SIZES, &sizes);
    if (result.status != SEC_E_OK) {
        result.failure = TlsFailure::HandshakeFailed;
        return result;
    }
    result.status = 0;
    established = true;
    return result;
}

// False when the socket failed, the stop came or the deadline passed:
// WhyNotSent tells which.
bool TlsChannel::SendWaiting(const char* bytes, int length) {
    for (int sent = 0; sent < length;) {
        int result = socket.Send(bytes + sent, length - sent);
        if (result < 0) return false;
        if (result == 0) {
            if (WaitForSocket() != Read::Data) return false;
            continue;
        }
        TrafficCounters::instance().addSent(static_cast<uint32_t>(result));
        sent += result;
    }
    return true;
}

TlsFailure TlsChannel::WhyNotSent() const {
    if (stop && WaitForSingleObject(stop, 0) == WAIT_OBJECT_0) return TlsFailure::Stopped;
    return deadline.Remaining() == 0 ? TlsFailure::TimedOut : TlsFailure::ConnectionClosed;
}

TlsChannel::Read TlsChannel::ReadWaiting() {
    for (;;) {
        Read read = ReadAvailable();
        if (read != Read::NothingYet) return read;
        read = WaitForSocket();
        if (read != Read::Data) return read;
    }
}

// Data: the socket has something to say (the wait took its signal, so the
// next wait sees only what happens after).
TlsChannel::Read TlsChannel::WaitForSocket() {
    HANDLE waits[] = {socket.Event(), stop};
    DWORD woken = WaitForMultipleObjects(stop ? 2 : 1, waits, FALSE, deadline.Remaining());
    if (woken == WAIT_TIMEOUT) return Read::TimedOut;
    if (woken != WAIT_OBJECT_0) return Read::Stopped;
    return Read::Data;
}

void TlsChannel::Shutdown() {
    if (!established) return;
    established = false;
    // close_notify may follow only whole records.
    if (!FlushRecords() || recordsSent < records.size()) return;
    DWORD type = SCHANNEL_SHUTDOWN;
    SecBuffer control{sizeof type, SECBUFFER_TOKEN, &type};
    SecBufferDesc controlDescription{SECBUFFER_VERSION, 1, &control};
    if (ApplyControlToken(context.get(), &controlDescription) != SEC_E_OK) return;
    ProviderToken output;
    unsigned long attributes = 0;
    SECURITY_STATUS status =
        InitializeSecurityContextW(credentials.get(), context.get(), nullptr, CONTEXT_REQUIREMENTS, 0, 0, nullptr, 0,
                                   nullptr, &output.description, &attributes, nullptr);
    if ((status != SEC_E_OK && status != SEC_I_CONTEXT_EXPIRED) || output.size() == 0) return;
    // The socket is closed next: what it does not take now is not sent.
    int sent = socket.Send(output.bytes(), output.size());
    if (sent > 0) TrafficCounters::instance().addSent(static_cast<uint32_t>(sent));
}
