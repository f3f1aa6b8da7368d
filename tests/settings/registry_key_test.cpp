/*
 * Tests RegistryKey against the product key. readNumber keeps only a four-byte REG_DWORD and
 * otherwise returns and stores the default; readText takes the stored bytes of any type as UTF-16
 * text and writes a missing default; readMultiText copies as much as the buffer holds; a key that
 * cannot be opened returns defaults and reports every write as failed.
 */
#include <doctest/doctest.h>

#include "settings/registry_key.h"
#include "support/registry_fixture.h"

// After each read the value is stored again as a REG_DWORD holding the result, so a wrong type or
// size is replaced by the default in the registry as well.
TEST_CASE_FIXTURE(CleanProductKey, "readNumber keeps a four-byte number and replaces anything else by the default") {
    struct Case {
        std::string what;
        DWORD type;
        std::vector<BYTE> bytes;
        uint32_t expected;
    };
    const Case cases[] = {
        {"a number", REG_DWORD, {0x78, 0x56, 0x34, 0x12}, 0x12345678},
        {"eight bytes", REG_QWORD, {1, 0, 0, 0, 0, 0, 0, 0}, 42},
        {"two bytes", REG_DWORD, {1, 0}, 42},
        {"text", REG_SZ, {'7', 0, 0, 0}, 42},
    };
    for (const Case& c : cases) {
        CAPTURE(c.what);
        StoreValue(L"n", c.type, c.bytes.data(), c.bytes.size());
        CHECK(RegistryKey().readNumber(L"n", 42) == c.expected);
        StoredValue stored = ReadStoredValue(L"n");
        CHECK(stored.type == REG_DWORD);
        CHECK(stored.number() == c.expected);
    }
    // A missing value is created with the default.
    CHECK(RegistryKey().readNumber(L"missing", 9) == 9);
    CHECK(ReadStoredValue(L"missing").number() == 9);
}

// A value without a terminator still reads whole ("xy"), and an odd trailing byte is dropped ("q"
// from three bytes). A null default reads as empty and leaves the value absent.
TEST_CASE_FIXTURE(CleanProductKey, "readText returns stored bytes whatever the type and writes a missing default") {
    StoreNumber(L"number", 0x00620061);  // "ab" in UTF-16
    const wchar_t unterminated[] = {L'x', L'y'};
    StoreValue(L"unterminated", REG_SZ, unterminated, sizeof unterminated);
    BYTE odd[] = {'q', 0, 'r'};
    StoreValue(L"odd", REG_BINARY, odd, sizeof odd);

    RegistryKey key;
    CHECK(key.readText(L"number", L"d") == L"ab");
    CHECK(key.readText(L"unterminated", L"d") == L"xy");
    CHECK(key.readText(L"odd", L"d") == L"q");
    CHECK(key.readText(L"missing", L"default") == L"default");
    CHECK(ReadStoredValue(L"missing").type == REG_SZ);
    CHECK(key.readText(L"absent", nullptr) == L"");
    CHECK_FALSE(ReadStoredValue(L"absent").present);
}

TEST_CASE_FIXTURE(CleanProductKey, "readMultiText reads what fits and the start of a value too large") {
    const wchar_t value[] = L"one\0two\0";
    RegistryKey key;
    key.writeMultiText(L"m", value, 9);
    wchar_t buffer[9];
    // The result is the number of characters copied: 9 when the buffer fits the whole value, 6 for
    // a six-character buffer holding the value's start, and 0 for a missing value.
    CHECK(key.readMultiText(L"m", buffer, 9) == 9);
    CHECK(std::wstring(buffer, 9) == std::wstring(value, 9));
    CHECK(key.readMultiText(L"m", buffer, 6) == 6);
    CHECK(std::wstring(buffer, 6) == std::wstring(value, 6));
    CHECK(key.readMultiText(L"missing", buffer, 9) == 0);
}

TEST_CASE("a key that cannot be opened gives defaults and loses writes quietly") {
    // The handle is not an open key, so isOpen is false and every call below takes its fallback.
    RegistryKey key(reinterpret_cast<HKEY>(static_cast<ULONG_PTR>(0x7ff0)), L"Software\\Zelto");
    REQUIRE_FALSE(key.isOpen());
    wchar_t buffer[4];
    CHECK(key.readText(L"t", L"default") == L"default");
    CHECK(key.readNumber(L"n", 5) == 5);
    CHECK(key.readMultiText(L"m", buffer, 4) == 0);
    CHECK_FALSE(key.writeText(L"t", L"x"));
    CHECK_FALSE(key.writeNumber(L"n", 1));
}
