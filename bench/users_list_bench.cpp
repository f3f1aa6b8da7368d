// Prints how long the Users List takes to open on a large channel: from the
// call that shows it to the dialog standing on screen with every name in its
// list, painted, and its modal loop idle (the first WM_ENTERIDLE it sends its
// owner). Names arrive unsorted, as the member list holds them. Run under Wine
// with a display:
//   wine build/bench/users_list_bench.exe
#include <windows.h>
#include <commctrl.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "base/device_layout.h"
#include "base/window_registration.h"
#include "bench_clock.h"
#include "dialog_ids.h"
#include "dialogs/users_list_dialog.h"

namespace {

const int SIZES[] = {0, 1000, 5000, 20000};
constexpr int RUNS = 5;

// Nicknames of 4 to 12 characters, mixed case, digits and the usual
// punctuation, unique, in no particular order.
std::vector<std::wstring> Nicknames(int count) {
    const wchar_t alphabet[] = L"abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789_-[]^`|";
    unsigned state = 12345;
    auto next = [&state] { return state = state * 1103515245u + 12345u, (state >> 8) & 0xFFFF; };
    std::vector<std::wstring> names;
    names.reserve(count);
    for (int i = 0; i < count; ++i) {
        std::wstring name(1, alphabet[next() % 52]);
        for (int length = 3 + next() % 9; length > 0; --length) name += alphabet[next() % (std::size(alphabet) - 1)];
        names.push_back(name + std::to_wstring(i));
    }
    return names;
}

struct Opening {
    double start = 0;
    double ready = 0;
    LRESULT shown = 0;  // entries in the list once ready
};
Opening* current = nullptr;

// The dialog's modal loop tells its owner when it has nothing left to do.
LRESULT CALLBACK OwnerProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_ENTERIDLE && wParam == MSGF_DIALOGBOX && current && current->ready == 0) {
        HWND dialog = reinterpret_cast<HWND>(lParam);
        // The first idle moment comes as the dialog is shown, before it is painted.
        RedrawWindow(dialog, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
        current->ready = Now();
        current->shown = SendDlgItemMessageW(dialog, IDC_USERS, LB_GETCOUNT, 0, 0);
        PostMessageW(dialog, WM_COMMAND, IDCANCEL, 0);
        return 0;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

double Median(std::vector<double> values) {
    std::nth_element(values.begin(), values.begin() + values.size() / 2, values.end());
    return values[values.size() / 2];
}

}  // namespace

int main() {
    INITCOMMONCONTROLSEX controls{sizeof controls, ICC_WIN95_CLASSES};
    InitCommonControlsEx(&controls);
    HINSTANCE instance = GetModuleHandleW(nullptr);
    WNDCLASSW ownerClass = {};
    ownerClass.lpfnWndProc = OwnerProc;
    ownerClass.hInstance = instance;
    ownerClass.lpszClassName = L"ZeltoBenchOwner";
    RegisterClassOnce(ownerClass);
    HWND owner = CreateWindowExW(0, L"ZeltoBenchOwner", L"owner", WS_POPUP | WS_VISIBLE, 0, 0, 240, 294, nullptr,
                                 nullptr, instance, nullptr);
    HWND input = CreateWindowExW(0, L"EDIT", L"", WS_CHILD | WS_VISIBLE | ES_AUTOHSCROLL, 0, 270, 240, 20, owner,
                                 nullptr, instance, nullptr);

    for (bool smartphone : {true, false}) {
        ChooseDevice(smartphone);
        for (int size : SIZES) {
            std::vector<std::wstring> names = Nicknames(size);
            std::vector<double> times;
            LRESULT shown = 0;
            for (int run = 0; run < RUNS; ++run) {
                Opening opening;
                current = &opening;
                opening.start = Now();
                UsersListDialog().Run(owner, names, input);
                current = nullptr;
                times.push_back((opening.ready - opening.start) * 1e3);
                shown = opening.shown;
            }
            std::printf("%-10s %6d names (%6ld shown): ready after median %8.1f ms, best %8.1f ms (%d runs)\n",
                        smartphone ? "Smartphone" : "Pocket PC", size, static_cast<long>(shown), Median(times),
                        *std::min_element(times.begin(), times.end()), RUNS);
            std::fflush(stdout);
        }
    }
    DestroyWindow(owner);
    return 0;
}
