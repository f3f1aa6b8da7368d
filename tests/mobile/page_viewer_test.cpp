// The device's own viewer of an HTML page, driven with real window messages
// from a second thread while it runs modally.
#include <doctest/doctest.h>

#include <string>

#include "base/device_layout.h"
#include "dialogs/dialog_driver.h"
#include "mobile/device_platform.h"
#include "mobile/html_viewer.h"
#include "mobile/page_viewer.h"
#include "mobile/shell_execute.h"
#include "mobile/title_bar.h"

using namespace dialog_driver;

namespace {

const char PAGE[] =
    "\xEF\xBB\xBF<html><head><title>Page \xD1\x91 Title</title></head><body>"
    "<h1>Heading</h1><p>First <b>bold</b> paragraph.</p><ul><li>one</li><li>two</li></ul></body></html>";

// A page file in the temporary folder, removed again at the end.
struct PageFile {
    std::wstring path;
    // The bytes are written exactly as given, with no text conversion.
    explicit PageFile(const std::string& bytes, const wchar_t* name = L"zelto-page-test.htm") {
        wchar_t folder[MAX_PATH] = {};
        GetTempPathW(MAX_PATH, folder);
        path = std::wstring(folder) + name;
        HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
        DWORD written = 0;
        WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
        CloseHandle(file);
    }
    ~PageFile() { DeleteFileW(path.c_str()); }
};

struct FamilyScope {
    // Saves the current family and chooses the given one; the destructor puts the saved one back,
    // so each case leaves the family as it found it.
    explicit FamilyScope(bool smartphone) : saved(Device().isSmartphone) { ChooseDevice(smartphone); }
    ~FamilyScope() { ChooseDevice(saved); }
    bool saved;
};

// The first child of the dialog with class DISPLAYCLASS; its window text is what the checks
// compare.
HWND ViewerOf(HWND dialog) { return FindWindowExW(dialog, nullptr, L"DISPLAYCLASS", nullptr); }

struct Seen {
    RECT place = {};
    std::wstring title;
    std::wstring text;
    bool titleBar = false;
};

// Must run while the dialog exists, so it is called from inside the script.
Seen Look(HWND dialog) {
    Seen seen;
    GetWindowRect(dialog, &seen.place);
    seen.title = Text(dialog);
    seen.text = Text(ViewerOf(dialog));
    seen.titleBar = FindTitleBar(dialog) != nullptr;
    return seen;
}

}  // namespace

TEST_CASE("a page shows full screen with its title, and closes with Back, the soft key or the title bar's OK") {
    PageFile page(PAGE);
    enum class Close { Back, SoftKey, TitleBarOk };
    struct Case {
        const char* name;
        bool smartphone;
        Close close;
    };
    const Case cases[] = {
        {"Back, Smartphone", true, Close::Back},
        {"soft key, Smartphone", true, Close::SoftKey},
        {"soft key, Pocket PC", false, Close::SoftKey},
        {"title bar's OK, Pocket PC", false, Close::TitleBarOk},
    };
    for (const Case& c : cases) {
        CAPTURE(c.name);
        FamilyScope family(c.smartphone);
        Seen seen;
        bool shown = false;
        Outcome outcome = Drive([&] { return static_cast<INT_PTR>(shown = ShowHtmlPage(nullptr, page.path)); },
                                [&](HWND dialog) {
                                    seen = Look(dialog);
                                    // Keys go to the viewer's first child window.
                                    HWND pane = GetWindow(ViewerOf(dialog), GW_CHILD);
                                    switch (c.close) {
                                    case Close::Back: PressKey(pane, VK_ESCAPE); break;
                                    case Close::SoftKey: PressKey(pane, VK_F1); break;
                                    case Close::TitleBarOk: {
                                        RECT bar = {};
                                        GetClientRect(FindTitleBar(dialog), &bar);
                                        // Only a button-down is posted, 10 pixels in from the
                                        // bar's right end at half height.
                                        PostMessageW(FindTitleBar(dialog), WM_LBUTTONDOWN, MK_LBUTTON,
                                                     MAKELPARAM(bar.right - 10, bar.bottom / 2));
                                        break;
                                    }
                                    }
                                });
        CHECK(outcome.appeared);
        // Each way of closing must end the page's modal run by itself, and ShowHtmlPage then
        // returns true.
        CHECK(outcome.closedByItself);
        CHECK(shown);
        RECT work = DeviceWorkArea();
        CHECK(EqualRect(&seen.place, &work));
        CHECK(seen.titleBar);
        CHECK(seen.title == L"Page \x451 Title");
        // Block elements end with a blank line, CRLF twice, while list items end with one CRLF.
        CHECK(seen.text == L"Heading\r\n\r\nFirst bold paragraph.\r\n\r\none\r\ntwo\r\n\r\n");
    }
}

TEST_CASE("a page without a title is named by its file; a file that cannot be read shows nothing") {
    PageFile page("<p>untitled</p>", L"zelto-untitled.htm");
    Seen seen;
    Outcome outcome = Drive([&] { return static_cast<INT_PTR>(ShowHtmlPage(nullptr, page.path)); },
                            [&](HWND dialog) {
                                seen = Look(dialog);
                                // Cancel also closes the page.
                                Command(dialog, IDCANCEL);
                            });
    CHECK(outcome.closedByItself);
    // With no title element, the caption is the file's name without its folder.
    CHECK(seen.title == L"zelto-untitled.htm");
    CHECK(seen.text == L"untitled\r\n\r\n");

    // A missing file makes ShowHtmlPage return false; Drive is not used because no window is
    // expected.
    CHECK_FALSE(ShowHtmlPage(nullptr, page.path + L".missing"));
    SHELLEXECUTEINFOW missing{};
    missing.cbSize = sizeof missing;
    // SEE_MASK_FLAG_NO_UI asks for no error box, so the failure only shows in the return value.
    missing.fMask = SEE_MASK_FLAG_NO_UI;
    std::wstring path = page.path + L".missing";
    missing.lpFile = path.c_str();
    CHECK_FALSE(DeviceShellExecuteEx(&missing));
}
