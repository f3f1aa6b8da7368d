// Drives a running Zelto from outside, the way an automation tool would: finds
// the main window by its class and title, sends it commands, keys and text, and
// reads the chat views and the input line back through WM_GETTEXT.
//
//   zdrive wait [ms]         wait until the main window exists (exit 1 on time-out)
//   zdrive gone [ms]         wait until the main window is gone (exit 1 on time-out)
//   zdrive cmd N             post WM_COMMAND N to the main window
//   zdrive input TEXT        replace the input line's text (UTF-8 argument)
//   zdrive key VK            post a key press (WM_KEYDOWN/WM_KEYUP) to the input line
//   zdrive enter             the same with VK_RETURN
//   zdrive views             every chat view: "index visible" then its text, then a "--" line
//   zdrive view              the text of the visible chat view
//   zdrive input-text        the input line's text
//   zdrive close             post WM_CLOSE to the main window
//   zdrive wait-text TEXT ms wait until some chat view shows TEXT (exit 1 on time-out)
//   zdrive mem               the program's private bytes and working set
//   zdrive responsive ms     for ms, ten times a second: a posted command (the
//                            "/join " text command into the empty input line)
//                            and WM_GETTEXT must come back within 100 ms; prints
//                            the probes, the late ones and the slowest answer;
//                            exit 1 when a probe got no answer within a second
//                            or more than one in twenty was late (a loaded
//                            machine may delay one; a window that waits misses
//                            them all). The input line is emptied afterwards.
//   zdrive dialog-cmd N      post WM_COMMAND N to the program's dialog in front
//   zdrive dialog-title      the caption of the dialog in front
//   zdrive places            "main L T R B W H" and, with a dialog open, "dialog ..."
//                            (window rectangle, then client width and height)
//
// Text is written to stdout as UTF-8.
#include <windows.h>
#include <psapi.h>
#include <shellapi.h>

#include <fcntl.h>
#include <io.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

const wchar_t kClass[] = L"{5E2B7A90-3D14-4C6F-9A21-0B8E6D4F7C35}";

HWND mainWindow() { return FindWindowW(kClass, L"Zelto"); }

