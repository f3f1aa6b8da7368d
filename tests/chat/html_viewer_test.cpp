/*
 * Renders HTML into a Viewer window and checks its text, laid-out height, scrolling, painted
 * pixels and link handling. Pixel tests work on Snapshots: InkOf counts the pixels of one exact
 * colour and records their leftmost and rightmost columns. Drawn renders a single fragment in a
 * fresh 200 by 40 viewer. Scroll tests send scroll, key and mouse messages straight to the inner
 * pane and read the scroll state back. Colours here are COLORREFs made with RGB.
 */
#include <doctest/doctest.h>

#include <algorithm>
#include <climits>
#include <string>

#include "chat/viewer_probe.h"
#include "presentation/line_formatter.h"

namespace {

std::wstring Words(int count) {
    std::wstring text;
    for (int i = 0; i < count; ++i) text += L"word" + std::to_wstring(i) + L" ";
    return text;
}

// Left starts at INT_MAX and right at -1, so a colour that never occurs leaves count 0 and left
// greater than right.
struct Ink {
    int count = 0;
    int left = INT_MAX;
    int right = -1;
};

// Where the pixels of one colour lie.
Ink InkOf(const Snapshot& shot, COLORREF colour) {
    Ink ink;
    for (int y = 0; y < shot.height; ++y) {
        for (int x = 0; x < shot.width; ++x) {
            if (shot.At(x, y) != colour) continue;
            ++ink.count;
            ink.left = std::min(ink.left, x);
            ink.right = std::max(ink.right, x);
        }
    }
    return ink;
}

Snapshot Drawn(const std::wstring& html) {
    Viewer viewer(200, 40);
    Append(viewer.window, html);
    return TakeSnapshot(viewer.window);
}

}  // namespace

TEST_CASE("the viewer shows the visible text, one line per line break") {
    Viewer viewer(200, 100);
    CHECK(InitHTMLControl(GetModuleHandleW(nullptr)));  // a second call is harmless
    HWND pane = PaneOf(viewer.window);
    REQUIRE(pane);
    Append(viewer.window, L"<span class=\"nick\">bob&nbsp;</span><span class=\"time\">(12:00)</span>:<br>a &lt;<spot/>b<br>");
    Append(viewer.window, L"<span class=\"info\">* x</span><br>");
    CHECK(ViewText(viewer.window) == L"bob (12:00):\r\na <b\r\n* x\r\n");

    wchar_t small[6];
    // A six-character buffer gets five characters and a terminator. The no-break space after bob
    // reads back as a plain space.
    CHECK(SendMessageW(viewer.window, WM_GETTEXT, 6, reinterpret_cast<LPARAM>(small)) == 5);
    CHECK(std::wstring(small) == L"bob (");

    SendMessageW(viewer.window, VIEWER_CLEAR, 0, 0);
    CHECK(ViewText(viewer.window) == L"");
    // After VIEWER_CLEAR nothing is laid out, so the height drops to at most a pixel.
    CHECK(viewer.ContentHeight() <= 1);
    Append(viewer.window, L"again<br>");
    CHECK(ViewText(viewer.window) == L"again\r\n");
}

TEST_CASE("words wrap to the width; only a width change lays out again") {
    Viewer viewer(120, 80);
    Append(viewer.window, L"one<br>");
    int oneLine = viewer.ContentHeight();
    REQUIRE(oneLine > 5);
    Append(viewer.window, Words(20) + L"<br>");
    int narrow = viewer.ContentHeight();
    // Twenty words at 120 pixels wide must wrap onto at least five lines.
    CHECK(narrow >= oneLine * 5);

    SetWindowPos(viewer.window, nullptr, 0, 0, 120, 200, SWP_NOZORDER | SWP_NOMOVE);
    // A height-only resize keeps the layout, so the height is exactly unchanged.
    CHECK(viewer.ContentHeight() == narrow);
    SetWindowPos(viewer.window, nullptr, 0, 0, 600, 200, SWP_NOZORDER | SWP_NOMOVE);
    CHECK(viewer.ContentHeight() < narrow);
    CHECK(viewer.ContentHeight() >= oneLine * 2);

    // One long word is cut where the line is full instead of running off the view.
    SetWindowPos(viewer.window, nullptr, 0, 0, 60, 200, SWP_NOZORDER | SWP_NOMOVE);
    SendMessageW(viewer.window, VIEWER_CLEAR, 0, 0);
    Append(viewer.window, std::wstring(40, L'm') + L"<br>");
    // Forty m's at 60 pixels wide must break inside the word onto at least three lines.
    CHECK(viewer.ContentHeight() >= oneLine * 3);
}

