/*
 * Feeds HTML to HtmlDocument, whole or cut into pieces, and checks the flat text it builds, the
 * style spans over that text, the block marks of list items, and its links and named places.
 * Content is a wide string in which breaks become \n. Spans lists style changes by start offset,
 * and Styles holds the TextStyle each index refers to, with BodyStyle for text outside any span.
 * Colours and fonts come from sheets added with AddStyleSheet, from a page's own style element, or
 * from built-in looks for headings, code and links. The colour, size and font-family parsers are
 * also tested on their own.
 */
#include <doctest/doctest.h>

#include <string>
#include <vector>

#include "chat/chat_document.h"
#include "mobile/html_document.h"
#include "mobile/style_sheet.h"

namespace {

// Replaces every non-ASCII character with '?' so that a failing comparison prints readably. The
// exact wide comparison is done separately.
std::string Narrow(const std::wstring& text) {
    std::string out;
    for (wchar_t c : text) out += c < 128 ? static_cast<char>(c) : '?';
    return out;
}

std::wstring ContentOf(const std::vector<std::wstring>& pieces) {
    HtmlDocument document;
    document.AddStyleSheet(CHAT_STYLE);
    for (const std::wstring& piece : pieces) document.Append(piece, true);
    return document.Content();
}

// The style of the character at `offset` of the document's content.
const TextStyle& StyleAt(const HtmlDocument& document, uint32_t offset) {
    // Starts from the body style for text before the first span and keeps the last span starting
    // at or before offset. It therefore relies on Spans being in ascending start order.
    uint16_t style = document.BodyStyle();
    for (const StyleSpan& span : document.Spans())
        if (span.start <= offset) style = span.style;
    return document.Styles()[style];
}

StyleColour ColourAt(const HtmlDocument& document, uint32_t offset) { return StyleAt(document, offset).colour; }

}  // namespace

TEST_CASE("html pieces become visible text") {
    struct Case {
        const char* what;
        std::vector<std::wstring> pieces;
        std::wstring content;
    };
    // In the cut case the parser must hold back an unfinished tag or entity such as "<spa" or
    // "&nb" until the next piece completes it. Numeric references like &#65; and &#x42; decode,
    // while an unknown name like &bogus; stays as text.
    const Case cases[] = {
        {"head, title and unknown elements show nothing",
         {DOCUMENT_HEAD, L"<span class=\"sys\">a &amp;<spot/> b &lt;<spot/>&gt;<spot/>&quot;<spot/></span><br>"},
         L"a & b <>\"\n"},
        {"white space collapses, no-break spaces stay",
         {L"<span>  two \r\n  words </span> x<br>&nbsp;&nbsp;y<br>"},
         L"two words x\n\xA0\xA0y\n"},
        {"a tag or entity cut between pieces is completed by the next",
         {L"<spa", L"n class=\"nick\">bob&nb", L"sp;</span><b", L"r>&am", L"p;<spot", L"/>"},
         L"bob\xA0\n&"},
        {"stray characters and unknown entities stay text",
         {L"1 < 2 & 3 &bogus; &#65;&#x42;<br>"},
         L"1 < 2 & 3 &bogus; AB\n"},
        {"comments, declarations and self-closing unknowns vanish",
         {L"<!DOCTYPE html><!-- <br> -->a<spot/>b<x-note>c</x-note><br/>"},
         L"abc\n"},
        {"empty lines keep their breaks",
         {L"<br><br>x"},
         L"\n\nx"},
    };
    for (const Case& c : cases) {
        CAPTURE(c.what);
        // The narrowed comparison comes first for a readable failure. The wide one catches a \xA0
        // that narrowing would turn into '?'.
        CHECK(Narrow(ContentOf(c.pieces)) == Narrow(c.content));
        CHECK(ContentOf(c.pieces) == c.content);
    }
}

TEST_CASE("an unclosed tag does not hide the rest of the document for ever") {
    std::wstring tail(5000, L'x');
    // The attribute's quote never closes. The document must still contain more than the 5000 x's
    // and end with the <br>'s line break, so the stuck tag is not buffered for ever.
    std::wstring content = ContentOf({L"<span class=\"" + tail, L"<br>"});
    CHECK(content.size() > 5000);
    CHECK(content.back() == L'\n');
}

