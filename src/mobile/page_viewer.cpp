/*
 * Shows a page file from disk in a modal dialog that holds one HTML viewer control. ShowHtmlPage
 * reads the whole file into wide text and then runs the dialog. On WM_INITDIALOG the dialog
 * registers the viewer classes, creates the viewer over its client area, appends the page as HTML
 * and takes the document's title as its caption, or the file name when the page has none. The
 * viewer follows the dialog's size, and Done or Back closes it.
 */
#include "mobile/page_viewer.h"

#include "base/base_window.h"
#include "base/code_page.h"
#include "base/dialog_template.h"
#include "base/scoped_handles.h"
#include "mobile/dialog_services.h"
#include "mobile/html_viewer.h"

namespace {

// 4 << 20 is 4 MiB; larger files are refused before anything is read.
constexpr DWORD MAX_PAGE_BYTES = 4 << 20;  // more is no page to read on a handheld
constexpr int TITLE_CHARACTERS = 256;

// The page's text: UTF-8 (with or without its byte-order mark), else the
// system's ANSI code page.
bool ReadPage(const std::wstring& path, std::wstring& page) {
    // Opened for reading, letting other readers share the file.
    ScopedHandle file(CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                FILE_ATTRIBUTE_NORMAL, nullptr));
    LARGE_INTEGER size = {};
    if (!file || !GetFileSizeEx(file.get(), &size) || size.QuadPart > MAX_PAGE_BYTES) return false;
    // The buffer is sized from the file's length, so the single ReadFile below can take the whole
    // page.
    std::string bytes(static_cast<size_t>(size.QuadPart), '\0');
    DWORD read = 0;
    // An empty file skips ReadFile and goes on as an empty page.
    if (!bytes.empty() && !ReadFile(file.get(), bytes.data(), static_cast<DWORD>(bytes.size()), &read, nullptr))
        return false;
    // Trimmed to what ReadFile delivered, in case fewer bytes came than the size promised.
    bytes.resize(read);
    // The UTF-8 byte-order mark is dropped before conversion; a file shorter than three bytes
    // simply fails the comparison.
    if (bytes.compare(0, 3, "\xEF\xBB\xBF") == 0) bytes.erase(0, 3);
    page = ToWide(bytes, CP_UTF8);
    return true;
}

std::wstring FileName(const std::wstring& path) {
    // Either kind of slash ends the folder part: "pages\\a.htm" and "pages/a.htm" both give
    // "a.htm", and a path with neither is returned whole.
    size_t slash = path.find_last_of(L"\\/");
    return slash == std::wstring::npos ? path : path.substr(slash + 1);
}

class PageViewer : public BaseDialog<PageViewer> {
public:
    explicit PageViewer(std::wstring page, std::wstring fallbackTitle)
        : page_(std::move(page)), fallbackTitle_(std::move(fallbackTitle)) {}

    INT_PTR Run(HWND owner) {
        // A popup with a caption and no controls; the viewer is added on WM_INITDIALOG.
        DialogTemplate layout(WS_POPUP | WS_CAPTION, 160, 200, L"");
        return RunModal(owner, layout.get());
    }

    static const Route MESSAGE_MAP[];

private:
    LRESULT OnInitDialog(WPARAM, LPARAM);
    LRESULT OnSize(WPARAM, LPARAM lParam);
    LRESULT OnCommand(WPARAM wParam, LPARAM);

    std::wstring PageTitle() const;

    std::wstring page_;
    std::wstring fallbackTitle_;
    HWND viewer_ = nullptr;
};

const PageViewer::Route PageViewer::MESSAGE_MAP[] = {
    {WM_INITDIALOG, &PageViewer::OnInitDialog},
    {WM_SIZE, &PageViewer::OnSize},
    {WM_COMMAND, &PageViewer::OnCommand},
};

LRESULT PageViewer::OnInitDialog(WPARAM, LPARAM) {
    // "Done" on the left soft key; Back is left to the dialog, which takes it as Cancel.
    InitDeviceDialog(window, {CommandKey(L"Done", IDOK)});
    RECT client = {};
    GetClientRect(window, &client);
    // Registered here because nothing else in this file does it before the viewer is created
    // below.
    InitHTMLControl(GetModuleHandleW(nullptr));
    viewer_ = CreateWindowExW(0, L"DISPLAYCLASS", L"", WS_CHILD | WS_VISIBLE | WS_TABSTOP, 0, 0, client.right,
                              client.bottom, window, nullptr, GetModuleHandleW(nullptr), nullptr);
    // The page goes in as one HTML append after a clear; page_ stays alive throughout the
    // synchronous call.
    SendMessageW(viewer_, VIEWER_CLEAR, 0, 0);
    SendMessageW(viewer_, VIEWER_APPEND_HTML, 0, reinterpret_cast<LPARAM>(page_.c_str()));
    std::wstring title = PageTitle();
    // The page's own title wins; a page without one shows the file name.
    SetWindowTextW(window, (title.empty() ? fallbackTitle_ : title).c_str());
    SetFocus(viewer_);
    return FALSE;  // the focus is set
}

std::wstring PageViewer::PageTitle() const {
    wchar_t title[TITLE_CHARACTERS] = {};
    // The viewer cuts a longer title to 255 characters and terminates it; if viewer_ was not
    // created, the zeroed buffer stays empty.
    SendMessageW(viewer_, VIEWER_GET_TITLE, TITLE_CHARACTERS, reinterpret_cast<LPARAM>(title));
    return title;
}

LRESULT PageViewer::OnSize(WPARAM, LPARAM lParam) {
    if (viewer_) MoveWindow(viewer_, 0, 0, LOWORD(lParam), HIWORD(lParam), TRUE);
    return 0;
}

LRESULT PageViewer::OnCommand(WPARAM wParam, LPARAM) {
    // Done sends IDOK and Back arrives as IDCANCEL; both close the dialog with their id as its
    // result.
    if (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL) EndDialog(window, LOWORD(wParam));
    return 0;
}

}  // namespace

bool ShowHtmlPage(HWND owner, const std::wstring& path) {
    std::wstring page;
    if (!ReadPage(path, page)) return false;
    PageViewer viewer(std::move(page), FileName(path));
    // A negative result from the dialog counts as failure, like a failed read.
    return viewer.Run(owner) >= 0;
}
