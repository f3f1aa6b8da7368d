// Prints what a chat line costs as the document grows: the time per appended
// fragment around 10, 1 000 and 100 000 appends, through the tab set (with its
// automatic resets, the view selected and its messages handled after each line)
// and straight into one viewer (no resets: the document keeps growing), and
// the time to repaint a full view. Run under Wine with a display:
//   wine build/bench/chat_view_bench.exe
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "bench_clock.h"
#include "bench_host.h"
#include "chat/chat_tabs.h"
#include "mobile/html_viewer.h"
#include "presentation/line_formatter.h"

namespace {

const int CHECKPOINTS[] = {10, 1000, 100000};
constexpr int WINDOW = 1000;  // appends measured up to each checkpoint (all of them before the first)

// The six kinds of line in turn, each long enough to wrap on the small screen.
std::wstring Fragment(int n) {
    std::wstring text = L"message number " + std::to_wstring(n) + L" says <something> & a bit more to wrap";
    switch (n % 6) {
    case 0: return LineFormatter::FormatMessageLine(L"bob", text);
    case 1: return LineFormatter::FormatActionLine(L"alice", L"* alice " + text);
    case 2: return LineFormatter::FormatInfoLine(L"* carol has joined #chan");
    case 3: return LineFormatter::FormatSysLine(L"* Connected to server");
    case 4: return LineFormatter::FormatTopicLine(text);
    default: return LineFormatter::FormatNoticeLine(L"server", text, false);
    }
}

// Median and mean of timed runs in microseconds: the median is what a run
// costs when the shared machine leaves us alone, the mean includes the rare
// expensive ones (an automatic reset, a burst of other load).
struct Timing {
    double median;
    double mean;
};

Timing Summarise(std::vector<double> seconds) {
    double total = 0;
    for (double s : seconds) total += s;
    std::nth_element(seconds.begin(), seconds.begin() + seconds.size() / 2, seconds.end());
    return {seconds[seconds.size() / 2] * 1e6, total / seconds.size() * 1e6};
}

// Appends fragments 1..100000 through `append`, timing each of the last WINDOW
// appends before each checkpoint; `atCheckpoint` runs after each checkpoint's
// figures (untimed).
void Measure(const char* what, const std::function<void(int)>& append, const std::function<void(int)>& atCheckpoint) {
    int done = 0;
    for (int checkpoint : CHECKPOINTS) {
        int windowStart = checkpoint > WINDOW ? checkpoint - WINDOW : 0;
        while (done < windowStart) append(++done);
        std::vector<double> times;
        while (done < checkpoint) {
            double start = Now();
            append(++done);
            times.push_back(Now() - start);
        }
        Timing timing = Summarise(times);
        std::printf("%-40s after %6d appends: median %7.1f us, mean %7.1f us per fragment\n", what, checkpoint,
                    timing.median, timing.mean);
        std::fflush(stdout);
        atCheckpoint(checkpoint);
    }
}

void MeasureRepaint(HWND view, int fragments) {
    HWND pane = GetWindow(view, GW_CHILD);
    SendMessageW(pane, WM_VSCROLL, SB_BOTTOM, 0);
    PumpMessages();
    std::vector<double> times;
    for (int i = 0; i < 200; ++i) {
        double start = Now();
        RedrawWindow(pane, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
        times.push_back(Now() - start);
    }
    Timing timing = Summarise(times);
    std::printf("%-40s with %6d fragments: median %7.1f us, mean %7.1f us per repaint\n",
                "  repaint of the full view", fragments, timing.median, timing.mean);
    std::fflush(stdout);
}

}  // namespace

int main() {
    BenchHost host;
    if (!host.Open()) return 1;
    ChatTabs tabs(host);
    tabs.CreateStrip(host.window, 345);
    tabs.AddTab(SYSTEM_TAB);
    tabs.SelectTab(0);
    PumpMessages();

    Measure(
        "AppendLine, selected tab, auto scroll",
        [&](int n) {
            tabs.AppendLine(SYSTEM_TAB, Fragment(n));
            PumpMessages();
        },
        [&](int n) { MeasureRepaint(tabs.TabView(0), n); });

    HWND viewer = CreateWindowExW(0, L"DISPLAYCLASS", L"", WS_POPUP | WS_VISIBLE, 0, 19, CLIENT_WIDTH,
                                  CLIENT_HEIGHT - 19 - Device().inputHeight, nullptr, nullptr,
                                  GetModuleHandleW(nullptr), nullptr);
    ChatTab direct;  // for its document set-up only: head and style sheet
    direct.view = viewer;
    tabs.ResetDocument(direct);
    Measure(
        "one viewer, no resets, document growing",
        [&](int n) {
            std::wstring fragment = Fragment(n);
            SendMessageW(viewer, VIEWER_APPEND_HTML, 0, reinterpret_cast<LPARAM>(fragment.c_str()));
        },
        [&](int n) { MeasureRepaint(viewer, n); });

    DestroyWindow(viewer);
    tabs.DestroyViews();
    DestroyWindow(host.window);
    return 0;
}
