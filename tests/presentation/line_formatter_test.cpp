/*
 * Tests LineFormatter's HTML escaping, its turning of IRC formatting codes into b, i, u and font
 * elements, the line templates, and the time stamp. Templates that embed a time stamp are checked
 * through CheckLine, which builds the line and the expected text from one stamp and tries again if
 * the stamp changes while the line is built. The time-stamp test changes the user's locale time
 * format through TimeFormatOverride, which puts the saved format back when it goes out of scope.
 */
#include <doctest/doctest.h>
#include <windows.h>

#include <functional>
#include <string>

#include "presentation/line_formatter.h"

using LF = LineFormatter;

namespace {

// Builds a line and the expected text with one and the same time stamp (tries
// again when the minute turned in between).
void CheckLine(const std::function<std::wstring()>& build,
               const std::function<std::wstring(const std::wstring&)>& expected) {
    // Up to three tries. A try counts only when the stamp read before and after building is the
    // same, so the stamp inside the line must equal that value.
    for (int attempt = 0; attempt < 3; ++attempt) {
        std::wstring before = LF::FormatTimeStamp();
        std::wstring line = build();
        // If the stamp changed, the line may hold either value, so comparing would be unreliable;
        // build again.
        if (before != LF::FormatTimeStamp()) continue;
        CHECK(line == expected(before));
        return;
    }
    // Reached only when all three tries saw the stamp change.
    FAIL("the clock kept turning");
}

// Saves the user's current time format, up to 128 wide characters, before setting the given one.
// The destructor writes the saved format back, which also happens when a REQUIRE ends the test
// early.
struct TimeFormatOverride {
    wchar_t saved[128] = {};
    explicit TimeFormatOverride(const wchar_t* format) {
        GetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_STIMEFORMAT, saved, 128);
        SetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_STIMEFORMAT, format);
    }
    ~TimeFormatOverride() { SetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_STIMEFORMAT, saved); }
};

}  // namespace

// Each of < & " > becomes its entity followed by <spot/>. Text that is already escaped is escaped
// again, so "&amp;" becomes "&amp;<spot/>amp;". Control characters, blanks, CR LF, surrogate pairs
// and other non-ASCII text pass unchanged.
TEST_CASE("escaping") {
    struct Case { const wchar_t* in; const wchar_t* out; };
    const Case cases[] = {
        {L"a<b&c\"d>e", L"a&lt;<spot/>b&amp;<spot/>c&quot;<spot/>d&gt;<spot/>e"},
        {L"&amp; x", L"&amp;<spot/>amp; x"},
        {L"\x0001VERSION\x0001", L"\x0001VERSION\x0001"},
        {L"  two  spaces\r\n", L"  two  spaces\r\n"},
        {L"\xD83D\xDE00 \x0436", L"\xD83D\xDE00 \x0436"},
        {L"", L""},
    };
    for (const Case& c : cases) {
        // Narrows each wide character to a char for the failure report only, so only ASCII input
        // reads clearly there.
        CAPTURE(std::string(c.in, c.in + wcslen(c.in)));
        CHECK(LF::EscapeHtml(c.in) == c.out);
    }
}

// A code with no closing code is closed at the end of the text. Nested toggles open b, i, u and
// close them in reverse order. A colour code takes at most two digits, so "123" reads 12 and
// leaves "3" as text. A comma is consumed only when a digit follows it. Hex colours need six hex
// digits each.
TEST_CASE("IRC formatting codes become elements and leave no trace in the text") {
    struct Case { const char* what; const wchar_t* in; const wchar_t* out; };
    const Case cases[] = {
        {"bold, italic, underline toggle", L"\x02" L"b\x02 \x1Di\x1D\x1Fu\x1F", L"<b>b</b> <i>i</i><u>u</u>"},
        {"nested styles", L"\x02\x1D\x1F" L"all", L"<b><i><u>all</u></i></b>"},
        {"unclosed code ends with the text", L"\x02open", L"<b>open</b>"},
        {"codes without text between them", L"\x02\x02\x1F\x0Fx\x02", L"x"},
        {"foreground", L"\x03" L"4red\x03 plain", L"<font color=\"#FF0000\">red</font> plain"},
        {"foreground and background", L"\x03" L"04,12x", L"<font color=\"#FF0000\" bgcolor=\"#0000FC\">x</font>"},
        {"white and light grey", L"\x03" L"0a\x03" L"15b",
         L"<font color=\"#FFFFFF\">a</font><font color=\"#D2D2D2\">b</font>"},
        {"comma without background stays", L"\x03" L"4,x", L"<font color=\"#FF0000\">,x</font>"},
        {"comma without foreground stays", L"\x03,4x", L",4x"},
        {"at most two digits", L"\x03" L"123", L"<font color=\"#0000FC\">3</font>"},
        {"default and extended colours are not drawn", L"\x03" L"99,99a\x03" L"20b", L"ab"},
        {"a bare colour code ends the colours", L"\x03" L"4,8a\x03" L"b",
         L"<font color=\"#FF0000\" bgcolor=\"#FFFF00\">a</font>b"},
        {"reset ends everything", L"\x03" L"4a\x02" L"b\x0F" L"c",
         L"<font color=\"#FF0000\">a</font><b><font color=\"#FF0000\">b</font></b>c"},
        {"reverse without colours", L"\x16r\x16n", L"<font color=\"#FFFFFF\" bgcolor=\"#000000\">r</font>n"},
        {"reverse swaps the colours", L"\x03" L"4,8\x16x", L"<font color=\"#FFFF00\" bgcolor=\"#FF0000\">x</font>"},
        {"hex colours", L"\x04" L"FF8800,0000ffh\x04 x", L"<font color=\"#FF8800\" bgcolor=\"#0000FF\">h</font> x"},
        {"short hex colour is text", L"\x04" L"FF88zz", L"FF88zz"},
        {"monospace and strikethrough are dropped", L"\x11m\x1Es", L"ms"},
        {"text inside is escaped", L"\x03" L"4a<b", L"<font color=\"#FF0000\">a&lt;<spot/>b</font>"},
        {"other control characters pass", L"\x01VERSION\x01", L"\x01VERSION\x01"},
        {"a code at the very end", L"x\x03", L"x"},
    };
    for (const Case& c : cases) {
        CAPTURE(c.what);
        CHECK(LF::FormatIrcText(c.in) == c.out);
    }
    // The sys and info templates pass their text through the same IRC formatting, so codes become
    // elements inside the span.
    CHECK(LF::FormatSysLine(L"\x02!") == L"<span class=\"sys\"><b>!</b></span><br>");
    CHECK(LF::FormatInfoLine(L"\x03" L"3q") == L"<span class=\"info\"><font color=\"#009300\">q</font></span><br>");
}