TEST_CASE("classes take their colours from the sheet the document was given") {
    HtmlDocument document;
    document.AddStyleSheet(CHAT_STYLE);
    document.Append(DOCUMENT_HEAD, true);
    document.Append(L"<span class=\"nick\">bob&nbsp;</span><span class=\"time\">(12:00)</span>:<br>hi<br>", true);
    document.Append(L"<span class=\"sys\">s</span><span class=\"me\">m</span><span class=\"topic\">t</span>"
                    L"<span class=\"notice\">n</span><span class=\"info\">i</span><span class=\"other\">o</span>",
                    true);
    const std::wstring& content = document.Content();
    // StyleColour keeps red in the low byte, as COLORREF does: the sheet's #abc reads back as
    // 0xCCBBAA below.
    struct Expect { wchar_t c; StyleColour colour; };
    const Expect expected[] = {
        {L'b', 0xFF0000}, {L'(', 0x808080}, {L':', 0x000000}, {L'h', 0x000000}, {L's', 0x0000FF},
        {L'm', 0x00A5FF}, {L't', 0x800080}, {L'n', 0x000080}, {L'i', 0x008000}, {L'o', 0x000000},
    };
    for (const Expect& e : expected) {
        CAPTURE(static_cast<char>(e.c));
        // rfind takes the last occurrence. So ':' is the one after the time stamp rather than the
        // one inside (12:00), and 'i' and 'o' are the one-letter spans rather than the letters of
        // hi and bob.
        CHECK(ColourAt(document, static_cast<uint32_t>(content.rfind(e.c))) == e.colour);
    }
    const TextStyle& body = document.Styles()[document.BodyStyle()];
    CHECK(body.sizePoints == 8);
    CHECK(body.families.front() == L"Tahoma");
    CHECK(body.families.back() == L"sans-serif");
    CHECK(body.hasBackground);

    // Clear also drops the sheet, so below only the new rules apply.
    document.Clear();
    document.AddStyleSheet(L"body {color: #123456} .sys {color: #abc; font-size: 12px}");
    document.Append(L"<span class=\"sys\">x</span><span class=\"nick\">y</span>", true);
    CHECK(ColourAt(document, 0) == 0xCCBBAA);
    CHECK(ColourAt(document, 1) == 0x563412);  // no built-in rule for nick
    // 12px converts at three quarters of a point per pixel to 9 points. Spans()[0] is the sys
    // span, since x is at offset 0.
    CHECK(document.Styles()[document.Spans()[0].style].sizePoints == 9);
}

TEST_CASE("b, i, u and font style the text inside them until their end tag") {
    HtmlDocument document;
    document.AddStyleSheet(CHAT_STYLE);
    document.Append(L"<span class=\"info\">a<b>b<i>c<u>d</u></i></b>"
                    L"<font color=\"#FF0000\" bgcolor=\"#0000FC\">e</font><font color=\"nonsense\">f</font>"
                    L"<strong>g</strong><em>h</em><b>i</span>j</b>k",
                    true);
    CHECK(document.Content() == L"abcdefghijk");
    struct Expect {
        wchar_t c;
        bool bold, italic, underline;
        StyleColour colour;
        bool hasBackground;
        StyleColour background;
    };
    // font color "#FF0000" and bgcolor "#0000FC" read back byte-swapped as 0x0000FF and 0xFC0000.
    // strong and em act like b and i.
    const StyleColour green = 0x008000, black = 0;
    // Text outside every span takes the body style with its white background. Spans inside have no
    // background unless a font bgcolor sets one.
    const Expect expected[] = {
        {L'a', false, false, false, green, false, 0},
        {L'b', true, false, false, green, false, 0},
        {L'c', true, true, false, green, false, 0},
        {L'd', true, true, true, green, false, 0},
        {L'e', false, false, false, 0x0000FF, true, 0xFC0000},
        {L'f', false, false, false, green, false, 0},  // a colour it cannot read keeps the inherited one
        {L'g', true, false, false, green, false, 0},
        {L'h', false, true, false, green, false, 0},
        {L'i', true, false, false, green, false, 0},
        {L'j', false, false, false, black, true, 0xFFFFFF},  // </span> closed the <b> opened inside it
        {L'k', false, false, false, black, true, 0xFFFFFF},  // a </b> with no open <b> does nothing
    };
    for (const Expect& e : expected) {
        CAPTURE(static_cast<char>(e.c));
        const TextStyle& style = StyleAt(document, static_cast<uint32_t>(document.Content().find(e.c)));
        CHECK(style.bold == e.bold);
        CHECK(style.italic == e.italic);
        CHECK(style.underline == e.underline);
        CHECK(style.colour == e.colour);
        CHECK(style.hasBackground == e.hasBackground);
        if (e.hasBackground) CHECK(style.background == e.background);
    }

    // A space kept of collapsed white space has the style it stood in, not the next word's.
    document.Clear();
    document.Append(L"a <u>b</u>  <font bgcolor=\"black\">c </font>d", true);
    // Offsets: the space at 1 comes before <u>, the one at 3 is the collapsed pair after </u>, and
    // the one at 5 is inside the font element.
    CHECK(document.Content() == L"a b c d");
    CHECK_FALSE(StyleAt(document, 1).underline);
    CHECK_FALSE(StyleAt(document, 3).hasBackground);
    CHECK(StyleAt(document, 5).hasBackground);
}

