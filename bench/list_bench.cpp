// Prints what one line of a channel list (a 322 reply) costs the window
// thread, stage by stage: its formatting into HTML, the document and its
// layout alone (no window), and the whole way from the event to the System
// tab's view (presenter, tab set with its automatic resets, viewer), with a
// channel's tab shown as in the flood benchmark. Run under Wine
// with a display:
//   wine build/bench/list_bench.exe [LINES [STAGE]]
// STAGE (format, bare, append or event) runs that stage alone.
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "bench_clock.h"
#include "bench_host.h"
#include "chat/chat_document.h"
#include "chat/chat_tabs.h"
#include "irc/connection_control.h"
#include "irc/event_delivery.h"
#include "irc/irc_connection.h"
#include "mobile/html_layout.h"
#include "mobile/html_viewer.h"
#include "presentation/event_presenters.h"
#include "presentation/line_formatter.h"
#include "presentation/presenter_context.h"
#include "settings/settings.h"

namespace {

constexpr int RUNS = 5;

// As the window thread goes in a flood: events one after another, a look at
// the queue every 5 ms, and back to the loop (painting, timers) when
// something waits there.
void PumpWhenDue() {
    static double nextLook = 0;
    double now = Now();
    if (now < nextLook) return;
    nextLook = now + 0.005;
    if (HIWORD(GetQueueStatus(QS_ALLINPUT)) != 0) PumpMessages();
}

// The parameters of a 322 reply as the server sends them for channel n: the
// benchmark server lists each channel's modes before its (empty) topic.
std::string ListParameters(int n) { return "zelto #room" + std::to_string(n) + " 1 :[+nt] "; }

std::wstring ListEntryHtml(int n) {
    std::wstring entry = L"#room" + std::to_wstring(n) + L" 1 ([+nt] )";
    return LineFormatter::FormatInfoLine(entry);
}

// Runs `line` for lines 0..count-1 RUNS times; prints the median microseconds per line.
void Measure(const char* what, int count, const std::function<void(int)>& line,
             const std::function<void()>& beforeRun = nullptr) {
    std::vector<double> perLine;
    for (int run = 0; run < RUNS; ++run) {
        if (beforeRun) beforeRun();
        double start = Now();
        for (int n = 0; n < count; ++n) line(n);
        perLine.push_back((Now() - start) / count * 1e6);
    }
    std::sort(perLine.begin(), perLine.end());
    std::printf("%-52s median %6.2f us per line (best %6.2f, worst %6.2f)\n", what, perLine[RUNS / 2], perLine[0],
                perLine[RUNS - 1]);
    std::fflush(stdout);
}

struct ListBenchHost : BenchHost, MenuRefresh, UserQuestions {
    void UpdateMenus() override {}
    void UpdateLastMessagesMenu() override {}
    void AskToAcceptCertificate() override {}
};

// The document and its layout as the System tab's view holds them, reset
// the way the tab set resets a view.
struct BareView {
    HtmlDocument document;
    HtmlFonts fonts;
    HtmlLayout layout;
    unsigned lines = 0;

    void Reset() {
        document.Clear();
        fonts.ForgetStyles();
        layout.Reset(CLIENT_WIDTH - 4 - GetSystemMetrics(SM_CXVSCROLL));
        document.AddStyleSheet(CHAT_STYLE);
        document.Append(DOCUMENT_HEAD, true);
        lines = 0;
    }
    void Append(const std::wstring& html) {
        if (lines >= AUTO_CLEAR_LINES) Reset();
        document.Append(html, true);
        layout.Extend(document, fonts);
        ++lines;
    }
};

}  // namespace

int main(int argc, char** argv) {
    int count = argc > 1 ? std::atoi(argv[1]) : 50000;
    std::string only = argc > 2 ? argv[2] : "";
    auto runs = [&](const char* stage) { return only.empty() || only == stage; };
    ListBenchHost host;
    if (!host.Open()) return 1;

    std::printf("%d lines of a channel list, %d runs each\n", count, RUNS);
    if (runs("format")) Measure("formatting (presenter's text to HTML)", count, [&](int n) { ListEntryHtml(n); });

    BareView bare;
    if (runs("bare"))
        Measure("document and layout, no window", count, [&](int n) { bare.Append(ListEntryHtml(n)); },
                [&] { bare.Reset(); });

    ChatTabs tabs(host);
    tabs.CreateStrip(host.window, 345);
    // As in the flood benchmark: the list fills the System tab while a channel is shown.
    tabs.AddTab(SYSTEM_TAB);
    tabs.AddTab(L"#listers");
    tabs.SelectTab(1);
    IrcConnection connection;
    Settings settings;
    settings.CodePage = CP_UTF8;
    ConnectionControl control{connection, settings};
    PresenterContext context{tabs, connection, settings, control, host, host, {}, {}};
    PumpMessages();

    if (runs("append"))
        Measure("AppendLine of formatted HTML, queue looked at every 5 ms", count, [&](int n) {
            tabs.AppendLine(SYSTEM_TAB, ListEntryHtml(n));
            PumpWhenDue();
        });

    std::vector<std::string> parameters;
    for (int n = 0; n < count; ++n) parameters.push_back(ListParameters(n));
    char server[] = "irc.local";
    IrcHeader header;
    header.nick = server;
    if (runs("event")) Measure("event to view: complete, present, queue looked at every 5 ms", count, [&](int n) {
        IrcEvent event;
        event.kind = IrcEventKind::ListEntry;
        event.header = &header;
        event.rawText = parameters[n].c_str();
        if (CompleteEvent(event, settings.CodePage)) PresentEvent(context, event);
        PumpWhenDue();
    });

    tabs.DestroyViews();
    DestroyWindow(host.window);
    return 0;
}
