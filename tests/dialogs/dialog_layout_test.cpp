// Every dialog in both families fits the handheld's screen above the soft
// keys: each visible control lies inside the dialog's form (the scrolled form
// for Preferences) and no two visible controls overlap. With ZELTO_SCREENSHOT_DIR set, each
// dialog is also saved there as a bitmap of the screen.
#include <doctest/doctest.h>

#include "base/device_layout.h"

#include <cstdio>
#include <string>
#include <vector>

#include "dialog_fixture.h"
#include "dialog_ids.h"
#include "dialogs/about_dialog.h"
#include "dialogs/macros_dialog.h"
#include "dialogs/preferences_dialog.h"
#include "dialogs/traffic_dialog.h"
#include "dialogs/users_list_dialog.h"
#include "mobile/device_platform.h"
#include "support/registry_fixture.h"

using namespace dialog_driver;

namespace {

// One visible child of a dialog, with the class name and style needed to tell group boxes from
// other controls.
struct Control {
    HWND window;
    RECT frame;  // in the dialog's client coordinates
    std::wstring className;
    LONG style;
};

// Walks the dialog's direct children in Z order and skips hidden ones; each frame is mapped from
// screen coordinates into the dialog's client coordinates, so that it compares with GetClientRect.
std::vector<Control> VisibleControls(HWND dialog) {
    std::vector<Control> controls;
    for (HWND child = GetWindow(dialog, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        if (!IsWindowVisible(child)) continue;
        Control control{child, {}, {}, static_cast<LONG>(GetWindowLongPtrW(child, GWL_STYLE))};
        GetWindowRect(child, &control.frame);
        MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&control.frame), 2);
        wchar_t name[64] = {};
        GetClassNameW(child, name, 64);
        control.className = name;
        controls.push_back(control);
    }
    return controls;
}

bool IsGroupBox(const Control& control) {
    // The low four style bits hold the button type. Group boxes are exempt from the overlap check
    // because they enclose other controls.
    return _wcsicmp(control.className.c_str(), L"Button") == 0 && (control.style & 0x0F) == BS_GROUPBOX;
}

std::string Describe(const Control& control) {
    char text[128] = {};
    // Gives control id, class and frame in one line; snprintf cuts anything past 127 characters.
    snprintf(text, sizeof text, "id %d (%ls) at %ld,%ld-%ld,%ld", GetDlgCtrlID(control.window),
             control.className.c_str(), control.frame.left, control.frame.top, control.frame.right,
             control.frame.bottom);
    return text;
}

// What is wrong with the layout, one line per fault. Runs on the driving
// thread, so it only collects: the checks happen on the test's thread.
std::vector<std::string> LayoutFaults(HWND dialog, int scrollRange) {
    std::vector<std::string> faults;
    // The dialog's outer frame is checked against the device work area, the part of the screen
    // above the soft keys.
    RECT frame, workArea = DeviceWorkArea();
    GetWindowRect(dialog, &frame);
    if (frame.left < workArea.left || frame.top < workArea.top || frame.right > workArea.right ||
        frame.bottom > workArea.bottom)
        faults.push_back("the dialog is not within the screen above the soft keys");
    RECT client;
    GetClientRect(dialog, &client);
    std::vector<Control> controls = VisibleControls(dialog);
    if (controls.empty()) faults.push_back("no visible control");
    for (size_t i = 0; i < controls.size(); ++i) {
        const Control& a = controls[i];
        // scrollRange lets a control reach that far below the client bottom, so on a scrolled form
        // only a control that scrolling cannot bring into view is reported; 0 means the form does
        // not scroll.
        if (a.frame.left < 0 || a.frame.right > client.right || a.frame.top < 0 ||
            a.frame.bottom > client.bottom + scrollRange)
            faults.push_back(Describe(a) + " is cut off");
        for (size_t j = i + 1; j < controls.size(); ++j) {
            const Control& b = controls[j];
            RECT common;
            // Each pair is tested once; IntersectRect reports no overlap for rectangles that only
            // share an edge, so controls placed flush against each other pass.
            if (!IsGroupBox(a) && !IsGroupBox(b) && IntersectRect(&common, &a.frame, &b.frame))
                faults.push_back(Describe(a) + " overlaps " + Describe(b));
        }
    }
    return faults;
}