TEST_CASE("style values") {
    struct ColourCase { const wchar_t* text; bool ok; StyleColour colour; };
    // Names and short hex forms work, and rgb components above 255 clamp to 255. A two-digit hex
    // or an rgb with two components fails.
    const ColourCase colours[] = {
        {L"maroon", true, 0x000080}, {L"Orange", true, 0x00A5FF}, {L"#0f0", true, 0x00FF00},
        {L"#102030", true, 0x302010}, {L"rgb(1, 2, 3)", true, 0x030201}, {L"rgb(300,0,0)", true, 0x0000FF},
        {L"#12", false, 0}, {L"nocolour", false, 0}, {L"rgb(1,2)", false, 0},
    };
    for (const ColourCase& c : colours) {
        CAPTURE(std::string(c.text, c.text + wcslen(c.text)));
        StyleColour colour = 0;
        CHECK(ParseStyleColour(c.text, colour) == c.ok);
        if (c.ok) CHECK(colour == c.colour);
    }
    // The second argument is the base size in points. 8pt stays 8, 16px becomes 12, and 150% of 10
    // becomes 15. Unknown words and negative sizes fail.
    double points = 0;
    CHECK((ParseFontSize(L"8pt", 10, points) && points == 8));
    CHECK((ParseFontSize(L"16px", 10, points) && points == 12));
    CHECK((ParseFontSize(L"150%", 10, points) && points == 15));
    CHECK_FALSE(ParseFontSize(L"big", 10, points));
    CHECK_FALSE(ParseFontSize(L"-3pt", 10, points));
    // Quotes and surrounding spaces are stripped, and the order is kept.
    CHECK(ParseFontFamilies(L" 'Lucida Console', \"Courier New\" ,monospace") ==
          std::vector<std::wstring>{L"Lucida Console", L"Courier New", L"monospace"});
}

TEST_CASE("malformed sheets keep what can be read") {
    HtmlDocument document;
    document.AddStyleSheet(L"/* c */ .a {color: red; nonsense; : ; font-size: huge} .b > .c {color: blue} .d {color: lime");
    document.Append(L"<span class=\"a\">a</span><span class=\"c\">c</span><span class=\"d\">d</span>", true);
    // In .a the unreadable declarations are skipped and red still applies. The rule with a >
    // combinator applies to nothing, so .c stays black. The unterminated .d block still gives
    // lime.
    CHECK(ColourAt(document, 0) == 0x0000FF);
    CHECK(ColourAt(document, 1) == 0x000000);
    CHECK(ColourAt(document, 2) == 0x00FF00);
}

TEST_CASE("a page's blocks start lines of their own, with an empty line around paragraphs, headings and lists") {
    struct Case {
        const char* what;
        std::wstring html;
        std::wstring content;
    };
    // Paragraphs, headings, lists and tables end with an empty line, while list items, rows and
    // divs end only the line. White space between block tags yields nothing.
    const Case cases[] = {
        {"paragraphs and headings", L"<h1>Title</h1><p>one\n two</p><p>three</p>tail",
         L"Title\n\none two\n\nthree\n\ntail"},
        {"an unclosed paragraph ends where the next block starts", L"<p>a<p>b<h2>c</h2>", L"a\n\nb\n\nc\n\n"},
        {"list items each on a line, a nested list without empty lines",
         L"<ul><li>a<li>b<ul><li>c</li></ul></li><li>d</li></ul>e", L"a\nb\nc\nd\n\ne"},
        {"a div breaks the line only", L"x<div>y</div>z", L"x\ny\nz"},
        {"table cells stand apart, rows on lines of their own",
         L"<table><tr><td>a</td><td>b<tr><th>c<td>d</table>", L"a b\nc d\n\n"},
        {"white space between blocks shows nothing", L"<ol>\n  <li> one </li>\n  <li>two</li>\n</ol>",
         L"one\ntwo\n\n"},
    };
    for (const Case& c : cases) {
        CAPTURE(c.what);
        CHECK(Narrow(ContentOf({c.html})) == Narrow(c.content));
    }
}

