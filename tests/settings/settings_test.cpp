/*
 * Tests how Settings loads and saves through the product key. It covers the values a first start
 * writes with their defaults, how the active server fields follow preset aserv, how bad stored
 * values are read (code pages, ports, pins, wrong types, damaged passwords), which values each
 * kind of save writes, that passwords are stored protected, and that the connection fields are
 * copied under a lock. Most tests write raw values through the registry fixture, load a fresh
 * Settings, and compare its fields and the values left in the registry.
 */
#include <doctest/doctest.h>

#include <algorithm>
#include <atomic>
#include <string>
#include <thread>

#include "settings/certificate_pin.h"
#include "settings/settings.h"
#include "support/registry_fixture.h"

namespace {

// The eight values each of the five presets stores, indexed 0 to 4 as in Server0.
const wchar_t* const PRESET_VALUE_FORMATS[] = {L"Server%d", L"pwd%d",    L"Port%d",     L"CodePage%d",
                                               L"Tls%d",    L"TlsPin%d", L"SaslUser%d", L"SaslPwd%d"};
// The same values without an index describe the active server; a first start does not write them,
// only a save does.
const wchar_t* const ACTIVE_SERVER_VALUES[] = {L"Server", L"pwd",    L"Port",     L"CodePage",
                                               L"Tls",    L"TlsPin", L"SaslUser", L"SaslPwd"};
// 64 hex digits, a well-formed pin.
const std::wstring PIN(64, L'A');

std::wstring Indexed(const wchar_t* format, int index) {
    wchar_t name[32];
    swprintf(name, 32, format, index);
    return name;
}

// Byte-level search, used to prove a password does not appear in the stored bytes.
bool Contains(const std::vector<BYTE>& haystack, const void* needle, size_t size) {
    const BYTE* bytes = static_cast<const BYTE*>(needle);
    return std::search(haystack.begin(), haystack.end(), bytes, bytes + size) != haystack.end();
}

// Encodes the text in a narrow code page so the check also catches a password stored as narrow
// text; 256 bytes is ample for the short password used.
bool ContainsInCodePage(const std::vector<BYTE>& haystack, const std::wstring& text, UINT codePage) {
    char narrow[256];
    int length = WideCharToMultiByte(codePage, 0, text.c_str(), static_cast<int>(text.size()), narrow, 256, nullptr,
                                      nullptr);
    return Contains(haystack, narrow, length);
}

}  // namespace

// A first load writes every value it reads, each with its default: eight general values plus 8 × 5
// preset values, 48 in all and nothing else. SndFile is stored empty, yet it loads as
// "message.wav".
TEST_CASE_FIXTURE(CleanProductKey, "first start writes exactly the read values with their defaults") {
    Settings settings;
    settings.load();

    std::set<std::wstring> expected = {L"FullName", L"Email", L"Nick", L"User", L"SndFile", L"aserv", L"T9",
                                       L"NewMsgSound"};
    for (int i = 0; i < 5; ++i)
        for (const wchar_t* format : PRESET_VALUE_FORMATS) expected.insert(Indexed(format, i));
    CHECK(StoredValueNames() == expected);

    struct TextValue { const wchar_t* name; const wchar_t* text; };
    for (TextValue value : {TextValue{L"FullName", L"zelto_username"}, TextValue{L"Nick", L"zelto"},
                            TextValue{L"User", L"zelto_user"}, TextValue{L"SndFile", L""},
                            TextValue{L"pwd0", L""}, TextValue{L"pwd4", L""}, TextValue{L"TlsPin1", L""},
                            TextValue{L"SaslUser2", L""}, TextValue{L"SaslPwd3", L""}}) {
        CAPTURE(std::string(value.name, value.name + wcslen(value.name)));
        StoredValue stored = ReadStoredValue(value.name);
        CHECK(stored.type == REG_SZ);
        CHECK(stored.text() == std::wstring(value.text) + L'\0');  // terminator included in the size
    }
    CHECK(ReadStoredValue(L"Email").text().find(L"@example.com") != std::wstring::npos);
    for (int i = 0; i < 5; ++i) {
        CHECK(ReadStoredValue(Indexed(L"Server%d", i).c_str()).text() == settings.presets[i].Server + L'\0');
        CHECK(ReadStoredValue(Indexed(L"Port%d", i).c_str()).number() == 6667);
        CHECK(ReadStoredValue(Indexed(L"CodePage%d", i).c_str()).number() == 0);
        CHECK(ReadStoredValue(Indexed(L"Tls%d", i).c_str()).type == REG_DWORD);
        CHECK(ReadStoredValue(Indexed(L"Tls%d", i).c_str()).number() == 0);
    }
    for (const wchar_t* name : {L"aserv", L"T9", L"NewMsgSound"}) {
        CHECK(ReadStoredValue(name).type == REG_DWORD);
        CHECK(ReadStoredValue(name).number() == 0);
    }
    CHECK(settings.SndFile == L"message.wav");
    CHECK(settings.Nick == L"zelto");
    // The active fields start as a copy of preset 0.
    CHECK(settings.Server == settings.presets[0].Server);
    CHECK(settings.Port == 6667);

    settings.save(false);
    // save(false) writes the active server values that the first start left out.
    for (const wchar_t* name : ACTIVE_SERVER_VALUES) CHECK(ReadStoredValue(name).present);
}

