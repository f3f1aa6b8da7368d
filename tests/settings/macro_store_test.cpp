/*
 * Tests MacroStore's round trip through the REG_MULTI_SZ value named macros. Loading splits the
 * stored characters at zeros and drops empty texts and any unterminated tail; add changes only
 * memory; store writes at most 20 texts within 4096 characters, trimming the last text that fits.
 * The helpers write raw characters into the value and read them back, so exact layouts,
 * terminators included, can be checked. The last test feeds a sorted list view through
 * ListViewMacroItems to show that store keeps the view's display order.
 */
#include <doctest/doctest.h>
#include <windows.h>

#include <commctrl.h>

#include <string>
#include <vector>

#include "settings/list_view_macro_items.h"
#include "settings/macro_store.h"
#include "support/registry_fixture.h"

namespace {

using Texts = std::vector<std::wstring>;

void StoreMacros(const std::wstring& characters) {
    // The registry adds a terminator the caller "forgot" when the character after
    // the value is zero: a sentinel keeps an unterminated value as it is.
    std::wstring withSentinel = characters + L'#';
    // The byte size excludes the sentinel, so the registry stores exactly the characters passed
    // in.
    StoreValue(L"macros", REG_MULTI_SZ, withSentinel.data(), characters.size() * sizeof(wchar_t));
}

std::wstring StoredMacros() {
    return ReadStoredValue(L"macros").text();
}

Texts Loaded() {
    MacroStore store;
    store.load();
    return store.macros();
}

// Two digits keep text order equal to numeric order (m00 < m01 < … < m24), which the sorted list
// view test relies on.
std::wstring Numbered(int i) {
    wchar_t text[16];
    swprintf(text, 16, L"m%02d", i);
    return text;
}

}  // namespace

// With the 4096-character limit, a 5000-character text never ends within it and is dropped while
// the texts before it survive. A 4095-character text whose zero is character 4096 is still kept,
// but the "z" beyond the limit is lost.
TEST_CASE_FIXTURE(CleanProductKey, "loading splits at zeros, skips empty texts and ignores an unterminated tail") {
    struct Case {
        std::string what;
        std::wstring stored;
        Texts expected;
    };
    const Case cases[] = {
        {"empty text between two", std::wstring(L"a\0\0b\0\0\0", 7), {L"a", L"b"}},
        {"no final zeros", std::wstring(L"a\0tail", 6), {L"a"}},
        {"two zeros", std::wstring(2, L'\0'), {}},
        {"one text longer than the stored limit", std::wstring(5000, L'x') + L'\0', {}},
        {"longer than the limit: the texts that end within it",
         std::wstring(L"a\0b\0", 4) + std::wstring(5000, L'x') + std::wstring(2, L'\0'), {L"a", L"b"}},
        {"a text whose zero is the last character of the limit",
         std::wstring(4095, L'y') + std::wstring(L"\0z\0\0", 4), {std::wstring(4095, L'y')}},
    };
    for (const Case& c : cases) {
        CAPTURE(c.what);
        StoreMacros(c.stored);
        CHECK(Loaded() == c.expected);
    }
    // With the key deleted, load finds no value and gives an empty list.
    DeleteProductKey();
    CHECK(Loaded().empty());
}

TEST_CASE_FIXTURE(CleanProductKey, "add changes only the list in memory") {
    StoreMacros(std::wstring(L"a\0\0\0", 4));
    MacroStore store;
    store.load();
    store.add(L"new");
    CHECK(store.macros() == Texts{L"a", L"new"});
    CHECK(Loaded() == Texts{L"a"});
}