std::string toUtf8(const std::wstring& text) {
    if (text.empty()) return {};
    int size = WideCharToMultiByte(CP_UTF8, 0, text.data(), (int)text.size(), nullptr, 0, nullptr, nullptr);
    std::string out(size, '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.data(), (int)text.size(), out.data(), size, nullptr, nullptr);
    return out;
}

std::wstring windowText(HWND window) {
    DWORD_PTR length = 0;
    if (!SendMessageTimeoutW(window, WM_GETTEXTLENGTH, 0, 0, SMTO_ABORTIFHUNG, 5000, &length)) return {};
    std::wstring text(length + 1, L'\0');
    DWORD_PTR copied = 0;
    SendMessageTimeoutW(window, WM_GETTEXT, length + 1, (LPARAM)text.data(), SMTO_ABORTIFHUNG, 5000, &copied);
    text.resize(copied);
    return text;
}

std::vector<HWND> children(HWND parent, const wchar_t* className) {
    std::vector<HWND> found;
    for (HWND child = FindWindowExW(parent, nullptr, className, nullptr); child;
         child = FindWindowExW(parent, child, className, nullptr))
        found.push_back(child);
    return found;
}

HWND inputLine(HWND frame) {
    std::vector<HWND> edits = children(frame, L"Edit");
    return edits.empty() ? nullptr : edits.front();
}

// The chat views are the frame's "DISPLAYCLASS" children, in tab order.
std::vector<HWND> chatViews(HWND frame) { return children(frame, L"DISPLAYCLASS"); }

bool waitFor(bool present, DWORD ms) {
    DWORD start = GetTickCount();
    while ((mainWindow() != nullptr) != present) {
        if (GetTickCount() - start > ms) return false;
        Sleep(50);
    }
    return true;
}

void print(const std::wstring& text) {
    std::string bytes = toUtf8(text);
    fwrite(bytes.data(), 1, bytes.size(), stdout);
    fputc('\n', stdout);
}

void postKey(HWND target, WPARAM key) {
    PostMessageW(target, WM_KEYDOWN, key, 1);
    PostMessageW(target, WM_KEYUP, key, 0xC0000001);
}

bool waitText(HWND frame, const std::wstring& needle, DWORD ms) {
    DWORD start = GetTickCount();
    for (;;) {
        for (HWND view : chatViews(frame))
            if (windowText(view).find(needle) != std::wstring::npos) return true;
        if (GetTickCount() - start > ms) return false;
        Sleep(100);  // each look costs the program two sent messages per view: keep them rare
    }
}

// The enabled, visible dialog of the program's window thread: the one in
// front (a dialog below a modal one is disabled).
HWND frontDialog(HWND frame) {
    HWND found = nullptr;
    EnumThreadWindows(
        GetWindowThreadProcessId(frame, nullptr),
        [](HWND window, LPARAM result) -> BOOL {
            wchar_t className[16] = {};
            GetClassNameW(window, className, 16);
            if (std::wstring(className) != L"#32770" || !IsWindowVisible(window) || !IsWindowEnabled(window))
                return TRUE;
            *reinterpret_cast<HWND*>(result) = window;
            return FALSE;
        },
        reinterpret_cast<LPARAM>(&found));
    return found;
}

void printPlace(const char* name, HWND window) {
    RECT frame = {}, client = {};
    GetWindowRect(window, &frame);
    GetClientRect(window, &client);
    printf("%s %ld %ld %ld %ld %ld %ld\n", name, frame.left, frame.top, frame.right, frame.bottom, client.right,
           client.bottom);
}

bool printMemory(HWND frame) {
    DWORD pid = 0;
    GetWindowThreadProcessId(frame, &pid);
    HANDLE process = OpenProcess(PROCESS_QUERY_INFORMATION | PROCESS_VM_READ, FALSE, pid);
    if (!process) return false;
    PROCESS_MEMORY_COUNTERS_EX counters{};
    counters.cb = sizeof counters;
    bool ok = GetProcessMemoryInfo(process, (PROCESS_MEMORY_COUNTERS*)&counters, sizeof counters);
    CloseHandle(process);
    if (ok) printf("private %llu working %llu\n", (unsigned long long)counters.PrivateUsage,
                   (unsigned long long)counters.WorkingSetSize);
    return ok;
}

// Milliseconds until a posted "/join " command shows in the emptied input
// line; -1 when a sent message timed out, more than limitMs when it did not show.
long postedCommandAnswer(HWND frame, HWND input, DWORD limitMs, DWORD giveUpMs) {
    const WPARAM JOIN_COMMAND = 40015;
    DWORD_PTR ignored = 0;
    DWORD start = GetTickCount();
    if (!SendMessageTimeoutW(input, WM_SETTEXT, 0, (LPARAM)L"", SMTO_ABORTIFHUNG, giveUpMs, &ignored)) return -1;
    PostMessageW(frame, WM_COMMAND, JOIN_COMMAND, 0);
    for (;;) {
        wchar_t text[16] = {};
        if (!SendMessageTimeoutW(input, WM_GETTEXT, 16, (LPARAM)text, SMTO_ABORTIFHUNG, giveUpMs, &ignored))
            return -1;
        DWORD spent = GetTickCount() - start;
        if (std::wstring(text) == L"/join ") return (long)spent;
        if (spent > giveUpMs) return -1;
        if (spent > limitMs) Sleep(10);
        else Sleep(1);
    }
}

int probeResponsive(HWND frame, HWND input, DWORD totalMs) {
    const DWORD LIMIT_MS = 100;
    const DWORD GIVE_UP_MS = 1000;
    long slowest = 0;
    int probes = 0, late = 0, unanswered = 0;
    DWORD start = GetTickCount();
    while (GetTickCount() - start < totalMs) {
        long answer = postedCommandAnswer(frame, input, LIMIT_MS, GIVE_UP_MS);
        ++probes;
        if (answer < 0) ++unanswered;
        else if (answer > (long)LIMIT_MS) ++late;
        if (answer > slowest) slowest = answer;
        Sleep(100);
    }
    DWORD_PTR ignored = 0;
    SendMessageTimeoutW(input, WM_SETTEXT, 0, (LPARAM)L"", SMTO_ABORTIFHUNG, GIVE_UP_MS, &ignored);
    printf("probes %d late %d unanswered %d slowest %ld ms\n", probes, late, unanswered, slowest);
    return unanswered == 0 && late * 20 <= probes ? 0 : 1;
}

int run(const std::vector<std::wstring>& args) {
    const std::wstring& verb = args[1];
    auto number = [&](size_t index, long fallback) {
        return index < args.size() ? wcstol(args[index].c_str(), nullptr, 0) : fallback;
    };
    if (verb == L"wait") return waitFor(true, number(2, 20000)) ? 0 : 1;
    if (verb == L"gone") return waitFor(false, number(2, 20000)) ? 0 : 1;
    HWND frame = mainWindow();
    if (!frame) { fprintf(stderr, "zdrive: no Zelto window\n"); return 2; }
    if (verb == L"cmd" && args.size() > 2) return PostMessageW(frame, WM_COMMAND, number(2, 0), 0) ? 0 : 1;
    if (verb == L"close") return PostMessageW(frame, WM_CLOSE, 0, 0) ? 0 : 1;
    if (verb == L"mem") return printMemory(frame) ? 0 : 1;
    if (verb == L"wait-text" && args.size() > 3) return waitText(frame, args[2], number(3, 0)) ? 0 : 1;
    if (verb == L"places") {
        printPlace("main", frame);
        if (HWND dialog = frontDialog(frame)) printPlace("dialog", dialog);
        return 0;
    }
    if (verb == L"dialog-cmd" || verb == L"dialog-title") {
        HWND dialog = frontDialog(frame);
        if (!dialog) { fprintf(stderr, "zdrive: no dialog\n"); return 1; }
        if (verb == L"dialog-title") { print(windowText(dialog)); return 0; }
        return args.size() > 2 && PostMessageW(dialog, WM_COMMAND, number(2, 0), 0) ? 0 : 1;
    }
    if (verb == L"view" || verb == L"views") {
        int index = 0;
        for (HWND view : chatViews(frame)) {
            bool visible = IsWindowVisible(view);
            if (verb == L"views") printf("%d %d\n", index++, visible ? 1 : 0);
            if (verb == L"views" || visible) print(windowText(view));
            if (verb == L"views") printf("--\n");
        }
        return 0;
    }
    HWND input = inputLine(frame);
    if (!input) { fprintf(stderr, "zdrive: no input line\n"); return 2; }
    if (verb == L"input" && args.size() > 2)
        return SendMessageW(input, WM_SETTEXT, 0, (LPARAM)args[2].c_str()) ? 0 : 1;
    if (verb == L"key" && args.size() > 2) { postKey(input, number(2, 0)); return 0; }
    if (verb == L"enter") { postKey(input, VK_RETURN); return 0; }
    if (verb == L"input-text") { print(windowText(input)); return 0; }
    if (verb == L"responsive" && args.size() > 2) return probeResponsive(frame, input, number(2, 10000));
    fprintf(stderr, "zdrive: unknown command %s\n", toUtf8(verb).c_str());
    return 2;
}

}  // namespace

// The arguments are taken from the wide command line, so text in any script
// (Cyrillic included) arrives unchanged whatever the ANSI code page is.
int main() {
    _setmode(_fileno(stdout), _O_BINARY);  // "\n" stays "\n" for the scripts reading us
    int count = 0;
    LPWSTR* list = CommandLineToArgvW(GetCommandLineW(), &count);
    std::vector<std::wstring> args(list, list + count);
    LocalFree(list);
    if (args.size() < 2) { fprintf(stderr, "usage: zdrive VERB [ARG]\n"); return 2; }
    int result = run(args);
    fflush(stdout);
    return result;
}