// An aserv of 5 or more selects preset 0 in memory, while the stored number, 0xFFFFFFFF included,
// is left as it was.
TEST_CASE_FIXTURE(CleanProductKey, "aserv out of range activates preset 0 and stays stored") {
    for (DWORD stored : {5u, 7u, 0xFFFFFFFFu}) {
        DeleteProductKey();
        StoreText(L"Server0", L"first.example");
        StoreNumber(L"aserv", stored);
        Settings settings;
        settings.load();
        CHECK(settings.aserv == 0);
        CHECK(settings.Server == L"first.example");
        CHECK(ReadStoredValue(L"aserv").number() == stored);
    }
}

// The stored active values are all ignored on load: every active field, TLS and SASL included,
// comes from preset 3 because aserv is 3.
TEST_CASE_FIXTURE(CleanProductKey, "active fields follow preset aserv whatever the active values hold") {
    StoreText(L"Server", L"stale.example");
    StoreText(L"pwd", L"stale");
    StoreNumber(L"Port", 1);
    StoreNumber(L"CodePage", 1251);
    StoreText(L"Server3", L"three.example");
    StoreText(L"pwd3", L"pass3");
    StoreNumber(L"Port3", 7000);
    StoreNumber(L"CodePage3", 65001);
    StoreNumber(L"Tls", 0);
    StoreText(L"SaslUser", L"stale");
    StoreNumber(L"Tls3", 1);
    StoreText(L"TlsPin3", PIN);
    StoreText(L"SaslUser3", L"account3");
    StoreText(L"SaslPwd3", L"sasl3");
    StoreNumber(L"aserv", 3);

    Settings settings;
    settings.load();
    CHECK(settings.aserv == 3);
    CHECK(settings.Server == L"three.example");
    CHECK(settings.pwd == L"pass3");
    CHECK(settings.Port == 7000);
    CHECK(settings.CodePage == 65001);
    ConnectionFields active = settings.connectionFields();
    CHECK(active.Tls == 1);
    CHECK(active.TlsPin == PIN);
    CHECK(active.SaslUser == L"account3");
    CHECK(active.SaslPwd == L"sasl3");
}

// Each row lists the stored value, the loaded value and replacedCodePage. 42, 1200 and 0xFFFFFFFF
// load as 65001 and are recorded; 0 and the supported pages load unchanged and record 0.
TEST_CASE_FIXTURE(CleanProductKey, "a stored code page the system does not support is read as UTF-8 and recorded") {
    struct {
        DWORD stored, loaded, replaced;
    } cases[] = {
        {42, 65001, 42}, {1200, 65001, 1200}, {0xFFFFFFFF, 65001, 0xFFFFFFFF},
        {0, 0, 0},       {1251, 1251, 0},     {20866, 20866, 0},
    };
    for (const auto& c : cases) {
        CAPTURE(c.stored);
        DeleteProductKey();
        StoreText(L"Server2", L"two.example");
        StoreNumber(L"CodePage2", c.stored);
        StoreNumber(L"aserv", 2);
        Settings settings;
        settings.load();
        CHECK(settings.presets[2].CodePage == c.loaded);
        CHECK(settings.CodePage == c.loaded);
        CHECK(settings.replacedCodePage == c.replaced);
        CHECK(ReadStoredValue(L"CodePage2").number() == c.stored);  // until a save writes the replacement
    }
    // An inactive preset is put right too.
    DeleteProductKey();
    // Preset 4 is not active, yet its code page is replaced too.
    StoreText(L"Server4", L"four.example");
    StoreNumber(L"CodePage4", 1200);
    Settings settings;
    settings.load();
    CHECK(settings.presets[4].CodePage == 65001);
    CHECK(settings.replacedCodePage == 1200);
}

