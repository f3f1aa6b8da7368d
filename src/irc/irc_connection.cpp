#include "irc/irc_connection.h"

#include <winsock2.h>

#include <cstring>

#include "base/code_page.h"
#include "irc/code_page_shape.h"
#include "irc/event_delivery.h"
#include "irc/notice_text.h"
#include "irc/tls_failure_text.h"

namespace {

SendPacing pacingInUse;
LinkWatchIntervals watchIntervalsInUse;

bool ResolveIPv4(const char* host, std::uint32_t& address) {
    if (!StartWinsock()) return false;
    hostent* found = gethostbyname(host);
    if (!found || found->h_addrtype != AF_INET || !found->h_addr_list[0]) return false;
    memcpy(&address, found->h_addr_list[0], sizeof address);
    return true;
}

}  // namespace

void SetSendPacingForTesting(const SendPacing& pacing) { pacingInUse = pacing; }

void SetLinkWatchIntervalsForTesting(const LinkWatchIntervals& intervals) { watchIntervalsInUse = intervals; }

IrcConnection::IrcConnection()
    : queuedEvent(CreateEventW(nullptr, FALSE, FALSE, nullptr)),
      stopEvent(CreateEventW(nullptr, TRUE, FALSE, nullptr)),
      writtenEvent(CreateEventW(nullptr, FALSE, FALSE, nullptr)) {}

IrcConnection::~IrcConnection() { Disconnect(); }

void IrcConnection::Attach(HWND newWindow, unsigned newEventMessage, unsigned newCodePage) {
    window = newWindow;
    eventMessage = newEventMessage;
    codePage = newCodePage;
    SetCodePageShape(DescribeCodePage(newCodePage));
}

int IrcConnection::Connect(const char* host, int port, const char* nick, const char* user,
                           const char* fullName, const char* password, const SaslLoginFields& login,
                           const TlsTarget& tls) {
    if (connected || transport.IsOpen()) return 1;
    ResetEvent(stopEvent.get());
    stalledSince = 0;
    queue.SetPacing(pacingInUse);
    versionRequests.Reset();
    unwritten.clear();
    std::uint32_t address = 0;
    if (!host || !ResolveIPv4(host, address)) return 1;
    if (!transport.Open(address, static_cast<std::uint16_t>(port & 0xFFFF), stopEvent.get())) return 1;
    // Checked once the socket is open: a Disconnect that came while the host
    // name was looked up is not missed.
    const std::atomic<int>* abandon = abandonFlag.load();
    if ((abandon && abandon->load()) || (tls.on && !Secure(tls))) {
        transport.Close();
        return 1;
    }
    ResetReceiving();
    connected = true;
    SetNick(nick);
    linkWatch = LinkWatch(watchIntervalsInUse);
    linkWatch.Start(LinkWatch::Clock::now());
    // The login's CAP LS goes first, so the server holds the sign-on until CAP END.
    CarryOut(signOn.Begin({nick, login.user, login.password}));
    // A sign-on line that cannot be formatted fails the attempt before any
    // of it is written; a fresh socket takes the rest at once.
    if (!SignOn(nick, user, fullName, password) || !WriteReady()) {
        Close();
        return 1;
    }
    return 0;
}

// Nothing of the sign-on goes out before this has succeeded.
bool IrcConnection::Secure(const TlsTarget& tls) {
    TlsHandshakeResult result = transport.Secure(tls.serverName, tls.pin, stopEvent.get());
    if (result.ok()) return true;
    for (const std::wstring& line : TlsFailureLines(result, tls.serverName)) {
        IrcEvent event;
        event.kind = IrcEventKind::Status;
        event.text = line;
        Deliver(event);
    }
    return false;
}

bool IrcConnection::SignOn(const char* nick, const char* user, const char* fullName, const char* password) {
    const LineUrgency first = LineUrgency::Urgent;
    if (password && *password && SendLineUnchecked({Literal("PASS "), Argument(password)}, first) < 0) return false;
    if (SendLineUnchecked({Literal("NICK "), Argument(nick)}, first) < 0) return false;
    return SendLineUnchecked({Literal("USER "), Argument(user), Literal(" * 0 :"), Argument(fullName)}, first) >= 0;
}

// Lines of the sign-on steps and the link watch go ahead of waiting ones; their
// notices are System lines.
void IrcConnection::CarryOut(const ProtocolActions& actions) {
    for (const std::string& line : actions.send) SendLineUnchecked({Argument(line.c_str())}, LineUrgency::Urgent);
    for (const Notice& notice : actions.notices) {
        IrcEvent event;
        event.kind = IrcEventKind::Status;
        event.text = NoticeText(notice, codePage.load());
        Deliver(event);
    }
}

// Connection thread: the sign-on steps and the link watch see every line
// first; a line that either of them speaks for never reaches the parser.
void IrcConnection::TakeLine(char* line) {
    ProtocolActions actions = signOn.OnLine(line);
    actions.Append(linkWatch.OnLine(line, LinkWatch::Clock::now()));
    CarryOut(actions);
    if (!actions.consumed) ParseLine(line);
}

// Connection thread: the end of a connection made by Connect.
void IrcConnection::Close() {
    Disconnect();
    transport.Close();
    signOn.End();
    linkWatch.Stop();
}

void IrcConnection::Disconnect() {
    connected = false;
    queue.Reset();
    SetEvent(stopEvent.get());
    SetEvent(writtenEvent.get());
}

int IrcConnection::SendLines(const std::vector<std::string>& lines, LineUrgency urgency) {
    unsigned long long stalled = stalledSince.load();
    if (urgency == LineUrgency::Paced && stalled && GetTickCount64() - stalled >= STALL_REFUSAL_MS) return -1;
    if (!queue.Push(lines, urgency)) return -1;
    SetEvent(queuedEvent.get());
    int length = 0;
    for (const std::string& line : lines) length += static_cast<int>(line.size());
    return length;
}

bool IrcConnection::WaitUntilWritten(DWORD timeoutMs) {
    const ULONGLONG deadline = GetTickCount64() + timeoutMs;
    HANDLE written = writtenEvent.get();
    while (!queue.AllWritten()) {
        ULONGLONG now = GetTickCount64();
        DWORD remaining = now >= deadline ? 0 : static_cast<DWORD>(deadline - now);
        DWORD woken = MsgWaitForMultipleObjectsEx(1, &written, remaining, QS_SENDMESSAGE, 0);
        if (woken == WAIT_OBJECT_0) continue;
        if (woken != WAIT_OBJECT_0 + 1) return queue.AllWritten();
        // Peeking handles every message sent to this thread; nothing is removed.
        MSG message;
        PeekMessageW(&message, nullptr, 0, 0, PM_NOREMOVE | PM_QS_SENDMESSAGE);
    }
    return true;
}

void IrcConnection::DropEventsWhen(const std::atomic<int>* flag) { stopFlag = flag; }

void IrcConnection::AbandonConnectWhen(const std::atomic<int>* flag) { abandonFlag = flag; }

void IrcConnection::Deliver(IrcEvent& event) {
    const std::atomic<int>* stop = stopFlag.load();
    if (stop && stop->load()) return;
    if (!AnswerAdmitted(event)) return;
    HWND target = window.load();
    if (target) DeliverEvent(target, eventMessage.load(), event);
}

std::wstring IrcConnection::Widen(const char* text) { return ToWide(std::string(text), codePage.load()); }