TEST_CASE("the inner window scrolls by scroll messages and keys") {
    Viewer viewer(150, 60);
    for (int i = 0; i < 30; ++i) Append(viewer.window, L"line " + std::to_wstring(i) + L"<br>");
    HWND pane = PaneOf(viewer.window);
    SCROLLINFO state = SettledScrollState(viewer.window);
    CHECK(state.nPos == 0);
    int bottom = state.nMax - static_cast<int>(state.nPage) + 1;
    REQUIRE(bottom > 0);

    SendMessageW(pane, WM_VSCROLL, SB_BOTTOM, 0);
    CHECK(ScrollState(viewer.window).nPos == bottom);
    SendMessageW(pane, WM_KEYDOWN, VK_UP, 0);
    int up = ScrollState(viewer.window).nPos;
    // One line step: below bottom but by fewer than 30 pixels.
    CHECK(up < bottom);
    CHECK(up > bottom - 30);
    SendMessageW(pane, WM_KEYDOWN, VK_DOWN, 0);
    CHECK(ScrollState(viewer.window).nPos == bottom);
    SendMessageW(pane, WM_KEYDOWN, VK_DOWN, 0);
    CHECK(ScrollState(viewer.window).nPos == bottom);  // not past the end
    SendMessageW(pane, WM_KEYDOWN, VK_HOME, 0);
    CHECK(ScrollState(viewer.window).nPos == 0);
    SendMessageW(pane, WM_KEYDOWN, VK_UP, 0);
    CHECK(ScrollState(viewer.window).nPos == 0);
    SendMessageW(pane, WM_KEYDOWN, VK_END, 0);
    CHECK(ScrollState(viewer.window).nPos == bottom);

    // New text does not move the view; the caller scrolls when it wants to.
    Append(viewer.window, L"more<br>");
    CHECK(ScrollState(viewer.window).nPos == bottom);
    // Posted rather than sent, so it runs only after the pump, by which time the new line has
    // raised the bottom.
    PostMessageW(pane, WM_VSCROLL, SB_BOTTOM, 0);
    PumpMessages();
    CHECK(ScrollState(viewer.window).nPos > bottom);
}

TEST_CASE("text is painted in the colours of the given sheet") {
    const COLORREF red = RGB(255, 0, 0), blue = RGB(0, 0, 255), white = RGB(255, 255, 255);
    {
        Viewer viewer(200, 60);
        Append(viewer.window, L"<span class=\"sys\">XXXX</span><br>");
        Snapshot shot = TakeSnapshot(viewer.window);
        // A point near the bottom right holds only background: white with the default sheet, and
        // blue with the sheet below.
        CHECK(shot.At(shot.width - 30, shot.height - 2) == white);
        CHECK(shot.Contains(red));
        CHECK_FALSE(shot.Contains(blue));
    }
    {
        Viewer viewer(200, 60, L"body {background-color: #0000ff; color: white} .sys {color: #00ff00}");
        Append(viewer.window, L"<span class=\"sys\">XXXX</span><br>");
        Snapshot shot = TakeSnapshot(viewer.window);
        CHECK(shot.At(shot.width - 30, shot.height - 2) == blue);
        CHECK(shot.Contains(RGB(0, 255, 0)));
        CHECK_FALSE(shot.Contains(red));
    }
}