// Port 70000 keeps its low 16 bits: 70000 − 65536 = 4464. Preset 2, whose host is empty, keeps the
// whole built-in preset, so its stored password, code page, TLS and SASL user are ignored.
TEST_CASE_FIXTURE(CleanProductKey, "preset values: port keeps its low 16 bits, an empty host keeps the built-in preset") {
    // Built before any value is stored, so its presets are the built-in ones used for comparison.
    Settings builtIn;
    StoreText(L"Server1", L"one.example");
    StoreNumber(L"Port1", 70000);
    StoreText(L"Server2", L"");
    StoreNumber(L"Port2", 1234);
    StoreText(L"pwd2", L"ignored");
    StoreNumber(L"CodePage2", 1251);
    StoreNumber(L"Tls2", 1);
    StoreText(L"SaslUser2", L"ignored");

    Settings settings;
    settings.load();
    CHECK(settings.presets[1].Port == 70000 % 65536);
    CHECK(settings.presets[2].Server == builtIn.presets[2].Server);
    CHECK(settings.presets[2].Port == 6667);
    CHECK(settings.presets[2].pwd.empty());
    CHECK(settings.presets[2].CodePage == 0);
    CHECK(settings.presets[2].Tls == 0);
    CHECK(settings.presets[2].SaslUser.empty());
    // The registry keeps the empty host; the preset's other values are not rewritten.
    CHECK(ReadStoredValue(L"Server2").text() == std::wstring(1, L'\0'));
    CHECK(ReadStoredValue(L"Port2").number() == 1234);
}

// save(false), used after a nick change, writes Nick but leaves SndFile and aserv as stored;
// save(true) writes them as well.
TEST_CASE_FIXTURE(CleanProductKey, "a save after a nick change leaves SndFile and aserv alone; the Preferences save writes them") {
    StoreText(L"SndFile", L"ring.wav");
    StoreNumber(L"aserv", 2);
    Settings settings;
    settings.load();
    settings.Nick = L"renamed";
    settings.SndFile = L"other.wav";
    settings.aserv = 4;

    settings.save(false);
    CHECK(ReadStoredValue(L"Nick").text() == std::wstring(L"renamed") + L'\0');
    CHECK(ReadStoredValue(L"SndFile").text() == std::wstring(L"ring.wav") + L'\0');
    CHECK(ReadStoredValue(L"aserv").number() == 2);

    settings.save(true);
    CHECK(ReadStoredValue(L"SndFile").text() == std::wstring(L"other.wav") + L'\0');
    CHECK(ReadStoredValue(L"aserv").number() == 4);
}

// Every preset gets distinct values: host, secret, port 6000+i, code page 28592+i, TLS on for odd
// i, a 64-digit pin of digit i, an account and a SASL secret. With aserv at 1, the active fields
// must match preset 1, for example code page 28593 and a pin of 64 ones.
TEST_CASE_FIXTURE(CleanProductKey, "every field survives a save and a load") {
    Settings saved;
    saved.FullName = L"Full Name";
    saved.Email = L"me@example.com";
    saved.Nick = L"nick";
    saved.User = L"user";
    saved.T9 = 1;
    saved.NewMsgSound = 1;
    saved.SndFile = L"\\Windows\\ding.wav";
    for (int i = 0; i < 5; ++i) {
        saved.presets[i] = ServerPreset{Indexed(L"host%d.example", i),  Indexed(L"secret%d", i),
                                        static_cast<uint16_t>(6000 + i),     28592u + i,
                                        static_cast<uint32_t>(i % 2),        std::wstring(64, L"0123456789"[i]),
                                        Indexed(L"account%d", i),           Indexed(L"sasl-secret%d", i)};
    }
    saved.aserv = 1;
    saved.save(true);

    Settings loaded;
    loaded.load();
    CHECK(loaded.FullName == saved.FullName);
    CHECK(loaded.Email == saved.Email);
    CHECK(loaded.Nick == saved.Nick);
    CHECK(loaded.User == saved.User);
    CHECK(loaded.T9 == 1);
    CHECK(loaded.NewMsgSound == 1);
    CHECK(loaded.SndFile == saved.SndFile);
    for (int i = 0; i < 5; ++i) {
        CHECK(loaded.presets[i].Server == saved.presets[i].Server);
        CHECK(loaded.presets[i].pwd == saved.presets[i].pwd);
        CHECK(loaded.presets[i].Port == saved.presets[i].Port);
        CHECK(loaded.presets[i].CodePage == saved.presets[i].CodePage);
        CHECK(loaded.presets[i].Tls == saved.presets[i].Tls);
        CHECK(loaded.presets[i].TlsPin == saved.presets[i].TlsPin);
        CHECK(loaded.presets[i].SaslUser == saved.presets[i].SaslUser);
        CHECK(loaded.presets[i].SaslPwd == saved.presets[i].SaslPwd);
    }
    CHECK(loaded.aserv == 1);
    ConnectionFields active = loaded.connectionFields();
    CHECK(active.Server == L"host1.example");
    CHECK(active.pwd == L"secret1");
    CHECK(active.Port == 6001);
    CHECK(active.CodePage == 28593);
    CHECK(active.Tls == 1);
    CHECK(active.TlsPin == std::wstring(64, L'1'));
    CHECK(active.SaslUser == L"account1");
    CHECK(active.SaslPwd == L"sasl-secret1");
    CHECK(active.Nick == L"nick");
}

