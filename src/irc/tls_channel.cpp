// The TLS channel's record layer: encrypting what is sent, and turning the
// received bytes into the decrypted stream however TCP cuts the records.
#include "irc/tls_channel.h"

#include <algorithm>
#include <cstring>

#include "settings/traffic_counters.h"

namespace {

// Room for one record of the largest size and then some: a read may end
// inside the next record.
constexpr size_t INITIAL_INCOMING = 32 * 1024;
// A handshake message the provider cannot take in pieces may need more; a
// peer that sends more than this without a complete message is refused.
constexpr size_t MAX_INCOMING = 256 * 1024;

SecBuffer* FindBuffer(SecBuffer* buffers, int count, unsigned long type) {
    for (int i = 0; i < count; ++i)
        if (buffers[i].BufferType == type) return &buffers[i];
    return nullptr;
}

}  // namespace

int TlsChannel::Send(const char* bytes, int length) {
    if (!established || length < 0) return -1;
    // A run that the socket has not taken whole is the one being given again.
    if (records.empty() && !Encrypt(bytes, length)) return -1;
    if (!FlushRecords()) return -1;
    if (recordsSent < records.size()) return 0;
    records.clear();
    recordsSent = 0;
    return recordsPlainLength;
}

// Fills `records` with the bytes, cut into records of the largest size.
bool TlsChannel::Encrypt(const char* bytes, int length) {
    records.clear();
    recordsSent = 0;
    recordsPlainLength = length;
    for (int offset = 0; offset < length;) {
        unsigned long chunk = std::min<unsigned long>(sizes.cbMaximumMessage, length - offset);
        size_t start = records.size();
        records.resize(start + sizes.cbHeader + chunk + sizes.cbTrailer);
        char* record = records.data() + start;
        memcpy(record + sizes.cbHeader, bytes + offset, chunk);
        SecBuffer buffers[4] = {{sizes.cbHeader, SECBUFFER_STREAM_HEADER, record},
                                {chunk, SECBUFFER_DATA, record + sizes.cbHeader},
                                {sizes.cbTrailer, SECBUFFER_STREAM_TRAILER, record + sizes.cbHeader + chunk},
                                {0, SECBUFFER_EMPTY, nullptr}};
        SecBufferDesc description{SECBUFFER_VERSION, 4, buffers};
        if (EncryptMessage(context.get(), 0, &description, 0) != SEC_E_OK) {
            records.clear();
            return false;
        }
        // The record is encrypted in place: the trailer may come out shorter.
        records.resize(start + buffers[0].cbBuffer + buffers[1].cbBuffer + buffers[2].cbBuffer);
        offset += static_cast<int>(chunk);
    }
    return true;
}

bool TlsChannel::FlushRecords() {
    while (recordsSent < records.size()) {
        int sent = socket.Send(records.data() + recordsSent, static_cast<int>(records.size() - recordsSent));
        if (sent < 0) return false;
        if (sent == 0) return true;
        TrafficCounters::instance().addSent(static_cast<uint32_t>(sent));
        recordsSent += static_cast<size_t>(sent);
    }
    return true;
}

int TlsChannel::Receive(char* buffer, int capacity) {
    if (capacity <= 0) return -1;
    while (plainOffset == plain.size()) {
        if (peerClosed) return 0;
        if (!established) return -1;
        Unwrap unwrapped = incomingLength > 0 ? DecryptRecord() : Unwrap::NeedMore;
        if (unwrapped == Unwrap::Failed) {
            established = false;  // a broken record ends the session both ways
            return -1;
        }
        if (unwrapped == Unwrap::PeerClosed) peerClosed = true;
        if (unwrapped != Unwrap::NeedMore) continue;
        switch (ReadAvailable()) {
        case Read::Data: break;
        case Read::NothingYet: return TcpSocket::WOULD_BLOCK;
        case Read::PeerClosed: peerClosed = true; break;
        default: return -1;
        }
    }
    size_t count = std::min(plain.size() - plainOffset, static_cast<size_t>(capacity));
    memcpy(buffer, plain.data() + plainOffset, count);
    plainOffset += count;
    return static_cast<int>(count);
}

// Decrypts the first record of `incoming` in place, moves its text to `plain`
// and keeps the bytes after it for the next call.
TlsChannel::Unwrap TlsChannel::DecryptRecord() {
    SecBuffer buffers[4] = {{static_cast<unsigned long>(incomingLength), SECBUFFER_DATA, incoming.data()},
                            {0, SECBUFFER_EMPTY, nullptr},
                            {0, SECBUFFER_EMPTY, nullptr},
                            {0, SECBUFFER_EMPTY, nullptr}};
    SecBufferDesc description{SECBUFFER_VERSION, 4, buffers};
    SECURITY_STATUS status = DecryptMessage(context.get(), &description, 0, nullptr);
    if (status == SEC_E_INCOMPLETE_MESSAGE) return Unwrap::NeedMore;
    if (status == SEC_I_CONTEXT_EXPIRED) return Unwrap::PeerClosed;
    // Anything else, a request to renegotiate included, ends the stream.
    if (status != SEC_E_OK) return Unwrap::Failed;
    const SecBuffer* data = FindBuffer(buffers, 4, SECBUFFER_DATA);
    size_t size = data ? data->cbBuffer : 0;
    const char* text = size ? static_cast<const char*>(data->pvBuffer) : nullptr;
    plain.assign(text, text + size);
    plainOffset = 0;
    KeepExtra(FindBuffer(buffers, 4, SECBUFFER_EXTRA));
    // The peer's close_notify comes back as a record with no text.
    return size ? Unwrap::Data : Unwrap::PeerClosed;
}

// The provider's unused bytes, at the end of `incoming`, become its start.
void TlsChannel::KeepExtra(const SecBuffer* extra) {
    if (!extra || extra->cbBuffer == 0 || extra->cbBuffer > incomingLength) {
        incomingLength = 0;
        return;
    }
    memmove(incoming.data(), incoming.data() + (incomingLength - extra->cbBuffer), extra->cbBuffer);
    incomingLength = extra->cbBuffer;
}

TlsChannel::Read TlsChannel::ReadAvailable() {
    if (incoming.size() < INITIAL_INCOMING) incoming.resize(INITIAL_INCOMING);
    if (incomingLength == incoming.size()) {
        if (incoming.size() >= MAX_INCOMING) return Read::Failed;
        incoming.resize(incoming.size() * 2);
    }
    int received = socket.Receive(incoming.data() + incomingLength, static_cast<int>(incoming.size() - incomingLength));
    if (received == TcpSocket::WOULD_BLOCK) return Read::NothingYet;
    if (received < 0) return Read::Failed;
    if (received == 0) return Read::PeerClosed;
    TrafficCounters::instance().addReceived(static_cast<uint32_t>(received));
    incomingLength += static_cast<size_t>(received);
    return Read::Data;
}