// Saves the whole screen as a 24-bit bitmap file.
void SaveScreen(const std::string& path) {
    HDC screen = GetDC(nullptr);
    int width = GetDeviceCaps(screen, HORZRES), height = GetDeviceCaps(screen, VERTRES);
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = width;
    // A positive height makes a bottom-up bitmap, the row order the file's pixel data is written
    // in.
    info.bmiHeader.biHeight = height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 24;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    HBITMAP image = CreateDIBSection(screen, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    HDC memory = CreateCompatibleDC(screen);
    HGDIOBJ previous = SelectObject(memory, image);
    BitBlt(memory, 0, 0, width, height, screen, 0, 0, SRCCOPY);
    // Makes sure the blit has reached the section's bits before they are written out.
    GdiFlush();
    // Rows are padded to a multiple of four bytes: 240 pixels give 720 bytes, while 241 give 723
    // rounded up to 724.
    DWORD rowBytes = (width * 3 + 3) & ~3u, size = rowBytes * height;
    // The total size and the pixel offset both count the file header and the info header that come
    // before the pixels.
    BITMAPFILEHEADER file{0x4D42, static_cast<DWORD>(sizeof(BITMAPFILEHEADER) + sizeof(BITMAPINFOHEADER) + size), 0,
                          0, sizeof(BITMAPFILEHEADER) + sizeof(BITMAPINFOHEADER)};
    if (FILE* out = fopen(path.c_str(), "wb")) {
        fwrite(&file, sizeof file, 1, out);
        fwrite(&info.bmiHeader, sizeof info.bmiHeader, 1, out);
        fwrite(bits, size, 1, out);
        fclose(out);
    }
    SelectObject(memory, previous);
    DeleteDC(memory);
    DeleteObject(image);
    ReleaseDC(nullptr, screen);
}

// ZELTO_SCREENSHOT_DIR, or else the test run's screenshot folder beside the
// end-to-end shots (build/e2e-shots); none when neither is known.
std::string ShotFolder() {
    // The environment variable wins; without it and without ZELTO_BUILD_DIR the folder is empty
    // and Shoot saves nothing.
    if (const char* folder = getenv("ZELTO_SCREENSHOT_DIR")) return folder;
    const char* build = getenv("ZELTO_BUILD_DIR");
    if (!build) return std::string();
    std::string folder = std::string("Z:") + build + "\\e2e-shots";
    // The result is not checked, so a folder that already exists is simply reused.
    CreateDirectoryA(folder.c_str(), nullptr);
    return folder;
}

void Shoot(const std::string& name) {
    std::string folder = ShotFolder();
    if (folder.empty()) return;
    Sleep(300);  // let everything paint
    // The suffix follows the chosen family, so the two passes of ForEachFamily save separate
    // files.
    SaveScreen(folder + "\\dialog-" + name + (Device().isSmartphone ? "-sp" : "-ppc") + ".bmp");
}

// Opens the dialog, checks its layout, shoots it and cancels it.
void Inspect(const std::string& name, const std::function<INT_PTR()>& show) {
    std::vector<std::string> faults;
    Outcome outcome = Drive(show, [&](HWND dialog) {
        // The faults are only collected while the dialog is up; the scroll range is 0 because
        // these dialogs do not scroll.
        faults = LayoutFaults(dialog, 0);
        Shoot(name);
        Command(dialog, IDCANCEL);
    });
    CAPTURE(name);
    CHECK(outcome.appeared);
    CHECK(outcome.closedByItself);
    // Each fault is reported as its own failed check, and the test goes on to the next one.
    for (const std::string& fault : faults) FAIL_CHECK(fault);
}

}  // namespace

TEST_CASE("every dialog fits the screen in both families") {
    DialogHost host;
    ForEachFamily([&](bool smartphone) {
        CAPTURE(smartphone);
        DeleteProductKey();
        AboutDialog about;
        Inspect("about", [&] { return about.Run(host.owner); });
        TrafficDialog traffic;
        Inspect("traffic", [&] { return traffic.Run(host.owner); });
        UsersListDialog users;
        std::vector<std::wstring> names = {L"carol", L"alice", L"bob"};
        Inspect("users", [&] { return users.Run(host.owner, names, host.input); });
        MacrosDialog macros;
        // Three stored macros and the owner's input line as paste target give the list real
        // content to lay out.
        for (const wchar_t* macro : {L"/join #zelto", L"hello all", L"brb"}) macros.store.add(macro);
        macros.pasteTarget = host.input;
        Inspect("macros", [&] { return macros.Run(host.owner); });
    });
}