// An empty list stores just two zeros. Each text gets its own zero and the list ends in two more,
// so "hello" and "world" take 5+1+5+1+2 = 14 characters; the empty text is dropped both from the
// value and from macros().
TEST_CASE_FIXTURE(CleanProductKey, "store writes each text with its zero and two final zeros") {
    MacroStore store;
    store.store(Texts{});
    CHECK(ReadStoredValue(L"macros").type == REG_MULTI_SZ);
    CHECK(StoredMacros() == std::wstring(2, L'\0'));

    store.store(Texts{L"hello", L"", L"world"});
    CHECK(StoredMacros() == std::wstring(L"hello\0world\0\0\0", 14));
    CHECK(store.macros() == Texts{L"hello", L"world"});
    CHECK(Loaded() == store.macros());
}

// Of 25 texts given, the first 20 are kept in order, both in memory and in the registry.
TEST_CASE_FIXTURE(CleanProductKey, "store keeps the first 20 items") {
    Texts items;
    for (int i = 0; i < 25; ++i) items.push_back(Numbered(i));
    MacroStore store;
    store.store(items);
    Texts first20(items.begin(), items.begin() + 20);
    CHECK(store.macros() == first20);
    CHECK(Loaded() == first20);
}

// Trimming keeps the value within MACRO_STORE_CHARACTERS and still ends it in three zeros: the
// last text's own zero and the two final ones. Any text after the trimmed one is dropped, as
// "third" is in the first case.
TEST_CASE_FIXTURE(CleanProductKey, "an over-long set is cut so the stored value never exceeds 4096 characters") {
    struct Case {
        std::string what;
        Texts items;
        Texts expected;
    };
    const std::wstring filler(3000, L'f');
    // A 4096-character text is cut to 4093, so that its zero and the two final zeros end exactly
    // at 4096.
    const Case cases[] = {
        // 3001 used, 1095 left: the second text is cut to 1092 so its zero and the final two fit.
        {"second text cut", {filler, std::wstring(2000, L's'), L"third"}, {filler, std::wstring(1092, L's')}},
        {"one text as long as the whole value", {std::wstring(4096, L'x')}, {std::wstring(4093, L'x')}},
        // 4093 used by the first: no room for another character.
        {"exactly full", {std::wstring(4092, L'x'), L"y"}, {std::wstring(4092, L'x')}},
    };
    for (const Case& c : cases) {
        CAPTURE(c.what);
        MacroStore store;
        store.store(c.items);
        CHECK(store.macros() == c.expected);
        std::wstring stored = StoredMacros();
        CHECK(stored.size() <= MACRO_STORE_CHARACTERS);
        CHECK(stored.substr(stored.size() - 3) == std::wstring(3, L'\0'));
        CHECK(Loaded() == c.expected);
    }
}

// Items are inserted from m24 down to m00 into a list view that sorts ascending, so the view reads
// m00 to m24. store must keep m00 to m19, the first 20 in the view's order, not in insertion
// order.
TEST_CASE_FIXTURE(CleanProductKey, "store takes a sorted list view's items in its order") {
    INITCOMMONCONTROLSEX controls{sizeof controls, ICC_LISTVIEW_CLASSES};
    InitCommonControlsEx(&controls);
    HWND list = CreateWindowExW(0, WC_LISTVIEWW, L"", WS_POPUP | LVS_REPORT | LVS_SORTASCENDING, 0, 0, 100, 100,
                                nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
    REQUIRE(list != nullptr);
    LVCOLUMNW column{};
    column.mask = LVCF_WIDTH;
    column.cx = 100;
    SendMessageW(list, LVM_INSERTCOLUMNW, 0, reinterpret_cast<LPARAM>(&column));
    for (int i = 24; i >= 0; --i) {
        std::wstring text = Numbered(i);
        LVITEMW item{};
        item.mask = LVIF_TEXT;
        item.pszText = &text[0];
        SendMessageW(list, LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&item));
    }
    MacroStore store;
    store.store(ListViewMacroItems(list));
    DestroyWindow(list);

    Texts expected;
    for (int i = 0; i < 20; ++i) expected.push_back(Numbered(i));
    CHECK(store.macros() == expected);
    CHECK(Loaded() == expected);
}