TEST_CASE("list items carry their markers and levels; headings, code and links their looks") {
    HtmlDocument document;
    document.Append(L"<p>intro</p><ol><li>first</li><li>second<ul><li>inner</li></ul></li></ol>"
                    L"<h2>Head</h2><code>x</code> <a href=\"#end\">go</a>",
                    true);
    const std::wstring& content = document.Content();
    struct Expect {
        const wchar_t* word;
        uint8_t level;
        const wchar_t* marker;
    };
    const Expect expected[] = {
        {L"intro", 0, L""}, {L"first", 1, L"1."}, {L"second", 1, L"2."}, {L"inner", 2, L"\x2022"}, {L"Head", 0, L""}};
    for (const Expect& e : expected) {
        CAPTURE(Narrow(e.word));
        // The mark in force is the last one starting at or before the word. Its marker counts only
        // when it starts exactly at the word.
        auto offset = static_cast<uint32_t>(content.find(e.word));
        const BlockMark* mark = nullptr;
        for (const BlockMark& m : document.Marks())
            if (m.start <= offset) mark = &m;
        CHECK((mark ? mark->level : 0) == e.level);
        CHECK(std::wstring(mark && mark->start == offset ? mark->marker : L"") == e.marker);
    }
    // No sheet was added, so the heading, code and link looks checked below are built in.
    const TextStyle& body = document.Styles()[document.BodyStyle()];
    const TextStyle& heading = StyleAt(document, static_cast<uint32_t>(content.find(L"Head")));
    CHECK(heading.bold);
    // A heading is bold at 1.3 times the body size, e.g. 10.4 points for a body of 8.
    CHECK(heading.sizePoints == doctest::Approx(body.sizePoints * 1.3));
    CHECK(StyleAt(document, static_cast<uint32_t>(content.find(L'x'))).families.front() == L"Courier New");
    const TextStyle& link = StyleAt(document, static_cast<uint32_t>(content.find(L"go")));
    // Blue, in the low-byte-red order.
    CHECK(link.colour == 0xFF0000);
    CHECK(link.underline);
}

TEST_CASE("links and the places they lead to") {
    HtmlDocument document;
    document.Append(L"<p><a href=\"#b\">to b</a> <a href=\"http://example.invalid/\">away</a> <a>plain</a></p>"
                    L"<h2 id=\"b\">B</h2><p>text <a name=\"c\"></a>c",
                    true);
    const std::wstring& content = document.Content();
    REQUIRE(document.Links().size() == 2);  // an a without href is no link
    const LinkSpan& first = document.Links()[0];
    CHECK(content.substr(first.start, first.end - first.start) == L"to b");
    CHECK(first.target == L"#b");
    CHECK(document.Links()[1].target == L"http://example.invalid/");
    uint32_t place = 0;
    REQUIRE(document.FindPlace(L"b", place));
    // An id on an element marks a place, and so does the name of an empty a. The place for c is
    // the offset right before the letter c.
    CHECK(content.substr(place, 1) == L"B");
    REQUIRE(document.FindPlace(L"c", place));
    CHECK(content.substr(place) == L"c");
    CHECK_FALSE(document.FindPlace(L"nowhere", place));
    CHECK_FALSE(StyleAt(document, static_cast<uint32_t>(content.find(L"plain"))).underline);
}

TEST_CASE("a page's own style element applies to what follows it; its title names it") {
    HtmlDocument document;
    // The style element's end tag is cut across two appends. The title's surrounding and inner
    // white space collapses.
    document.Append(L"<html><head><title> Quick\n Help </title><style>h2 { color: #1d4f91 } p {color: red}</sty", true);
    document.Append(L"le></head><body><h2>Head</h2><p>text</p>", true);
    CHECK(document.Title() == L"Quick Help");
    CHECK(document.Content() == L"Head\n\ntext\n\n");
    // h2's #1d4f91 reads back as 0x914F1D, and p's red as 0x0000FF.
    CHECK(ColourAt(document, 0) == 0x914F1D);
    CHECK(ColourAt(document, static_cast<uint32_t>(document.Content().find(L"text"))) == 0x0000FF);

    // A chat document's head leaves it without a title and the chat's sheet in force.
    CHECK(ContentOf({DOCUMENT_HEAD, L"<span class=\"nick\">bob</span><br>"}) == L"bob\n");
}
