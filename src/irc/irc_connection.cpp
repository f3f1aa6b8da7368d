#include "irc/irc_connection.h"

#include <winsock2.h>

#include "base/code_page.h"
#include "irc/code_page_shape.h"
#include "irc/event_delivery.h"
#include "settings/traffic_counters.h"

namespace {
constexpr int RECEIVE_CHUNK = 1023;
bool ResolveIPv4(const char* host, std::uint32_t& address) {
    if (!StartWinsock()) return false;
    hostent* found = gethostbyname(host);
    if (!found || found->h_addrtype != AF_INET || !found->h_addr_list[0]) return false;
    memcpy(&address, found->h_addr_list[0], sizeof address);
    return true;
}
}  // namespace

IrcConnection::~IrcConnection() { Disconnect(); }

void IrcConnection::Attach(HWND newWindow, unsigned newEventMessage, unsigned newCodePage) {
    window = newWindow;
    eventMessage = newEventMessage;
    codePage = newCodePage;
    SetCodePageShape(DescribeCodePage(newCodePage));
}

int IrcConnection::Connect(const char* host, int port, const char* nick, const char* user,
                           const char* fullName, const char* password) {
    if (connected || socket.IsOpen()) return 1;
    std::uint32_t address = 0;
    if (!host || !ResolveIPv4(host, address)) return 1;
    if (!socket.Open(address, static_cast<std::uint16_t>(port & 0xFFFF))) return 1;
    // Checked once the socket is open, so a Disconnect that comes later finds
    // it open and closes it.
    const std::atomic<int>* abandon = abandonFlag.load();
    if (abandon && abandon->load()) {
        Disconnect();
        return 1;
    }
    ResetReceiving();
    connected = true;
    SetNick(nick);
    if (!SignOn(nick, user, fullName, password)) {
        Disconnect();
        return 1;
    }
    return 0;
}

bool IrcConnection::SignOn(const char* nick, const char* user, const char* fullName, const char* password) {
    if (password && *password && SendLineUnchecked({Literal("PASS "), Argument(password)}) < 0) return false;
    if (SendLineUnchecked({Literal("NICK "), Argument(nick)}) < 0) return false;
    return SendLineUnchecked({Literal("USER "), Argument(user), Literal(" * 0 :"), Argument(fullName)}) >= 0;
}

int IrcConnection::SendAll(const char* bytes, int length) {
    int sent = 0;
    while (sent < length) {
        int result = socket.Send(bytes + sent, length - sent);
        if (result < 0) {
            Disconnect();
            return -1;
        }
        TrafficCounters::instance().addSent(static_cast<uint32_t>(result));
        sent += result;
    }
    return sent;
}

int IrcConnection::ReceiveLoop() {
    if (!connected) return 1;
    char buffer[RECEIVE_CHUNK];
    for (;;) {
        int received = socket.Receive(buffer, RECEIVE_CHUNK);
        if (received <= 0) break;
        TrafficCounters::instance().addReceived(static_cast<uint32_t>(received));
        SplitLines(buffer, static_cast<std::size_t>(received));
    }
    Disconnect();
    return 1;
}

void IrcConnection::Disconnect() {
    connected = false;
    socket.Close();
}

void IrcConnection::DropEventsWhen(const std::atomic<int>* flag) { stopFlag = flag; }

void IrcConnection::AbandonConnectWhen(const std::atomic<int>* flag) { abandonFlag = flag; }

void IrcConnection::Deliver(IrcEvent& event) {
    const std::atomic<int>* stop = stopFlag.load();
    if (stop && stop->load()) return;
    HWND target = window.load();
    if (target) DeliverEvent(target, eventMessage.load(), event);
}

std::wstring IrcConnection::Widen(const char* text) { return ToWide(std::string(text), codePage.load()); }