// The sys and info lines carry no stamp and are compared directly. Message, action, topic and
// notice lines embed the stamp and go through CheckLine. The nick always gets a trailing &nbsp;,
// even when it is empty. The notice flag chooses between the "-->" and "<--" prefixes.
TEST_CASE("the six templates") {
    CHECK(LF::FormatSysLine(L"a<b") == L"<span class=\"sys\">a&lt;<spot/>b</span><br>");
    CHECK(LF::FormatSysLine(L"") == L"<span class=\"sys\"></span><br>");
    CHECK(LF::FormatInfoLine(L"* Now talking in #c") == L"<span class=\"info\">* Now talking in #c</span><br>");
    CheckLine([] { return LF::FormatMessageLine(L"b<b", L"hi & bye"); }, [](const std::wstring& t) {
        return L"<span class=\"nick\">b&lt;<spot/>b&nbsp;</span><span class=\"time\">(" + t +
               L")</span>:<br>hi &amp;<spot/> bye<br>";
    });
    CheckLine([] { return LF::FormatMessageLine(L"", L"x"); }, [](const std::wstring& t) {
        return L"<span class=\"nick\">&nbsp;</span><span class=\"time\">(" + t + L")</span>:<br>x<br>";
    });
    CheckLine([] { return LF::FormatActionLine(L"bob", L"* bob waves"); }, [](const std::wstring& t) {
        return L"<span class=\"nick\">bob&nbsp;</span><span class=\"time\">(" + t +
               L")</span>:<br><span class=\"me\">* bob waves</span><br>";
    });
    CheckLine([] { return LF::FormatTopicLine(L"\"news\""); }, [](const std::wstring& t) {
        return L"<span class=\"time\">(" + t +
               L")</span>:&nbsp;<span class=\"topic\">&quot;<spot/>news&quot;<spot/></span><br>";
    });
    CheckLine([] { return LF::FormatNoticeLine(L"al>", L"psst", true); }, [](const std::wstring& t) {
        return L"<span class=\"nick\">--> al&gt;<spot/>&nbsp;</span><span class=\"time\">(" + t +
               L")</span>:<br><span class=\"notice\">psst</span><br>";
    });
    CheckLine([] { return LF::FormatNoticeLine(L"srv", L"hello", false); }, [](const std::wstring& t) {
        return L"<span class=\"nick\"><-- srv&nbsp;</span><span class=\"time\">(" + t +
               L")</span>:<br><span class=\"notice\">hello</span><br>";
    });
}

// With a 12-hour format that shows seconds, the stamp is still H:mm or HH:mm (4 or 5 characters,
// with the colon third from the end). A format whose result does not fit gives an empty stamp.
TEST_CASE("time stamp: 24-hour clock without seconds, empty when it does not fit") {
    {
        TimeFormatOverride format(L"h:mm:ss tt");
        std::wstring stamp = LF::FormatTimeStamp();
        // REQUIRE guards the index size() - 3 used on the next lines.
        REQUIRE(stamp.size() >= 4);
        CHECK(stamp.size() <= 5);
        CHECK(stamp[stamp.size() - 3] == L':');
    }
    {
        TimeFormatOverride format(L"HH' o''clock and 'mm' minutes'");
        CHECK(LF::FormatTimeStamp() == L"");
        // An info line has no stamp at all, so the empty stamp leaves no "()" there.
        CHECK(LF::FormatInfoLine(L"x").find(L"()") == std::wstring::npos);
        // A topic line keeps its time span even when the stamp is empty, so it starts with an
        // empty "()".
        CHECK(LF::FormatTopicLine(L"t").rfind(L"<span class=\"time\">()</span>", 0) == 0);
    }
    // Runs after both overrides have restored the user's own format; whatever that format is, the
    // stamp stays within 18 characters.
    CHECK(LF::FormatTimeStamp().size() <= 18);
}
