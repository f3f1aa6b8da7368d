/*
 * Runs the About dialog in both device families, once closed with OK and once with Cancel. The
 * driving thread reads its caption, text and icon handle before sending the close command. After
 * Run returns, GetIconInfo failing on the recorded handle shows that the icon was released along
 * with the dialog.
 */
#include <doctest/doctest.h>

#include "dialog_fixture.h"
#include "dialog_ids.h"
#include "dialogs/about_dialog.h"

using namespace dialog_driver;

TEST_CASE("About shows the icon and the version text; OK or Cancel closes it and frees the icon") {
    DialogHost host;
    ForEachFamily([&](bool smartphone) {
        for (int closer : {IDOK, IDCANCEL}) {
            CAPTURE(smartphone);
            CAPTURE(closer);
            AboutDialog dialog;
            HICON icon = nullptr;
            std::wstring caption, text;
            Outcome outcome = Drive([&] { return dialog.Run(host.owner); },
                                    [&](HWND window) {
                                        caption = Text(window);
                                        text = ItemText(window, IDC_ABOUT_TEXT);
                                        icon = reinterpret_cast<HICON>(
                                            SendDlgItemMessageW(window, IDC_ABOUT_ICON, STM_GETICON, 0, 0));
                                        Command(window, closer);
                                    });
            CHECK(outcome.closedByItself);
            // Run returns 0 whichever of the two buttons closed it.
            CHECK(outcome.result == 0);
            CHECK(caption == L"About Zelto");
            CHECK(text == L"Zelto 1.2.1\n IRC Client for Windows Mobile");
            REQUIRE(icon != nullptr);
            ICONINFO info{};
            CHECK_FALSE(GetIconInfo(icon, &info));
        }
    });
}