TEST_CASE("IRC bold, colour and reverse are drawn, and their codes are not shown") {
    const COLORREF red = RGB(255, 0, 0), green = RGB(0, 0x93, 0), black = RGB(0, 0, 0), white = RGB(255, 255, 255);
    {
        Viewer viewer(200, 60);
        // \x02 toggles bold, \x03 with 3,0 sets a colour pair, \x0F resets and \x16 reverses.
        // Neither the codes nor the colour numbers appear in the text.
        Append(viewer.window, LineFormatter::FormatSysLine(L"\x02" L"bold\x02 \x03" L"3,0green\x0F \x16rev"));
        CHECK(ViewText(viewer.window) == L"bold green rev\r\n");
    }
    Ink plain = InkOf(Drawn(LineFormatter::FormatSysLine(L"XXXX")), red);
    Ink bold = InkOf(Drawn(LineFormatter::FormatSysLine(L"\x02XXXX")), red);
    REQUIRE(plain.count > 0);
    // Bold strokes are thicker, so they cover more red pixels.
    CHECK(bold.count > plain.count);

    Snapshot coloured = Drawn(LineFormatter::FormatSysLine(L"\x03" L"3XXXX"));
    // Colour 3 is expected to draw in RGB(0, 0x93, 0) instead of the sys line's red.
    CHECK(InkOf(coloured, green).count > 0);
    CHECK(InkOf(coloured, red).count == 0);

    // Reverse: white letters in a black box as high as the line.
    Snapshot reversed = Drawn(LineFormatter::FormatSysLine(L"\x16XXXX"));
    Ink box = InkOf(reversed, black);
    // A box as high as the line holds more black than the plain letters hold red, even with the
    // white letters cut out of it.
    CHECK(box.count > plain.count * 2);
    CHECK(InkOf(reversed, white).count > 0);
    CHECK(InkOf(reversed, red).count == 0);
}

TEST_CASE("the gap between a nick and its time stamp does not depend on the nick's letters") {
    // Measured from ink to ink, so the last letter's own side bearing may add a pixel.
    const COLORREF blue = RGB(0, 0, 255), gray = RGB(128, 128, 128);
    int narrowest = INT_MAX, widest = 0;
    for (const wchar_t* nick : {L"bob", L"leo", L"newbie2", L"al"}) {
        CAPTURE(std::string(nick, nick + wcslen(nick)));
        Snapshot shot = Drawn(std::wstring(L"<span class=\"nick\">") + nick +
                              L"&nbsp;</span><span class=\"time\">(12:00)</span>:<br>");
        // The gray time stamp's leftmost pixel minus the blue nick's rightmost pixel.
        int gap = InkOf(shot, gray).left - InkOf(shot, blue).right;
        CHECK(gap > 0);
        narrowest = std::min(narrowest, gap);
        widest = std::max(widest, gap);
    }
    CHECK(widest - narrowest <= 1);
}

TEST_CASE("an emoji is drawn as one glyph of a font that has it, not as two boxes") {
    const COLORREF black = RGB(0, 0, 0);
    Ink boxes = InkOf(Drawn(L"\x0378\x0378<br>"), black);  // no font has these: two boxes
    Ink emoji = InkOf(Drawn(L"\xD83D\xDC4D<br>"), black);   // U+1F44D, thumbs up
    REQUIRE(boxes.count > 0);
    CHECK(emoji.count > 0);
    // One glyph is narrower than two boxes, and its ink differs from theirs.
    CHECK(emoji.right - emoji.left < boxes.right - boxes.left);
    CHECK(emoji.count != boxes.count);
}

