// The program's entry point: device family, single instance, the main window
// and its message loop.
#include <windows.h>
#include <commctrl.h>

#include <memory>

#include "app/main_frame.h"
#include "app/message_loop.h"
#include "app/platform_family.h"
#include "app/single_instance.h"
#include "mobile/device_platform.h"
#include "mobile/html_viewer.h"

#ifdef ZELTO_TEST_SEAMS
#include "irc/irc_connection.h"
#endif

namespace {

constexpr DWORD COMMON_CONTROL_CLASSES = 0x40002137;

void InitCommonControlClasses() {
    INITCOMMONCONTROLSEX controls;
    controls.dwSize = 8;
    controls.dwICC = COMMON_CONTROL_CLASSES;
    InitCommonControlsEx(&controls);
}

RECT ReadWorkArea() {
    RECT area = {};
    DeviceSystemParametersInfo(SPI_GETWORKAREA, 0, &area, 0);
    return area;
}

#ifdef ZELTO_TEST_SEAMS
// Only in the end-to-end tests' build of the program (zelto_test_seams.exe):
// a dead link is noticed within seconds when the test prefix holds the link
// watch's times as DWORDs "LinkQuietMs" and "LinkAnswerMs" under
// HKCU\Software\Zelto\TestSeams.
void ApplyTestSeams() {
    const wchar_t* key = L"Software\\Zelto\\TestSeams";
    DWORD quiet = 0, answer = 0, size = sizeof(DWORD);
    if (RegGetValueW(HKEY_CURRENT_USER, key, L"LinkQuietMs", RRF_RT_REG_DWORD, nullptr, &quiet, &size) != ERROR_SUCCESS)
        return;
    size = sizeof(DWORD);
    if (RegGetValueW(HKEY_CURRENT_USER, key, L"LinkAnswerMs", RRF_RT_REG_DWORD, nullptr, &answer, &size) != ERROR_SUCCESS)
        return;
    SetLinkWatchIntervalsForTesting({std::chrono::milliseconds(quiet), std::chrono::milliseconds(answer)});
}
#endif

}  // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int) {
#ifdef ZELTO_TEST_SEAMS
    ApplyTestSeams();
#endif
    DecideDeviceFamily();
    InstanceCheck instanceCheck = FindRunningInstance(INSTANCE_GUID, MAIN_WINDOW_TITLE);
    if (!instanceCheck.succeeded || instanceCheck.foundRunning) return 0;

    InitCommonControlClasses();
    auto frame = std::make_unique<MainFrame>();
    RECT workArea = ReadWorkArea();
    if (!InitHTMLControl(instance)) {
        MessageBoxW(nullptr, L"Unable to initialize HTML control", L"Error", MB_OK);
        frame.reset();
        return -1;
    }

    HWND window = frame->CreateMainWindow(instance, workArea);
    if (!window) {
        // Creation was refused (no soft-key bar): end rather than run without a window.
        frame->WaitForConnectionThread();
        return -1;
    }
    ShowWindow(window, SW_SHOW);

    MessageLoop loop;
    loop.AddFilter(*frame);
    loop.Run();
    loop.RemoveFilter(*frame);

    // The connection thread may still be handing over a last event: let it end
    // before the MainFrame it uses goes away.
    frame->WaitForConnectionThread();
    frame.reset();
    return 0;
}
