/*
 * Checks how HtmlFonts splits text into runs of the style's font and of fallback faces, how wide
 * it measures them, and how HtmlLayout breaks a line of emoji. Each test builds an HtmlDocument
 * from a one-rule sheet and gets the body's StyleFont from ForStyle. FontRun gives each run's
 * length and a fallback index, and Fallback turns that index back into a StyleFont whose key names
 * the face. TextWidth results are compared with each other, with line widths, or with GDI
 * measuring the same HFONT on a memory DC.
 */
#include <doctest/doctest.h>

#include <string>
#include <vector>

#include "mobile/html_document.h"
#include "mobile/html_fonts.h"
#include "mobile/html_layout.h"

namespace {

const wchar_t SHEET[] = L"body {font-family: Tahoma; font-size: 8pt}";
const wchar_t THUMBS_UP[] = L"\xD83D\xDC4D";  // U+1F44D, which Tahoma has no glyph for
// Like THUMBS_UP, two UTF-16 units; the cases expect it from the same fallback face.
const wchar_t PARTY[] = L"\xD83C\xDF89";      // U+1F389

struct Run {
    // In UTF-16 units, so a surrogate pair counts 2.
    int length;
    std::wstring face;
};

std::vector<Run> RunsOf(HtmlFonts& fonts, const StyleFont& font, const std::wstring& text) {
    std::vector<Run> runs;
    for (int pos = 0; pos < static_cast<int>(text.size());) {
        uint8_t fallback = 0;
        // FontRun covers as many units from pos as one face can draw and sets fallback; Fallback
        // maps that index back to a font whose key's first element is the face name.
        int length = fonts.FontRun(font, text.data() + pos, static_cast<int>(text.size()) - pos, fallback);
        // A zero length would never advance pos, so the loop would not end.
        REQUIRE(length > 0);
        runs.push_back(Run{length, std::get<0>(fonts.Fallback(font, fallback).key)});
        pos += length;
    }
    return runs;
}

std::string Narrow(const std::vector<Run>& runs) {
    // Runs become "length:face " text so a failed CHECK prints both sides readably; each wchar_t
    // is narrowed one by one, enough for the ASCII face names here.
    std::string out;
    for (const Run& run : runs)
        out += std::to_string(run.length) + ":" + std::string(run.face.begin(), run.face.end()) + " ";
    return out;
}

}  // namespace

TEST_CASE("a character the style's font lacks is drawn with a fallback face that has it") {
    HtmlDocument document;
    document.AddStyleSheet(SHEET);
    HtmlFonts fonts;
    const StyleFont& font = fonts.ForStyle(document.BodyStyle(), document.Styles());
    REQUIRE(std::get<0>(font.key) == L"Tahoma");

    struct Case {
        const char* what;
        std::wstring text;
        std::vector<Run> runs;
    };
    // Worked example: "a" + THUMBS_UP + "b" gives 1 unit in Tahoma, the 2-unit pair in Symbola,
    // then 1 in Tahoma; emoji of one face join into a single run, and in the broken pair the two
    // halves are not adjacent, so all 3 units stay one Tahoma run.
    const Case cases[] = {
        {"plain text", L"ab \x0436", {{4, L"Tahoma"}}},
        {"an emoji between letters", L"a" + std::wstring(THUMBS_UP) + L"b",
         {{1, L"Tahoma"}, {2, L"Symbola"}, {1, L"Tahoma"}}},
        {"emoji of one face form one run", std::wstring(THUMBS_UP) + PARTY, {{4, L"Symbola"}}},
        {"what no face has stays with the style's font", L"\x0378x", {{2, L"Tahoma"}}},
        {"a broken pair is taken unit by unit", L"\xD83Dx\xDC4D", {{3, L"Tahoma"}}},
    };
    for (const Case& c : cases) {
        CAPTURE(c.what);
        CHECK(Narrow(RunsOf(fonts, font, c.text)) == Narrow(c.runs));
    }
}

TEST_CASE("an emoji is measured as one glyph and never cut in two") {
    HtmlDocument document;
    document.AddStyleSheet(SHEET);
    HtmlFonts fonts;
    const StyleFont& font = fonts.ForStyle(document.BodyStyle(), document.Styles());
    uint8_t fallback = 0;
    fonts.FontRun(font, THUMBS_UP, 2, fallback);
    // The pair is measured with the fallback face that FontRun just chose for it.
    int emoji = fonts.TextWidth(fonts.Fallback(font, fallback), THUMBS_UP, 2);
    int twoBoxes = fonts.TextWidth(font, L"\x0378\x0378", 2);  // what the pair was drawn as in the style's font
    CHECK(emoji > 0);
    CHECK(emoji < twoBoxes);

    // A word of emoji wider than the line is cut between characters only.
    std::wstring word;
    for (int i = 0; i < 20; ++i) word += THUMBS_UP;
    document.Append(L"a" + word + L"<br>", true);
    HtmlLayout layout;
    // 3.5 emoji wide, so no line holds four emoji: the 20 need at least seven lines, more than the
    // six checked.
    layout.Reset(3 * emoji + emoji / 2);
    layout.Extend(document, fonts);
    CHECK(layout.Lines().size() >= 6);
    uint32_t covered = 0;
    for (const LayoutPiece& piece : layout.Pieces()) {
        CAPTURE(piece.start);
        // Pieces must cover the content from 0 with no gap or overlap.
        CHECK(piece.start == covered);
        wchar_t first = document.Content()[piece.start];
        CHECK_FALSE((first >= 0xDC00 && first <= 0xDFFF));  // never the second half of a pair
        CHECK(piece.x + piece.width <= layout.Width());
        covered = piece.start + piece.length;
    }
    // 41 units: the "a" plus 20 pairs of two.
    CHECK(covered == word.size() + 1);
}

TEST_CASE("text is measured as GDI measures it, whether its characters were measured before or not") {
    HtmlDocument document;
    document.AddStyleSheet(std::wstring(SHEET) + L" .b {font-weight: bold} .i {font-style: italic}");
    document.Append(L"x<span class=\"b\">b</span><span class=\"i\">i</span>", true);
    HtmlFonts fonts;
    // A memory DC compatible with the screen, where GDI measures with the same HFONT that
    // HtmlFonts created.
    HDC dc = CreateCompatibleDC(nullptr);
    REQUIRE(dc);
    const std::wstring texts[] = {L"#room12345 1 ([+nt] )", L"Wall of MMMM iiii", L"\x0436\x0444 caf\x00e9 ~_|",
                                  L" ", L"12345 1 room#"};
    // Three spans: plain, bold and italic, so each style's font is checked.
    for (const StyleSpan& span : document.Spans()) {
        const StyleFont& font = fonts.ForStyle(span.style, document.Styles());
        CAPTURE(std::get<0>(font.key));
        CAPTURE(std::get<2>(font.key));
        // The old object is kept so it can be put back before the DC is deleted.
        HGDIOBJ before = SelectObject(dc, font.font);
        for (int pass = 0; pass < 2; ++pass) {  // the second pass finds every character measured
            for (const std::wstring& text : texts) {
                CAPTURE(pass);
                SIZE gdi = {};
                GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &gdi);
                CHECK(fonts.TextWidth(font, text.c_str(), static_cast<int>(text.size())) == gdi.cx);
            }
        }
        SelectObject(dc, before);
    }
    DeleteDC(dc);
}
