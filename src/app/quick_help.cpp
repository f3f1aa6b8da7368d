// "Quick Help...": the user's guide zelto-help.htm beside the program, opened
// with the shell (the device shows it itself when no program takes it).
#include "app/quick_help.h"

#include "mobile/shell_execute.h"

namespace {

constexpr wchar_t HELP_FILE_NAME[] = L"zelto-help.htm";

// The program's full path, however long; empty when it cannot be had.
std::wstring ExecutablePath() {
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        DWORD length = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
        if (length == 0) return L"";
        if (length < path.size()) {
            path.resize(length);
            return path;
        }
        if (path.size() >= 0x10000) return L"";  // no path is longer than this
        path.resize(path.size() * 2);
    }
}

}  // namespace

std::wstring HelpFilePath() {
    std::wstring path = ExecutablePath();
    if (path.empty()) return L"";
    size_t slash = path.find_last_of(L'\\');
    return (slash == std::wstring::npos ? std::wstring() : path.substr(0, slash + 1)) + HELP_FILE_NAME;
}

void OpenQuickHelp(HWND owner) {
    std::wstring path = HelpFilePath();
    if (path.empty()) return;
    SHELLEXECUTEINFOW info = {};
    info.cbSize = sizeof(info);
    info.fMask = SEE_MASK_FLAG_NO_UI;
    info.hwnd = owner;
    info.lpVerb = L"open";
    info.lpFile = path.c_str();
    info.nShow = SW_SHOWNORMAL;
    DeviceShellExecuteEx(&info);
}
