/*
 * Falls back to the device's page viewer when the shell fails a default or "open" request on an
 * .htm or .html file because no program is registered for it.
 */
#include "mobile/shell_execute.h"

#include <string>

#include "mobile/page_viewer.h"

namespace {

// A case-insensitive suffix test; an ending longer than the text is false, so the pointer never
// steps before the text's start.
bool EndsWith(const std::wstring& text, const wchar_t* ending) {
    size_t length = wcslen(ending);
    return text.size() >= length && _wcsicmp(text.c_str() + text.size() - length, ending) == 0;
}

bool IsPageOpening(const SHELLEXECUTEINFOW& info) {
    if (!info.lpFile) return false;
    std::wstring file = info.lpFile;
    bool open = !info.lpVerb || !*info.lpVerb || _wcsicmp(info.lpVerb, L"open") == 0;
    return open && (EndsWith(file, L".htm") || EndsWith(file, L".html"));
}

bool NoProgramFor(const SHELLEXECUTEINFOW& info) {
    // The missing association may show up either in hInstApp or in the thread's last error, so
    // either one counts.
    return reinterpret_cast<INT_PTR>(info.hInstApp) == SE_ERR_NOASSOC || GetLastError() == ERROR_NO_ASSOCIATION;
}

}  // namespace

BOOL DeviceShellExecuteEx(SHELLEXECUTEINFOW* info) {
    if (!info) return FALSE;
    if (ShellExecuteExW(info)) return TRUE;
    if (!IsPageOpening(*info) || !NoProgramFor(*info)) return FALSE;
    if (!ShowHtmlPage(info->hwnd, info->lpFile)) return FALSE;
    info->hInstApp = reinterpret_cast<HINSTANCE>(static_cast<INT_PTR>(33));  // above 32: success
    return TRUE;
}