// Active and preset passwords, both server and SASL, are stored as REG_BINARY, and their bytes
// contain the password in neither UTF-16, code page 1252 nor UTF-8 form. Presets with an empty
// password stay REG_SZ, and a fresh load gives back the original text.
TEST_CASE_FIXTURE(CleanProductKey, "a password is stored protected, never readable, and read back") {
    const std::wstring password = L"S3cr\u00e9t-pw";
    Settings settings;
    settings.pwd = password;
    settings.presets[0].pwd = password;
    settings.presets[3].pwd = password;
    settings.SaslPwd = password;
    settings.presets[1].SaslPwd = password;
    settings.save(false);

    for (const wchar_t* name : {L"pwd", L"pwd0", L"pwd3", L"SaslPwd", L"SaslPwd1"}) {
        StoredValue stored = ReadStoredValue(name);
        CHECK(stored.type == REG_BINARY);
        CHECK_FALSE(Contains(stored.bytes, password.data(), password.size() * sizeof(wchar_t)));
        for (UINT codePage : {1252u, 65001u}) CHECK_FALSE(ContainsInCodePage(stored.bytes, password, codePage));
    }
    CHECK(ReadStoredValue(L"pwd1").type == REG_SZ);
    CHECK(ReadStoredValue(L"SaslPwd0").type == REG_SZ);

    Settings loaded;
    loaded.load();
    CHECK(loaded.presets[1].SaslPwd == password);
    CHECK(loaded.presets[0].pwd == password);
    CHECK(loaded.presets[3].pwd == password);
    CHECK(loaded.pwd == password);
}

// Damaged protected bytes and three arbitrary bytes both load as an empty password, while a REG_SZ
// password is taken as plain text.
TEST_CASE_FIXTURE(CleanProductKey, "a password that cannot be unprotected reads as empty; a plain text one as itself") {
    Settings settings;
    settings.presets[0].pwd = L"secret";
    settings.save(false);
    StoredValue stored = ReadStoredValue(L"pwd0");
    REQUIRE(stored.bytes.size() > 4);
    stored.bytes[stored.bytes.size() - 1] ^= 0x5A;  // the integrity check sits at the end
    stored.bytes[stored.bytes.size() - 2] ^= 0x5A;
    StoreValue(L"pwd0", REG_BINARY, stored.bytes.data(), stored.bytes.size());
    BYTE garbage[] = {1, 2, 3};
    StoreValue(L"pwd1", REG_BINARY, garbage, sizeof garbage);
    StoreText(L"pwd2", L"plain");

    Settings loaded;
    loaded.load();
    CHECK(loaded.presets[0].pwd.empty());
    CHECK(loaded.presets[1].pwd.empty());
    CHECK(loaded.presets[2].pwd == L"plain");
}