TEST_CASE("Preferences fits the screen and scrolls to its end in both families") {
    CleanProductKey clean;
    DialogHost host;
    ForEachFamily([&](bool smartphone) {
        CAPTURE(smartphone);
        PreferencesDialog preferences;
        // The longest the TLS and SASL fields hold: a pin, a login.
        preferences.settings.Tls = 1;
        preferences.settings.TlsPin = L"9F86D081884C7D659A2FEAA0C55AD015A3BF4F1B2B0B822CD15D6C15B0F00A08";
        preferences.settings.SaslUser = L"zelto-account";
        preferences.settings.SaslPwd = L"secret";
        std::vector<std::string> faults;
        Outcome outcome = Drive([&] { return preferences.Run(host.owner); },
                                [&](HWND dialog) {
                                    SCROLLINFO bar{};
                                    bar.cbSize = sizeof bar;
                                    bar.fMask = SIF_RANGE;
                                    // Only the range is read. nMax serves both as the extra room
                                    // allowed to LayoutFaults and as the last position scrolled
                                    // to.
                                    GetScrollInfo(dialog, SB_VERT, &bar);
                                    faults = LayoutFaults(dialog, bar.nMax);
                                    Shoot("preferences-top");
                                    // SB_THUMBPOSITION carries the target position in the high
                                    // word of wParam; UpdateWindow repaints before each shot is
                                    // taken.
                                    SendMessageW(dialog, WM_VSCROLL, MAKEWPARAM(SB_THUMBPOSITION, bar.nMax / 2), 0);
                                    UpdateWindow(dialog);
                                    Shoot("preferences-middle");
                                    SendMessageW(dialog, WM_VSCROLL, MAKEWPARAM(SB_THUMBPOSITION, bar.nMax), 0);
                                    UpdateWindow(dialog);
                                    Shoot("preferences-end");
                                    Command(dialog, IDCANCEL);
                                });
        CHECK(outcome.closedByItself);
        for (const std::string& fault : faults) FAIL_CHECK(fault);
    });
}

namespace {

// The visible part of a control, in the dialog's client coordinates.
bool FullyShown(HWND dialog, HWND control) {
    RECT client, frame;
    GetClientRect(dialog, &client);
    GetWindowRect(control, &frame);
    MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&frame), 2);
    // Only the vertical fit is judged: a control counts as shown when its top and bottom both lie
    // inside the client area.
    return frame.top >= 0 && frame.bottom <= client.bottom;
}

}  // namespace

TEST_CASE("Smartphone: the Down key walks the Preferences form to its last field, each one scrolled into view") {
    CleanProductKey clean;
    DialogHost host;
    PreferencesDialog preferences;
    std::string hidden;  // ids of the fields that got the focus out of view
    HWND last = nullptr, lastField = nullptr;
    Outcome outcome = Drive([&] { return preferences.Run(host.owner); },
                            [&](HWND dialog) {
                                lastField = GetDlgItem(dialog, IDC_SOUND_FILE);
                                HWND field = GetDlgItem(dialog, IDC_NICK);
                                // With lParam TRUE, WM_NEXTDLGCTL gives the focus to exactly that
                                // control, so the walk starts at IDC_NICK.
                                SendMessageW(dialog, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(field), TRUE);
                                // At most 40 steps; the walk ends at IDC_SOUND_FILE, or earlier if
                                // Down stops moving the focus.
                                for (int step = 0; step < 40 && field != lastField; ++step) {
                                    PressKey(field, VK_DOWN);
                                    HWND next = field;
                                    // The key is posted and handled on the dialog's thread, so the
                                    // focus is polled for up to a second (100 tries of 10 ms).
                                    for (int i = 0; i < 100 && next == field; ++i, Sleep(10)) next = FocusOf(dialog);
                                    if (next == field) break;
                                    field = next;
                                    // The focus moves first, the form scrolls as the field takes it.
                                    bool shown = false;
                                    // Allows up to half a second for the form to scroll the new
                                    // field fully into view; a field that never fits is recorded
                                    // by its id.
                                    for (int i = 0; i < 50 && !(shown = FullyShown(dialog, field)); ++i) Sleep(10);
                                    if (!shown) hidden += std::to_string(GetDlgCtrlID(field)) + " ";
                                }
                                last = field;
                                UpdateWindow(dialog);
                                Shoot("preferences-keys-end");
                                Command(dialog, IDCANCEL);
                            });
    CHECK(outcome.closedByItself);
    // The walk must end on the last field, and no field may have taken the focus out of view.
    CHECK(last == lastField);
    CHECK(hidden == "");
}
