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
    int offset = 0;
    while (offset < length) {
        unsigned long chunk = std::min<unsigned long>(sizes.cbMaximumMessage, length - offset);
        outgoing.resize(sizes.cbHeader + chunk + sizes.cbTrailer);
        char* record = outgoing.data();
        memcpy(record + sizes.cbHeader, bytes + offset, chunk);
        SecBuffer buffers[4] = {{sizes.cbHeader, SECBUFFER_STREAM_HEADER, record},
                                {chunk, SECBUFFER_DATA, record + sizes.cbHeader},
                                {sizes.cbTrailer, SECBUFFER_STREAM_TRAILER, record + sizes.cbHeader + chunk},
                                {0, SECBUFFER_EMPTY, nullptr}};
        SecBufferDesc description{SECBUFFER_VERSION, 4, buffers};
        if (EncryptMessage(context.get(), 0, &description, 0) != SEC_E_OK) return -1;
        // The record is encrypted in place: the trailer may come out shorter.
        int recordSize = static_cast<int>(buffers[0].cbBuffer + buffers[1].cbBuffer + buffers[2].cbBuffer);
        if (!SendRaw(record, recordSize)) return -1;
        offset += static_cast<int>(chunk);
    }
    return length;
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
        switch (ReadMore(nullptr)) {
        case Read::Data: break;
        case Read::PeerClosed: peerClosed = true; break;
        case Read::Failed:
        case Read::TimedOut: return -1;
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

// Appends what the socket has to `incoming`: waits for it until the deadline,
// or without limit when there is none.
TlsChannel::Read TlsChannel::ReadMore(const Deadline* deadline) {
    if (incoming.size() < INITIAL_INCOMING) incoming.resize(INITIAL_INCOMING);
    if (incomingLength == incoming.size()) {
        if (incoming.size() >= MAX_INCOMING) return Read::Failed;
        incoming.resize(incoming.size() * 2);
    }
    char* free = incoming.data() + incomingLength;
    int capacity = static_cast<int>(incoming.size() - incomingLength);
    int received = deadline ? socket.ReceiveWithin(free, capacity, deadline->Remaining())
                            : socket.Receive(free, capacity);
    if (received == SharedSocket::TIMED_OUT) return Read::TimedOut;
    if (received > 0) TrafficCounters::instance().addReceived(static_cast<uint32_t>(received));
    // Closed by another thread: whatever the read gave (the peer's own close,
    // or its answer to ours) is not the peer ending the stream.
    if (!socket.IsOpen() || received < 0) return Read::Failed;
    if (received == 0) return Read::PeerClosed;
    incomingLength += static_cast<size_t>(received);
    return Read::Data;
}

bool TlsChannel::SendRaw(const char* bytes, int length) {
    int sent = 0;
    while (sent < length) {
        int result = socket.Send(bytes + sent, length - sent);
        if (result <= 0) return false;
        TrafficCounters::instance().addSent(static_cast<uint32_t>(result));
        sent += result;
    }
    return true;
}