TEST_CASE("a page's list items are indented, their markers in the indent before them") {
    const COLORREF red = RGB(255, 0, 0), blue = RGB(0, 0, 255);
    Viewer viewer(120, 200, L"li {color: red} .t {color: blue}");
    Append(viewer.window, L"<ul><li><span class=\"t\">" + Words(12) + L"</span></li></ul>");
    Snapshot shot = TakeSnapshot(viewer.window);
    Ink marker = InkOf(shot, red), text = InkOf(shot, blue);
    REQUIRE(marker.count > 0);
    REQUIRE(text.count > 0);
    // Every line of the item, the wrapped ones too, starts at the indent.
    CHECK(text.left >= HtmlView::MARGIN + HtmlLayout::LIST_INDENT);
    CHECK(marker.right < text.left);
    CHECK(marker.left >= HtmlView::MARGIN);
    // Twelve words in a 120-pixel view wrap to more than three lines of about 10 pixels.
    CHECK(viewer.ContentHeight() > 3 * 10);  // it wrapped
}

TEST_CASE("links within a page lead to their places, by tap and by keys; other links go nowhere") {
    // With no sheet the built-in looks apply, so links draw in RGB(0, 0, 255).
    Viewer viewer(200, 100, nullptr);
    std::wstring page = L"<p><a href=\"#far\">jump</a> <a href=\"http://example.invalid/\">away</a></p>";
    for (int i = 0; i < 30; ++i) page += L"<div>filler " + std::to_wstring(i) + L"</div>";
    page += L"<h2 id=\"far\">Far</h2>";
    for (int i = 0; i < 30; ++i) page += L"<div>more " + std::to_wstring(i) + L"</div>";
    Append(viewer.window, page);
    HWND pane = PaneOf(viewer.window);
    SCROLLINFO state = SettledScrollState(viewer.window);
    int bottom = state.nMax - static_cast<int>(state.nPage) + 1;
    REQUIRE(bottom > 0);

    SendMessageW(pane, WM_LBUTTONDOWN, 0, MAKELPARAM(4, 6));  // on "jump"
    int place = ScrollState(viewer.window).nPos;
    // The tap on jump scrolls to the Far heading, which lies between the top and the bottom.
    CHECK(place > 0);
    CHECK(place < bottom);

    SendMessageW(pane, WM_KEYDOWN, VK_HOME, 0);
    PumpMessages();
    Ink word = InkOf(TakeSnapshot(viewer.window), RGB(0, 0, 255));
    REQUIRE(word.count > 0);
    // word is the blue ink of jump at the top. Twenty pixels past its right edge lands on away,
    // which leads outside the page and does not scroll.
    SendMessageW(pane, WM_LBUTTONDOWN, 0, MAKELPARAM(word.right + 20, 6));  // on "away"
    CHECK(ScrollState(viewer.window).nPos == 0);

    // The keys: the first link in view is selected and drawn so, then followed.
    SendMessageW(pane, WM_KEYDOWN, VK_TAB, 0);
    // Tab selects the first link in view and marks it with RGB(0, 0, 128) without scrolling. The
    // pane claims Tab through WM_GETDLGCODE.
    CHECK(TakeSnapshot(viewer.window).Contains(RGB(0, 0, 128)));
    CHECK(ScrollState(viewer.window).nPos == 0);
    CHECK((SendMessageW(pane, WM_GETDLGCODE, 0, 0) & DLGC_WANTTAB) != 0);
    SendMessageW(pane, WM_KEYDOWN, VK_RETURN, 0);
    // Return follows the selected link to the same place as the tap and drops the selection mark.
    CHECK(ScrollState(viewer.window).nPos == place);
    CHECK_FALSE(TakeSnapshot(viewer.window).Contains(RGB(0, 0, 128)));

    // Moving the selection to a link out of view scrolls it into view.
    SendMessageW(pane, WM_KEYDOWN, VK_LEFT, 0);
    // Left moves the selection to the link above the current view, which scrolls back up to show
    // it.
    CHECK(ScrollState(viewer.window).nPos < place);
}