// NormalizedPin drops every colon, turns hex letters to upper case and accepts exactly 64 digits;
// anything else, a space or a full-width digit included, gives an empty pin. Load applies the same
// rule to TlsPin0 and to the active copy.
TEST_CASE("a pin is 64 hex digits with colons and case ignored; anything else is no pin") {
    const std::wstring digits = L"0123456789abcdefABCDEF0123456789abcdefABCDEF0123456789abcdef0123";
    const std::wstring normal = L"0123456789ABCDEFABCDEF0123456789ABCDEFABCDEF0123456789ABCDEF0123";
    std::wstring colons;
    // Builds "01:23:…", with a colon before every pair except the first.
    for (size_t i = 0; i < digits.size(); i += 2) colons += (i ? L":" : L"") + digits.substr(i, 2);
    const struct {
        std::wstring stored;
        std::wstring pin;
    } cases[] = {
        {digits, normal},
        {colons, normal},
        {L"::" + digits + L":", normal},
        {L"", L""},
        {digits.substr(1), L""},                  // 63 digits
        {digits + L"0", L""},                     // 65 digits
        {digits.substr(1) + L"g", L""},           // not a hex digit
        {L" " + digits, L""},                     // a space is not ignored
        {digits.substr(1) + L"\uFF10", L""},     // a digit of another script
    };
    for (const auto& c : cases) {
        CAPTURE(std::string(c.stored.begin(), c.stored.end()));
        CHECK(NormalizedPin(c.stored) == c.pin);

        DeleteProductKey();
        StoreText(L"Server0", L"host.example");
        StoreText(L"TlsPin0", c.stored);
        Settings settings;
        settings.load();
        CHECK(settings.presets[0].TlsPin == c.pin);
        CHECK(settings.connectionFields().TlsPin == c.pin);
    }
}

// A text Tls0 is replaced by the REG_DWORD default 0, and any nonzero Tls number turns TLS on. A
// number stored as TlsPin reads as text that is not 64 hex digits, so there is no pin. Binary
// garbage as SaslPwd reads as empty.
TEST_CASE("the TLS and SASL values of a wrong type get the behaviour of the older values") {
    StoreText(L"Server0", L"host.example");
    StoreText(L"Tls0", L"1");                            // a text: replaced by the default
    StoreText(L"Server1", L"host.example");
    StoreNumber(L"Tls1", 7);                             // any number but 0 turns TLS on
    StoreNumber(L"TlsPin1", 0x41414141);                 // a number read as text: no pin
    StoreNumber(L"SaslUser1", 0x00410041);               // read as text, whatever its type
    StoreText(L"Server2", L"host.example");
    StoreText(L"SaslPwd2", L"plain");                    // a text password is taken as itself
    BYTE garbage[] = {1, 2, 3};
    StoreValue(L"SaslPwd3", REG_BINARY, garbage, sizeof garbage);
    StoreText(L"Server3", L"host.example");

    Settings settings;
    settings.load();
    CHECK(settings.presets[0].Tls == 0);
    CHECK(ReadStoredValue(L"Tls0").type == REG_DWORD);
    CHECK(ReadStoredValue(L"Tls0").number() == 0);
    CHECK(settings.presets[1].Tls == 1);
    CHECK(settings.presets[1].TlsPin.empty());
    CHECK(settings.presets[1].SaslUser == L"AA");
    CHECK(settings.presets[2].SaslPwd == L"plain");
    CHECK(settings.presets[3].SaslPwd.empty());
}

// rowOf gives a code page's row in the choice list, or -1 when the page is not offered; label
// gives a row's text.
TEST_CASE("code page choices") {
    CHECK(CodePageChoices::rowOf(20866) == 7);
    CHECK(CodePageChoices::rowOf(65001) == 14);
    CHECK(CodePageChoices::rowOf(437) == -1);
    CHECK(CodePageChoices::label(0) == L"Active Code Page");
    CHECK(CodePageChoices::label(7) == L"20866 Cyrillic (KOI8-R)");
}

// One thread rewrites Server, Nick and Port together under lockConnectionFields, alternating
// between two names of different lengths, while this thread copies connectionFields. A copy whose
// Server and Nick differ, or whose Port is not Server's length, counts as torn.
TEST_CASE("the connection fields are copied as a whole while the window thread changes them") {
    Settings settings;
    settings.Server = settings.Nick = L"odd";
    settings.Port = 3;
    std::atomic<bool> done{false};
    std::thread writer([&] {
        for (int i = 0; i < 20000; ++i) {
            std::wstring name = (i % 2) ? L"odd" : L"even-and-longer-than-small-strings";
            auto lock = settings.lockConnectionFields();
            settings.Server = name;
            settings.Nick = name;
            // Port is set to the name's length, so a copy can be checked for consistency from its
            // own fields.
            settings.Port = name.size();
        }
        done = true;
    });
    int torn = 0;
    while (!done) {
        ConnectionFields fields = settings.connectionFields();
        if (fields.Server != fields.Nick || fields.Port != fields.Server.size()) ++torn;
    }
    writer.join();
    CHECK(torn == 0);
}
